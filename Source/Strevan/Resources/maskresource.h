#pragma once
// Where a picture is solid: one alpha byte per pixel of a region, the box around its
// non-zero pixels and the outline points, hit-tested with the mask's centre at a
// position, scaled, turned and mirrored.
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Resources/iresource.h"

#include <cstdint>

class ISurface;

class MaskResource : public IResource {
public:
    static constexpr std::int32_t defaultThreshold = 64;

    // Box of the non-zero alpha pixels, in mask pixels; -1, -1, 1, 1 when there are none.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    MemPodPool<std::uint8_t> alpha;   // one per pixel, row by row
    MemPodPool<std::int32_t> points;  // outline pixels, as row x the surface's row length + column
    std::int32_t rowWidth = 0;        // pixels per row of alpha
    float halfWidth = 0;              // the hot spot: the mask's centre
    float halfHeight = 0;
    std::int32_t count = 0;           // non-zero alpha pixels

    explicit MaskResource(const char* name) : IResource(name) {}

    // Makes the mask from a region of a 32-bit surface, which must lie inside it.
    // Returns the box width; 0 for a null surface (the mask is then empty).
    std::int32_t Build(ISurface* surface, std::int32_t x, std::int32_t y, std::int32_t regionWidth,
                       std::int32_t regionHeight);

    // Reads the serialised mask from the stream's position: box (4 x i32), half sizes
    // (2 x f32), row width, count (i32), point count (u32) and the points (i32), alpha
    // count (u32) and the alpha bytes, all little-endian. A stream that ends early,
    // counts larger than the bytes left, or a box or centre off the alpha rows leave the
    // mask empty.
    void Load(IIOStream* stream);

    // The alpha (0 to 255) under the point of the mask drawn with its centre at
    // (posX, posY), scaled, turned by angle (radians) and mirrored: 0 outside the box of
    // its non-zero pixels, for a scale of 0 or below and for an empty mask; -1 for a box
    // that reaches past the pixels.
    std::int32_t GetAlphaAt(float px, float py, float posX, float posY, float scaleX, float scaleY, float angle,
                            bool mirror) const;

    // Whether the point hits the mask drawn with its centre at (posX, posY), scaled,
    // turned by angle (radians) and mirrored: its alpha there is at least threshold.
    bool HitTestEx(float px, float py, float posX, float posY, float scaleX, float scaleY, float angle, bool mirror,
                   std::int32_t threshold) const;
    bool HitTest(float px, float py, float posX, float posY, float scale, float angle) const
    {
        return HitTestEx(px, py, posX, posY, scale, scale, angle, false, defaultThreshold);
    }

    // Whether a pixel of the other mask reaching the threshold, placed about its hot spot
    // (mirrored in x when asked), hits this mask drawn at (posX, posY) with the scales,
    // angle and mirroring. False for an x scale of 0 or below, for this mask without a
    // solid pixel and for the other without a box.
    bool Overlaps(const MaskResource& other, bool mirrorOther, float posX, float posY, float scaleX, float scaleY,
                  float angle, bool mirror, std::int32_t threshold) const;

    // Replaces out by the index of every pixel whose alpha is at least threshold, in
    // order; returns the row width.
    std::int32_t CollectPixels(std::int32_t threshold, MemPodPool<std::int32_t>& out) const;

private:
    void Clear();
    // The point in mask pixels (origin at the top left) for the mask drawn at (posX,
    // posY); false for a scale of 0 or below or an empty mask.
    bool ToMaskPixels(float px, float py, float posX, float posY, float scaleX, float scaleY, float angle,
                      bool mirror, float& x, float& y) const;
    // Whether mask pixel (x, y), truncated, lies in the box and reaches the threshold.
    bool IsSolidAt(float x, float y, std::int32_t threshold) const;
    // Of the alpha byte under mask pixel (x, y), truncated; may lie outside the array.
    std::int64_t PixelIndex(float x, float y) const;
};
