// Textures made by D3DX, empty or from an image file in memory.
#include "Port/d3d8/formats.h"
#include "Port/d3dx/imagefile.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using port::d3dx::Picture;

// A side as the device can have it: a power of two when it asks for them, and no
// larger than its largest texture.
UINT FitSide(UINT side, DWORD largest, bool powerOfTwo)
{
    // Doubling stops at largest as well as at side: with a largest of 1024, a side of 300 becomes
    // 512 and one of 5000 becomes 1024. Without powerOfTwo only the upper limit applies.
    UINT fitted = side;
    if (powerOfTwo) {
        fitted = 1;
        while (fitted < side && fitted < largest)
            fitted *= 2;
    }
    return std::min<UINT>(fitted, largest);
}

// Replaces both sides with ones the device accepts, each fitted on its own, so the proportions can
// change: 300 by 200 becomes 512 by 256 on a power-of-two device. On failure both are left as they
// were.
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

// Writes the texture's rows: each row of source (sourceWidth by sourceHeight ARGB)
// at the top left, transparent black around it. Every byte of the texture is written.
HRESULT Fill(IDirect3DTexture8* texture, const DWORD* source, UINT sourceWidth, UINT sourceHeight)
{
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    if (texture->GetLevelDesc(0, &desc) < 0 || texture->LockRect(0, &locked, nullptr, 0) < 0)
        return D3DERR_INVALIDCALL;
    const port::d3d8::FormatLayout& layout = *port::d3d8::FindColourLayout(desc.Format);
    const UINT copyWidth = std::min(sourceWidth, desc.Width);
    // Long enough for the longest run of black a row can need. A 200 wide source in a 256 wide
    // texture needs 56 pixels beside it, but the full 256 as soon as there are rows below it.
    const std::vector<DWORD> black(sourceHeight < desc.Height ? desc.Width : desc.Width - copyWidth, 0);
    for (UINT row = 0; row < desc.Height; ++row) {
        // Rows are stepped by the locked pitch, which can be larger than the bytes of a row.
        BYTE* target = static_cast<BYTE*>(locked.pBits) + static_cast<std::size_t>(row) * locked.Pitch;
        UINT written = 0;
        if (row < sourceHeight) {
            port::d3d8::WriteRowFromArgb(layout, source + static_cast<std::size_t>(row) * sourceWidth, target,
                                         static_cast<int>(copyWidth));
            written = copyWidth;
        }
        // Rows below the source arrive here with written still 0 and become black over their whole
        // width.
        if (written < desc.Width)
            port::d3d8::WriteRowFromArgb(layout, black.data(), target + static_cast<std::size_t>(written) * layout.bytesPerPixel,
                                         static_cast<int>(desc.Width - written));
    }
    return texture->UnlockRect(0);
}

// The picture in the texture: scaled to fill it, or at the top left over transparent
// black.
HRESULT FillWithPicture(IDirect3DTexture8* texture, const Picture& picture, bool scale)
{
    D3DSURFACE_DESC desc{};
    if (texture->GetLevelDesc(0, &desc) < 0)
        return D3DERR_INVALIDCALL;
    const UINT width = picture.header.width, height = picture.header.height;
    // A picture that already has the texture's size skips the resize, so its pixels are kept
    // exactly.
    if (!scale || (width == desc.Width && height == desc.Height))
        return Fill(texture, picture.argb.data(), width, height);
    // Left uninitialised because the resize writes every pixel of it.
    const auto scaled = std::make_unique_for_overwrite<DWORD[]>(static_cast<std::size_t>(desc.Width) * desc.Height);
    // The four bytes of a pixel are scaled as separate channels, so their order does not matter. A
    // stride of 0 means rows without gaps.
    stbir_resize_uint8(reinterpret_cast<const unsigned char*>(picture.argb.data()), static_cast<int>(width),
                       static_cast<int>(height), 0, reinterpret_cast<unsigned char*>(scaled.get()),
                       static_cast<int>(desc.Width), static_cast<int>(desc.Height), 0, 4);
    return Fill(texture, scaled.get(), desc.Width, desc.Height);
}

} // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture)
{
    // There is no picture to take a size from, so a zero or default side is refused here. The
    // device is checked first because FitSize calls it.
    if (!device || !texture || width == 0 || height == 0 || width == D3DX_DEFAULT || height == D3DX_DEFAULT ||
        !FitSize(device, &width, &height))
        return D3DERR_INVALIDCALL;
    return device->CreateTexture(width, height, mipLevels, usage, format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format,
                                 pool, texture);
}

// Reads the header alone, without decoding pixels. Null pointers give D3DERR_INVALIDCALL, data
// that cannot be read gives D3DXERR_INVALIDDATA, and info is written only on success.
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

// Decodes the whole picture first, then settles size and format, creates the texture and fills it.
// Once the arguments are accepted, *texture stays null on every failure, and the caller owns the
// texture on success.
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
    // Zero and D3DX_DEFAULT both mean the picture's own side, which FitSize may still change
    // below.
    UINT textureWidth = width == 0 || width == D3DX_DEFAULT ? picture.header.width : width;
    UINT textureHeight = height == 0 || height == D3DX_DEFAULT ? picture.header.height : height;
    if (!FitSize(device, &textureWidth, &textureHeight))
        return D3DERR_INVALIDCALL;
    // Without a requested format the file decides: alpha is kept only where the picture has it.
    if (format == D3DFMT_UNKNOWN)
        format = picture.header.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    IDirect3DTexture8* made = nullptr;
    if (const HRESULT result = device->CreateTexture(textureWidth, textureHeight, mipLevels, usage, format, pool, &made);
        result < 0)
        return result;
    // The low byte of filter holds the kind and the higher bits hold flags, so they are masked off
    // before comparing. Everything but D3DX_FILTER_NONE scales the picture to the texture.
    const bool scale = filter == D3DX_DEFAULT || (filter & 0xFF) != D3DX_FILTER_NONE;
    if (const HRESULT result = FillWithPicture(made, picture, scale); result < 0) {
        // The texture has not been handed out yet, so it is released here or it would leak.
        made->Release();
        return result;
    }
    // Describes the image in the file, not the texture, whose size and format may differ.
    if (info)
        *info = {picture.header.width, picture.header.height, 1, 1, picture.header.format};
    *texture = made;
    return D3D_OK;
}
