#pragma once
// Which part of a texture an image is drawn from: the first frame's corner and size as
// fractions of the texture, the frame's size in pixels and how frames are laid out.
#include "Strevan/Common/vector.h"
#include "Strevan/Resources/itexture.h"

#include <cstdint>

struct ImageInfo {
    ITexture* texture = nullptr; // not owned
    float u = 0;
    float v = 0;
    float du = 0;
    float dv = 0;
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    std::int32_t frameCount = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;

    // Every field zero.
    void Clear();
    // The rectangle in pixels becomes fractions of the texture's size (32 x 32 without one).
    void Set(ITexture* image, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             std::int32_t frames, std::int32_t frameColumns, std::int32_t frameRows);
    // One frame covering the whole texture.
    void SetWholeTexture(ITexture* image);

    // The centre of the texture drawn with its top-left corner at (x, y) and scaled by
    // (scaleX, scaleY); (x, y) itself without a texture.
    Vector2 ScaledCentre(float x, float y, float scaleX, float scaleY) const;
    // The same for a corner and a scale kept as vectors.
    Vector2 ScaledCentreAlt(const Vector2& topLeft, const Vector2& scale) const;
};
