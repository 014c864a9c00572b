#pragma once
// Makers of masks.
#include "Strevan/Resources/iresourcemaker.h"

#include <cstdint>

class ISurface;

class MaskMaker : public IResourceMaker {
public:
    // As SurfaceMaker::LoadFromMemory: the picture a mask is built from.
    virtual bool LoadFromMemory(const std::uint8_t* bytes, std::int32_t size, ISurface* surface) = 0;
};
