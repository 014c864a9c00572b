#pragma once
// "image": a surface decoded by the game's image codec for the file's extension, or by
// D3DX when there is none; attribute alpha names an image whose blue bytes become its
// alpha. Attributes name, path and alpha.
#include "Strevan/Resources/surfacemaker.h"

class SurfaceMakerDX : public SurfaceMaker {
public:
    // Null for a missing file or one that neither way reads.
    IResource* Make(XmlNode* element, IIOStream* stream) override;
    bool LoadFromMemory(const std::uint8_t* bytes, std::int32_t size, ISurface* surface) override;
};

// The picture file in memory through a D3DX scratch texture (sides rounded up to
// powers of two, the picture top-left) into the surface, as A8R8G8B8.
bool LoadSurfaceThroughD3DX(const std::uint8_t* bytes, std::int32_t size, ISurface* surface);
