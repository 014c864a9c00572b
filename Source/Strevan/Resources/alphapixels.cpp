/*
 * Lists the pixels of a surface region whose alpha passes a test: modes 0 and 1 compare the alpha
 * itself with a level, modes 2 and 3 compare differences between neighbouring pixels. The surface
 * stays locked while RegionAlpha reads it. Another mode leaves the list empty.
 */
#include "Strevan/Resources/alphapixels.h"

#include "Strevan/Resources/isurface.h"

namespace {

// The alpha bytes of one region of a locked surface; 0 outside it.
class RegionAlpha {
public:
    // The 3 selects the alpha byte, the last of four in an A8R8G8B8 pixel. The region is not
    // clipped to the surface, so the caller must pass one that lies inside it.
    RegionAlpha(const std::uint8_t* pixels, std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height)
        : origin_(pixels + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x) * 4 + 3),
          pitch_(pitch), width_(width), height_(height)
    {
    }

    int operator()(std::int32_t i, std::int32_t j) const
    {
        // Modes 2 and 3 ask for neighbours beyond the border, which count as fully transparent.
        if (i < 0 || j < 0 || i >= height_ || j >= width_)
            return 0;
        return origin_[static_cast<std::ptrdiff_t>(i) * pitch_ + static_cast<std::ptrdiff_t>(j) * 4];
    }

private:
    const std::uint8_t* origin_;
    std::int32_t pitch_;
    std::int32_t width_;
    std::int32_t height_;
};

} // namespace

void CollectAlphaPixels(ISurface* surface, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::int32_t mode, float threshold, MemPodPool<std::int32_t>& list)
{
    const std::uint8_t* pixels = surface->Lock();
    if (!pixels)
        return;
    // Cleared only after the lock succeeds; a failed lock leaves the old list.
    list.count = 0;
    const std::int32_t pitch = surface->GetPitch();
    // Positions count pixels from the region's corner in steps of a surface row: with a pitch of
    // 512, row 2, column 5 is 2 * 128 + 5 = 261.
    const std::int32_t rowLength = pitch / 4;
    const RegionAlpha alpha(pixels, pitch, x, y, width, height);

    if (mode == 0 || mode == 1) {
        // Cut to a whole number and then to its low byte: 127.9 becomes 127 and 256 becomes 0.
        const int level = static_cast<std::int32_t>(threshold) & 0xFF;
        for (std::int32_t i = 0; i < height; ++i)
            for (std::int32_t j = 0; j < width; ++j) {
                const int a = alpha(i, j);
                if (mode == 0 ? a >= level : a <= level)
                    list.PushBack(i * rowLength + j);
            }
    } else if ((mode == 2 || mode == 3) && width > 1 && height > 1) {
        const float t = threshold;
        for (std::int32_t i = 0; i < height; ++i)
            for (std::int32_t j = 0; j < width; ++j) {
                // Alpha 200 below and 50 above gives 150 / 255, about 0.59, so here the threshold
                // is a fraction and not a byte level.
                const float v = static_cast<float>(alpha(i + 1, j) - alpha(i - 1, j)) / 255.0f;
                const float h = static_cast<float>(alpha(i, j + 1) - alpha(i, j - 1)) / 255.0f;
                const std::int32_t position = i * rowLength + j;
                if (mode == 2) {
                    if (v >= t || h >= t)
                        list.PushBack(position);
                    if (v <= -t)
                        list.PushBack(position + 1);
                    if (h <= -t)
                        list.PushBack(position + rowLength);
                } else {
                    if (v <= t || h <= t)
                        list.PushBack(position);
                    if (v >= -t)
                        list.PushBack(position + 1);
                    if (h >= -t)
                        list.PushBack(position + rowLength);
                }
            }
    }
    surface->Unlock();
}
