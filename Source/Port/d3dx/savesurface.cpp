// Surfaces saved as 24-bit bottom-up BMP files (screenshots).
#include "Port/d3d8/formats.h"
#include "Port/d3dx/d3dx8.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Appends the low size bytes of value, lowest first. With size 3 an A8R8G8B8 pixel 0x11223344
// becomes 44 33 22, which is the blue, green, red order of a BMP, and its alpha is dropped.
void PutLittleEndian(std::vector<BYTE>& bytes, DWORD value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

std::vector<BYTE> EncodeBmp(const std::vector<DWORD>& argb, UINT width, UINT height)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) &
    // ~3 gives 16.
    const DWORD rowBytes = (width * 3 + 3) & ~3u;
    const DWORD pixelBytes = rowBytes * height;
    std::vector<BYTE> bytes{'B', 'M'};
    // 54 is the 14 bytes of the file header plus the 40 of the info header, so the pixels follow
    // directly.
    PutLittleEndian(bytes, 54 + pixelBytes, 4); // file size
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, 54, 4);  // pixel offset
    PutLittleEndian(bytes, 40, 4);  // info header size
    PutLittleEndian(bytes, width, 4);
    PutLittleEndian(bytes, height, 4); // positive: bottom-up
    PutLittleEndian(bytes, 1, 2);      // planes
    PutLittleEndian(bytes, 24, 2);     // bits per pixel
    PutLittleEndian(bytes, 0, 4);      // uncompressed
    PutLittleEndian(bytes, pixelBytes, 4);
    bytes.resize(bytes.size() + 16, 0); // resolution and palette counts
    // The test comes before the decrement, so the unsigned row runs from height - 1 down to 0 and
    // a height of 0 writes no rows.
    for (UINT row = height; row-- > 0;) {
        for (UINT column = 0; column < width; ++column)
            PutLittleEndian(bytes, argb[static_cast<std::size_t>(row) * width + column], 3);
        bytes.resize(bytes.size() + rowBytes - width * 3, 0);
    }
    return bytes;
}

} // namespace

HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface8* surface,
                               const PALETTEENTRY*, const RECT* rect)
{
    D3DSURFACE_DESC desc{};
    if (!path || !surface || format != D3DXIFF_BMP || surface->GetDesc(&desc) < 0)
        return D3DERR_INVALIDCALL;
    const port::d3d8::FormatLayout* layout = port::d3d8::FindColourLayout(desc.Format);
    const RECT area = rect ? *rect : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    D3DLOCKED_RECT locked{};
    // The lock covers just the area, so pBits is already its top left pixel and rows are counted
    // from there.
    if (!layout || surface->LockRect(&locked, &area, D3DLOCK_READONLY) < 0)
        return D3DERR_INVALIDCALL;
    const auto width = static_cast<UINT>(area.right - area.left);
    const auto height = static_cast<UINT>(area.bottom - area.top);
    std::vector<DWORD> argb(static_cast<std::size_t>(width) * height);
    for (UINT row = 0; row < height; ++row)
        port::d3d8::ReadRowAsArgb(*layout, static_cast<const BYTE*>(locked.pBits) + static_cast<std::size_t>(row) * locked.Pitch,
                                  argb.data() + static_cast<std::size_t>(row) * width, static_cast<int>(width));
    // The pixels are copied by now, so the surface is unlocked before anything can fail on the
    // file.
    surface->UnlockRect();

    std::string systemPath(path);
    // Callers may pass Windows separators, which fopen on Linux would take as part of the file
    // name.
    std::replace(systemPath.begin(), systemPath.end(), '\\', '/');
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(systemPath.c_str(), "wb"), std::fclose);
    const std::vector<BYTE> bytes = EncodeBmp(argb, width, height);
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}
