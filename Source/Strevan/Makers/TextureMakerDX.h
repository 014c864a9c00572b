#pragma once
// "texture": a texture grid made by D3DX from the file; when D3DX cannot read it, or
// the entry has attribute alpha, from the game's image codec for the file's extension
// with the alpha image merged in. Attributes name, path and alpha.
#include "Strevan/Resources/texturemaker.h"

class TextureMakerDX : public TextureMaker {
public:
    // Null for a missing file or one that neither way reads.
    IResource* Make(XmlNode* element, IIOStream* stream) override;
    // A8R8G8B8.
    void GetPixelFormat(PixelFormat& format) override;
    TextureGrid* CreateFromMemory(const char* name, const std::uint8_t* bytes, std::int32_t size) override;
    TextureGrid* CreateFromSurface(const char* name, Surface* surface) override;
};
