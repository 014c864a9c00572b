#pragma once
// Start positions drawn from a shape: an ellipse, a sphere, a rectangle, a list of
// pixels or a band along a path, turned by a rotation and moved to a centre.
#include "Engine/path.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class Surface;

class PositionGenerator {
public:
    enum Shape { shapeEllipse, shapeSphere, shapeRectangle, shapePixels, shapePath };

    RNGTwister rng; // every draw of the generator and of a shader built on it
    Path path;      // the band's own copy
    MemPodPool<std::int32_t> pixels;
    std::int32_t rowWidth = 0;
    std::int32_t indexOffset = 0;
    std::int32_t shape = shapeEllipse; // any other value gives the centre
    float zMin = 0;
    float zMax = 0;
    Vector3 centre;
    float width = 400;
    float height = 400;
    float depth = 400;
    float rotation = 0; // about the origin in the screen plane
    float scale = 1;
    bool filled = true;
    float level = 10; // the alpha level of the last collection from a surface
    // Test aid: off, every SetSurfacePixels collects the pixels again.
    bool pixelCacheEnabled = true;

    PositionGenerator();
    PositionGenerator(const PositionGenerator&) = delete;
    PositionGenerator& operator=(const PositionGenerator&) = delete;
    virtual ~PositionGenerator() = default;

    void SetEllipse(float w, float h, bool fill);
    // Width, height and depth all become r.
    void SetSphere(float r, bool fill);
    void SetRectangle(float w, float h, bool fill);
    // Copies the pixel positions (i x rowWidth + j); width and height become the size of
    // their bounding box.
    void SetPixelList(const std::int32_t* indices, std::int32_t count, std::int32_t newRowWidth);
    // The pixels of the region whose alpha passes the level (CollectAlphaPixels). The
    // list is read again only when the surface, the region, the mode or the level
    // differ from the last call, or the surface was locked since.
    void SetSurfacePixels(Surface* surface, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                          std::int32_t mode, float alphaLevel);
    // Nothing for a path without points; the band is 2 halfWidth by 2 halfHeight.
    void SetPath(const Path* band, float halfWidth, float halfHeight);
    void SetDepthRange(const Vector2* range);
    void SetCenter(float x, float y, float z) { centre.Set(x, y, z); }
    void SetScale(float f) { scale = f; }

    void Generate(float& x, float& y, float& z);
    // Takes the other's whole setting (shape, sizes, pixels, path, scale, rotation,
    // centre, depth range) and its generator's state: both then draw the same points.
    void CopyFrom(const PositionGenerator& other);

    // The next SetSurfacePixels collects the pixels again.
    void DropPixelCache() { cachedRegion.surface = nullptr; }

private:
    struct SurfaceRegion {
        Surface* surface = nullptr;
        std::int32_t x = 0, y = 0, width = 0, height = 0, mode = 0;
        float level = 0;
        std::uint64_t changeStamp = 0;

        bool operator==(const SurfaceRegion&) const = default;
    };
    SurfaceRegion cachedRegion; // where the pixel list was read from; no surface: none

    void GenerateEllipse(float& x, float& y, float& z);
    void GenerateSphere(float& x, float& y, float& z);
    void GenerateRectangle(float& x, float& y, float& z);
    void GeneratePixel(float& x, float& y, float& z);
    void GeneratePathBand(float& x, float& y, float& z);
};
