/*
 * Ties one Direct3D texture reference to the slice's lifetime: SetD3DPointer takes it over without
 * adding a reference, and the destructor releases it.
 */
#include "Strevan/Graphics/DirectX/TextureSliceDX.h"

#include "Strevan/Common/exception.h"

TextureSliceDX::~TextureSliceDX()
{
    if (texture)
        texture->Release();
}

void TextureSliceDX::SetD3DPointer(IDirect3DTexture8* newTexture)
{
    if (texture)
        RaiseError("TextureSliceDX::SetD3DPointer > already managing a texture",
                   "Source/Strevan/Graphics/DirectX/TextureSliceDX", 62);
    texture = newTexture;
    // Needs a texture that is not null.
    texture->GetLevelDesc(0, &description);
}
