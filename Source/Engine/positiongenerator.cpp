/*
 * Draws random start positions from a chosen shape. A setter picks the shape and stores its sizes;
 * Generate then draws a point in the shape's own frame, turns it about the origin and moves it to
 * the centre. Every draw comes from the one generator, so the number and order of draws decide the
 * points that follow. The pixel list is shared between the setters, and the cached region tells
 * which surface area filled it, so code that changes the list must also drop the cache.
 */
#include "Engine/positiongenerator.h"

#include "Engine/particleseeds.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/alphapixels.h"
#include "Strevan/Resources/surface.h"

#include <algorithm>
#include <cmath>

PositionGenerator::PositionGenerator()
{
    rng.Seed(NextGeneratorSeed());
}

void PositionGenerator::SetEllipse(float w, float h, bool fill)
{
    shape = shapeEllipse;
    width = w;
    height = h;
    filled = fill;
}

void PositionGenerator::SetSphere(float r, bool fill)
{
    shape = shapeSphere;
    // The value is a radius, and GenerateSphere reads it from width; for an ellipse the width is
    // the full extent.
    width = height = depth = r;
    filled = fill;
}

void PositionGenerator::SetRectangle(float w, float h, bool fill)
{
    shape = shapeRectangle;
    width = w;
    height = h;
    filled = fill;
}

void PositionGenerator::SetPixelList(const std::int32_t* indices, std::int32_t count, std::int32_t newRowWidth)
{
    shape = shapePixels;
    // The list stops matching the cached region here. Without the drop, a later SetSurfacePixels
    // for that region would keep these indices.
    DropPixelCache();
    pixels.count = 0;
    for (std::int32_t k = 0; k < count; ++k)
        pixels.PushBack(indices[k]);
    rowWidth = newRowWidth;
    indexOffset = 0;
    width = height = 0;
    // An empty list has no extremes to read, and a row width of 0 would divide by zero below.
    if (count < 1 || rowWidth < 1)
        return;
    // Columns need the remainder, while rows follow the order of the indices themselves, so the
    // plain extremes serve for the height. With a row width of 10, the indices 12, 25 and 31 span
    // columns 1 to 5 and rows 1 to 3: width 5, height 3.
    const auto [low, high] = std::minmax_element(indices, indices + count, [this](std::int32_t a, std::int32_t b) {
        return a % rowWidth < b % rowWidth;
    });
    width = static_cast<float>(*high % rowWidth - *low % rowWidth + 1);
    const auto [top, bottom] = std::minmax_element(indices, indices + count);
    height = static_cast<float>(*bottom / rowWidth - *top / rowWidth + 1);
}

void PositionGenerator::SetSurfacePixels(Surface* surface, std::int32_t x, std::int32_t y, std::int32_t w,
                                         std::int32_t h, std::int32_t mode, float alphaLevel)
{
    shape = shapePixels;
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    filled = true;
    level = alphaLevel;
    // The pitch is in bytes and a pixel takes 4, which gives the pixels per row.
    rowWidth = surface->GetPitch() / 4;
    indexOffset = 0;
    const SurfaceRegion region{surface, x, y, w, h, mode, alphaLevel, surface->changeStamp};
    // The fields above are set even when the list is kept, since SetEllipse and the other plain
    // shapes overwrite the sizes without touching the list or the cache.
    if (pixelCacheEnabled && region == cachedRegion)
        return;
    CollectAlphaPixels(surface, x, y, w, h, mode, alphaLevel, pixels);
    // Collecting locks the surface: the list belongs to the stamp it left.
    cachedRegion = region;
    cachedRegion.changeStamp = surface->changeStamp;
}

void PositionGenerator::SetPath(const Path* band, float halfWidth, float halfHeight)
{
    // The previous shape stays in force.
    if (band->points.count == 0)
        return;
    shape = shapePath;
    path.CopyFrom(*band);
    DropPixelCache();
    pixels.count = 0;
    width = 2 * halfWidth;
    height = 2 * halfHeight;
}

void PositionGenerator::SetDepthRange(const Vector2* range)
{
    zMin = range->x;
    zMax = range->y;
}

void PositionGenerator::CopyFrom(const PositionGenerator& other)
{
    if (&other == this)
        return;
    rng.CopyFrom(other.rng);
    path.CopyFrom(other.path);
    pixels = other.pixels;
    rowWidth = other.rowWidth;
    indexOffset = other.indexOffset;
    shape = other.shape;
    zMin = other.zMin;
    zMax = other.zMax;
    centre = other.centre;
    width = other.width;
    height = other.height;
    depth = other.depth;
    rotation = other.rotation;
    scale = other.scale;
    filled = other.filled;
    level = other.level;
    // The cached region still describes the list that was just replaced.
    DropPixelCache();
}

