#include "Strevan/Resources/imageinfo.h"

namespace {

constexpr std::int32_t sizeWithoutTexture = 32;

std::int32_t TextureWidth(const ITexture* texture) { return texture ? texture->GetWidth() : sizeWithoutTexture; }
std::int32_t TextureHeight(const ITexture* texture) { return texture ? texture->GetHeight() : sizeWithoutTexture; }

} // namespace

void ImageInfo::Clear() { *this = ImageInfo{}; }

void ImageInfo::Set(ITexture* image, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::int32_t frames, std::int32_t frameColumns, std::int32_t frameRows)
{
    const float textureWidth = static_cast<float>(TextureWidth(image));
    const float textureHeight = static_cast<float>(TextureHeight(image));
    texture = image;
    // On a 256 x 128 texture, x = 64 gives u = 0.25 and height = 32 gives dv = 0.25.
    u = static_cast<float>(x) / textureWidth;
    v = static_cast<float>(y) / textureHeight;
    du = static_cast<float>(width) / textureWidth;
    dv = static_cast<float>(height) / textureHeight;
    frameWidth = width;
    frameHeight = height;
    frameCount = frames;
    columns = frameColumns;
    rows = frameRows;
}

void ImageInfo::SetWholeTexture(ITexture* image)
{
    Set(image, 0, 0, TextureWidth(image), TextureHeight(image), 1, 1, 1);
}

Vector2 ImageInfo::ScaledCentre(float x, float y, float scaleX, float scaleY) const
{
    if (!texture)
        return {x, y};
    // Measured on the whole texture, not on one frame: a width of 64 at scale 0.5 puts the centre
    // 16 right of x.
    return {x + static_cast<float>(texture->GetWidth()) * scaleX / 2,
            y + static_cast<float>(texture->GetHeight()) * scaleY / 2};
}

Vector2 ImageInfo::ScaledCentreAlt(const Vector2& topLeft, const Vector2& scale) const
{
    return ScaledCentre(topLeft.x, topLeft.y, scale.x, scale.y);
}
