#pragma once
// What a drawing benchmark checks after its timing: the two sides drew the same
// picture, told by the sum of the colour channels over every pixel (edge pixels may
// differ by rounding, so the sums are compared within a tolerance).
#include "Port/d3d8/d3d8.h"

#include "glquads.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace pixelsums {

inline std::uint64_t ChannelSum(const std::uint8_t* row, int width)
{
    std::uint64_t sum = 0;
    for (int x = 0; x < width; ++x)
        sum += row[4 * x] + row[4 * x + 1] + row[4 * x + 2];
    return sum;
}

} // namespace pixelsums

// The device's render target (the back buffer); 0 when it cannot be read.
inline std::uint64_t RenderTargetSum(IDirect3DDevice8* device)
{
    IDirect3DSurface8* target = nullptr;
    if (device->GetRenderTarget(&target) < 0)
        return 0;
    D3DSURFACE_DESC description{};
    target->GetDesc(&description);
    D3DLOCKED_RECT locked{};
    std::uint64_t sum = 0;
    if (target->LockRect(&locked, nullptr, D3DLOCK_READONLY) >= 0) {
        for (UINT y = 0; y < description.Height; ++y)
            sum += pixelsums::ChannelSum(static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                                         static_cast<int>(description.Width));
        target->UnlockRect();
    }
    target->Release();
    return sum;
}

// The framebuffer's colour attachment, read on the current context.
inline std::uint64_t FramebufferSum(GLuint framebuffer, int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::uint64_t sum = 0;
    for (int y = 0; y < height; ++y)
        sum += pixelsums::ChannelSum(pixels.data() + static_cast<std::size_t>(y) * width * 4, width);
    return sum;
}

// Prints both sums; true when neither is empty and they lie within 1 % of each other.
inline bool SamePicture(const char* what, std::uint64_t ours, std::uint64_t reference)
{
    const double difference = std::fabs(static_cast<double>(ours) - static_cast<double>(reference));
    const bool same = ours > 0 && reference > 0 && difference <= 0.01 * static_cast<double>(reference);
    std::printf("%s: channel sums %llu (ours) and %llu (reference)%s\n", what, static_cast<unsigned long long>(ours),
                static_cast<unsigned long long>(reference), same ? "" : ": NOT the same picture");
    return same;
}