void PositionGenerator::Generate(float& x, float& y, float& z)
{
    x = y = z = 0;
    switch (shape) {
    case shapeEllipse:
        GenerateEllipse(x, y, z);
        break;
    case shapeSphere:
        GenerateSphere(x, y, z);
        break;
    case shapeRectangle:
        GenerateRectangle(x, y, z);
        break;
    case shapePixels:
        GeneratePixel(x, y, z);
        break;
    case shapePath:
        GeneratePathBand(x, y, z);
        break;
    default:
        break;
    }
    // The turn comes before the move and goes about the local origin. Ellipses and rectangles
    // start at that origin and extend to width and height, so they swing about their corner, not
    // their middle.
    Rotate2D(rotation, x, y);
    x += centre.x;
    y += centre.y;
    z += centre.z;
}

void PositionGenerator::GenerateEllipse(float& x, float& y, float& z)
{
    const float major = std::max(width, height) / 2;
    const float minor = std::min(width, height) / 2;
    float theta = rng.RandomFloat(0, twoPi);
    // The radius in direction theta; a flat ellipse has none (0 / 0 along its axis).
    float r = 0;
    if (minor != 0) {
        // The outline's radius at theta, measured from the longer axis. For 200 by 100, ratio is
        // 0.5: theta = 0 gives 50 / 0.5 = 100, and a quarter turn gives 50.
        const float ratio = minor / major;
        const float c = std::cos(theta);
        r = minor / std::sqrt(1 - (1 - ratio * ratio) * c * c);
    }
    if (filled)
        r = rng.RandomFloat(0, r);
    // The radius was found with the longer axis along x; a taller ellipse is turned a quarter so
    // that axis lies along y. This must follow the radius, which belongs to the unturned angle.
    if (height > width)
        theta += pi / 2;
    x = width / 2 + scale * r * std::cos(theta);
    y = height / 2 + scale * r * std::sin(theta);
    z = rng.RandomFloat(zMin, zMax);
}

void PositionGenerator::GenerateSphere(float& x, float& y, float& z)
{
    const float a = rng.RandomFloat(0, twoPi);
    const float b = rng.RandomFloat(0, twoPi);
    const float r = filled ? rng.RandomFloat(0, width) : width;
    // The sphere lies around the origin itself, without the half-size offset of the flat shapes,
    // and the depth range plays no part.
    x = scale * r * std::cos(a) * std::sin(b);
    y = scale * r * std::sin(a) * std::sin(b);
    z = scale * r * std::cos(b);
}

void PositionGenerator::GenerateRectangle(float& x, float& y, float& z)
{
    if (filled) {
        x = rng.RandomFloat(0, width);
        y = rng.RandomFloat(0, height);
    } else {
        // One draw runs along the whole outline, so each side takes a stretch equal to its length.
        // For 4 by 2 the range is 12: 3 gives (1, 0), 5 gives (4, 1), 9 gives (1, 2) and 11 gives
        // (0, 1).
        const float p = rng.RandomFloat(0, 2 * width + 2 * height);
        if (p < width) {
            x = width - p;
            y = 0;
        } else if (p < width + height) {
            x = width;
            y = height - (p - width);
        } else if (p < 2 * width + height) {
            x = width - (p - width - height);
            y = height;
        } else {
            x = 0;
            y = 2 * width + 2 * height - p;
        }
    }
    // Scales about the middle: at width 100 and scale 0.5, x runs from 25 to 75.
    x = scale * x + (1 - scale) * width / 2;
    y = scale * y + (1 - scale) * height / 2;
    z = rng.RandomFloat(zMin, zMax);
}

void PositionGenerator::GeneratePixel(float& x, float& y, float& z)
{
    // Without pixels or a row width, x and y stay 0 and only the depth is drawn. Otherwise index
    // 25 in rows of 10 becomes (5, 2), scaled from the origin.
    if (pixels.count >= 1 && rowWidth >= 1) {
        const std::int32_t i = pixels[rng.RandomRange(0, pixels.count - 1)] - indexOffset;
        x = static_cast<float>(i % rowWidth) * scale;
        y = static_cast<float>(i / rowWidth) * scale;
    }
    z = rng.RandomFloat(zMin, zMax);
}

void PositionGenerator::GeneratePathBand(float& x, float& y, float& z)
{
    path.Evaluate(rng.RandomFloat(0, 1), x, y, z);
    // The offsets follow the axes, not the path's direction, and are added to the path's own
    // position, z included. Scale is not applied.
    x += rng.RandomFloat(-width / 2, width / 2);
    y += rng.RandomFloat(-height / 2, height / 2);
    z += rng.RandomFloat(zMin, zMax);
}
