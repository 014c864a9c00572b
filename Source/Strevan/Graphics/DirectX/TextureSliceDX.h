#pragma once
// One Direct3D texture of a texture grid; the shader manager binds it for drawing.
#include "Port/d3d8/d3d8.h"
#include "Strevan/Resources/itexture.h"

class TextureSliceDX : public ITexture {
public:
    IDirect3DTexture8* texture = nullptr; // owned
    D3DSURFACE_DESC description{};        // of level 0

    TextureSliceDX() = default;
    ~TextureSliceDX() override;

    // The size of the texture as the device made it.
    std::int32_t GetWidth() const override { return static_cast<std::int32_t>(description.Width); }
    std::int32_t GetHeight() const override { return static_cast<std::int32_t>(description.Height); }

    // Takes the texture over; raises when the slice holds one already.
    void SetD3DPointer(IDirect3DTexture8* newTexture);
    IDirect3DTexture8* GetD3DTexture() const { return texture; }
};
