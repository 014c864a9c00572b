#pragma once
// Makers of surfaces: pictures kept in memory.
#include "Strevan/Resources/iresourcemaker.h"

#include <cstdint>

class ISurface;

class SurfaceMaker : public IResourceMaker {
public:
    // Replaces the surface's size and pixels by those of the picture file in memory
    // (A8R8G8B8); false when the file cannot be read.
    virtual bool LoadFromMemory(const std::uint8_t* bytes, std::int32_t size, ISurface* surface) = 0;
};
