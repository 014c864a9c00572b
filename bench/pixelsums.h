#pragma once
// What a drawing benchmark checks after its timing: the two sides drew the same
// picture, told by the sum of the colour channels over every pixel (edge pixels may
// differ by rounding, so the sums are compared within a tolerance).
#include "Port/d3d8/d3d8.h"

#include "glquads.h"
#include "keptwork.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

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
        sum = ColourSum(static_cast<const std::uint8_t*>(locked.pBits), static_cast<int>(description.Width),
                        static_cast<int>(description.Height), static_cast<std::size_t>(locked.Pitch));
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
    return ColourSum(pixels.data(), width, height, static_cast<std::size_t>(width) * 4);
}

// How far apart, relative, two sides' sums may lie.
constexpr double pictureTolerance = 0.01;

// Prints both sums; true when neither is empty and they lie within the tolerance.
inline bool SamePicture(const char* what, std::uint64_t ours, std::uint64_t reference)
{
    const double difference = std::fabs(static_cast<double>(ours) - static_cast<double>(reference));
    const bool same = ours > 0 && reference > 0 && difference <= pictureTolerance * static_cast<double>(reference);
    std::printf("%s: channel sums %llu (ours) and %llu (reference)%s\n", what, static_cast<unsigned long long>(ours),
                static_cast<unsigned long long>(reference), same ? "" : ": NOT the same picture");
    return same;
}
