// Textures made by D3DX, empty or from an image file in memory.
#include "Port/d3d8/formats.h"
#include "Port/d3dx/imagefile.h"

#include <stb_image_resize.h>

#include <algorithm>

namespace {

using port::d3dx::Picture;

// A side as the device can have it: a power of two when it asks for them, and no
// larger than its largest texture.
UINT FitSide(UINT side, DWORD largest, bool powerOfTwo)
{
    UINT fitted = side;
    if (powerOfTwo) {
        fitted = 1;
        while (fitted < side && fitted < largest)
            fitted *= 2;
    }
    return std::min<UINT>(fitted, largest);
}

bool FitSize(IDirect3DDevice8* device, UINT* width, UINT* height)
{
    D3DCAPS8 caps{};
    if (device->GetDeviceCaps(&caps) < 0)
        return false;
    const bool powerOfTwo = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    *width = FitSide(*width, caps.MaxTextureWidth, powerOfTwo);
    *height = FitSide(*height, caps.MaxTextureHeight, powerOfTwo);
    return true;
}

// The picture on a canvas of the given size: scaled to fill it, or top-left over
// transparent black.
std::vector<DWORD> PlacePicture(const Picture& picture, UINT width, UINT height, bool scale)
{
    const UINT sourceWidth = picture.header.width, sourceHeight = picture.header.height;
    if (sourceWidth == width && sourceHeight == height)
        return picture.argb;
    std::vector<DWORD> placed(static_cast<std::size_t>(width) * height, 0);
    if (scale) {
        stbir_resize_uint8(reinterpret_cast<const unsigned char*>(picture.argb.data()), static_cast<int>(sourceWidth),
                           static_cast<int>(sourceHeight), 0, reinterpret_cast<unsigned char*>(placed.data()),
                           static_cast<int>(width), static_cast<int>(height), 0, 4);
        return placed;
    }
    const UINT copyWidth = std::min(sourceWidth, width);
    for (UINT row = 0; row < std::min(sourceHeight, height); ++row)
        std::copy_n(picture.argb.begin() + static_cast<std::ptrdiff_t>(row) * sourceWidth, copyWidth,
                    placed.begin() + static_cast<std::ptrdiff_t>(row) * width);
    return placed;
}

HRESULT Fill(IDirect3DTexture8* texture, const std::vector<DWORD>& argb)
{
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    if (texture->GetLevelDesc(0, &desc) < 0 || texture->LockRect(0, &locked, nullptr, 0) < 0)
        return D3DERR_INVALIDCALL;
    const port::d3d8::FormatLayout& layout = *port::d3d8::FindColourLayout(desc.Format);
    for (UINT row = 0; row < desc.Height; ++row)
        port::d3d8::WriteRowFromArgb(layout, argb.data() + static_cast<std::size_t>(row) * desc.Width,
                                     static_cast<BYTE*>(locked.pBits) + static_cast<std::size_t>(row) * locked.Pitch,
                                     static_cast<int>(desc.Width));
    return texture->UnlockRect(0);
}

} // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture)
{
    if (!device || !texture || width == 0 || height == 0 || width == D3DX_DEFAULT || height == D3DX_DEFAULT ||
        !FitSize(device, &width, &height))
        return D3DERR_INVALIDCALL;
    return device->CreateTexture(width, height, mipLevels, usage, format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format,
                                 pool, texture);
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT length, D3DXIMAGE_INFO* info)
{
    port::d3dx::ImageHeader header;
    if (!data || !info)
        return D3DERR_INVALIDCALL;
    if (!port::d3dx::ReadImageHeader(static_cast<const BYTE*>(data), length, &header))
        return D3DXERR_INVALIDDATA;
    *info = {header.width, header.height, 1, 1, header.format};
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, UINT length, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD, D3DCOLOR, D3DXIMAGE_INFO* info,
                                            PALETTEENTRY*, IDirect3DTexture8** texture)
{
    if (!device || !data || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    Picture picture;
    if (!port::d3dx::DecodeImage(static_cast<const BYTE*>(data), length, &picture))
        return D3DXERR_INVALIDDATA;
    UINT textureWidth = width == 0 || width == D3DX_DEFAULT ? picture.header.width : width;
    UINT textureHeight = height == 0 || height == D3DX_DEFAULT ? picture.header.height : height;
    if (!FitSize(device, &textureWidth, &textureHeight))
        return D3DERR_INVALIDCALL;
    if (format == D3DFMT_UNKNOWN)
        format = picture.header.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    IDirect3DTexture8* made = nullptr;
    if (const HRESULT result = device->CreateTexture(textureWidth, textureHeight, mipLevels, usage, format, pool, &made);
        result < 0)
        return result;
    const bool scale = filter == D3DX_DEFAULT || (filter & 0xFF) != D3DX_FILTER_NONE;
    if (const HRESULT result = Fill(made, PlacePicture(picture, textureWidth, textureHeight, scale)); result < 0) {
        made->Release();
        return result;
    }
    if (info)
        *info = {picture.header.width, picture.header.height, 1, 1, picture.header.format};
    *texture = made;
    return D3D_OK;
}
