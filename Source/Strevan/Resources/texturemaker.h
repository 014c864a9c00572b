#pragma once
// Makers of textures: pictures on the card, as texture grids.
#include "Strevan/Resources/iresourcemaker.h"

#include <cstdint>

struct PixelFormat;
class Surface;
class TextureGrid;

class TextureMaker : public IResourceMaker {
public:
    // The format of the textures made from surfaces.
    virtual void GetPixelFormat(PixelFormat& format) = 0;
    // A grid from a picture file in memory; null when it does not read.
    virtual TextureGrid* CreateFromMemory(const char* name, const std::uint8_t* bytes, std::int32_t size) = 0;
    // A grid holding the surface's pixels; null when it cannot be laid out.
    virtual TextureGrid* CreateFromSurface(const char* name, Surface* surface) = 0;
};
