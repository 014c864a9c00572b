/*
 * Builds a grid's Direct3D textures from a surface, another texture or the bytes of a picture
 * file, and refills it after a device reset. Each Create call first has Start record the
 * parameters and zero the sizes. The surface and texture paths then have BuildSlices lay out the
 * slices, CreateSliceTexture make a texture for each, and CopyRows fill it under a lock. A picture
 * file either becomes one slice directly or goes through a temporary texture into
 * CreateFromTexture. Device failures are thrown as exceptions, while input that cannot be used
 * makes the Create call return false.
 */
#include "Strevan/Graphics/DirectX/TextureGridDX.h"

#include "Port/d3dx/d3dx8.h"
#include "Port/w32/lasterror.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Graphics/DirectX/TextureSliceDX.h"

#include <cstring>

namespace {

constexpr const char* gridSource = "Source/Strevan/Graphics/DirectX/TextureGridDX";
constexpr const char* directXMessage =
    "DirectX has reported an error. This program requires a DirectX 8.1 compatible 3D video card.";
constexpr const char* fromSurfaceHeading = "CreateFromSurface failed. Reason:\n";
constexpr const char* fromTextureHeading = "CreateFromTexture failed. Reason:\n";
constexpr const char* fromFileHeading = "CreateFromFileInMemory failed. Reason:\n";
constexpr std::int32_t largestSlice = 1024;

// Asked for at each creation and not stored, so a texture is made on the device of the canvas
// current at that moment; null while there is no canvas.
IDirect3DDevice8* Device()
{
    CanvasDX* canvas = CanvasDX::Current();
    return canvas ? canvas->GetDevice() : nullptr;
}

// Null for a code not listed here, which makes PrintFailure print the number instead.
const char* CreationErrorName(HRESULT result)
{
    switch (result) {
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case D3DERR_OUTOFVIDEOMEMORY: return "D3DERR_OUTOFVIDEOMEMORY";
    case D3DERR_NOTAVAILABLE: return "D3DERR_NOTAVAILABLE";
    case D3DERR_INVALIDCALL: return "D3DERR_INVALIDCALL";
    case D3DXERR_INVALIDDATA: return "D3DXERR_INVALIDDATA";
    default: return nullptr;
    }
}

const char* LockErrorName(HRESULT result) { return result == D3DERR_INVALIDCALL ? "D3DERR_INVALIDCALL" : nullptr; }

// "<call> > returned <name>\n", or the code of an error without a name.
void PrintFailure(const char* heading, const char* call, const char* name, HRESULT result)
{
    if (heading)
        DebugPrint("%s", heading);
    if (name)
        DebugPrint("%s > returned %s\n", call, name);
    else
        DebugPrint("%s > returned an unknown error (0x%x)\n", call, static_cast<unsigned>(result));
}

// The last-error value is read here, after the caller has printed its messages, and travels in the
// exception.
[[noreturn]] void ThrowDirectXError(int line) { throw Exception{directXMessage, gridSource, line, GetLastError()}; }

// A file D3DX cannot read is no device failure: printed, and the caller goes on
// without a texture.
bool IsUnreadableFile(HRESULT result, const char* call)
{
    if (result != D3DXERR_INVALIDDATA)
        return false;
    PrintFailure(fromFileHeading, call, CreationErrorName(result), result);
    return true;
}

// The two pitches are independent, and only rowBytes of each row are written, so padding at a
// row's end stays untouched. With rows of 400 bytes and a target pitch of 512, row 2 is written at
// byte 1024. The row is widened before the multiplication, so the offset is computed at pointer
// width.
void CopyRows(const std::uint8_t* source, std::int32_t sourcePitch, void* target, std::int32_t targetPitch,
              std::int32_t rows, std::size_t rowBytes)
{
    auto* to = static_cast<std::uint8_t*>(target);
    for (std::int32_t row = 0; row < rows; ++row)
        std::memcpy(to + static_cast<std::ptrdiff_t>(row) * targetPitch,
                    source + static_cast<std::ptrdiff_t>(row) * sourcePitch, rowBytes);
}

// Holds one reference for the length of a scope, so the texture is released on a normal return and
// on an exception alike. The pointer must not be null, and copying is ruled out because a second
// holder would release the same reference again.
class TemporaryTexture {
public:
    explicit TemporaryTexture(IDirect3DTexture8* texture) : texture_(texture) {}
    ~TemporaryTexture() { texture_->Release(); }
    TemporaryTexture(const TemporaryTexture&) = delete;
    TemporaryTexture& operator=(const TemporaryTexture&) = delete;

private:
    IDirect3DTexture8* texture_;
};

} // namespace

// Both start at -1 so that the slices at x 0 and y 0 count as new edges.
struct TextureGridDX::SeenEdges {
    std::int32_t columnX = -1;
    std::int32_t rowY = -1;
};

// The totals must begin at zero because CreateSliceTexture adds to them slice by slice. The slices
// themselves are not touched here.
void TextureGridDX::Start(std::uint32_t newUsage, D3DFORMAT newFormat, D3DPOOL newPool)
{
    usage = newUsage;
    format = newFormat;
    pool = newPool;
    width = height = totalTextureWidth = totalTextureHeight = 0;
}

IDirect3DTexture8* TextureGridDX::CreateSliceTexture(std::int32_t i, SeenEdges& seen, const char* heading, int line)
{
    TextureSlice& slice = slices[i];
    IDirect3DTexture8* texture = nullptr;
    const HRESULT result = D3DXCreateTexture(Device(), static_cast<UINT>(slice.width), static_cast<UINT>(slice.height),
                                             1, usage, format, pool, &texture);
    if (result < 0) {
        PrintFailure(heading, "D3DXCreateTexture()", CreationErrorName(result), result);
        ThrowDirectXError(line);
    }
    // A slice that already has its texture object keeps it, but that object must be empty, since
    // SetD3DPointer raises on a second texture.
    if (!slice.texture)
        slice.texture = new TextureSliceDX;
    auto* sliceTexture = static_cast<TextureSliceDX*>(slice.texture);
    sliceTexture->SetD3DPointer(texture);
    // Read back from the texture because the device may have made it larger than the slice asked
    // for.
    slice.textureWidth = sliceTexture->GetWidth();
    slice.textureHeight = sliceTexture->GetHeight();
    // A column adds its width once, at the first slice with a larger x, and rows do the same with
    // y. For slices at (0,0), (1024,0), (0,512) and (1024,512) the widths of the first two and the
    // heights of the first and third are added. This relies on new edges turning up in rising
    // order.
    if (slice.x > seen.columnX) {
        totalTextureWidth += slice.textureWidth;
        seen.columnX = slice.x;
    }
    if (slice.y > seen.rowY) {
        totalTextureHeight += slice.textureHeight;
        seen.rowY = slice.y;
    }
    return texture;
}

bool TextureGridDX::CreateFromSurface(ISurface* surface, std::uint32_t newUsage, D3DFORMAT newFormat, D3DPOOL newPool)
{
    Start(newUsage, newFormat, newPool);
    if (!BuildSlices(surface->GetWidth(), surface->GetHeight()))
        return false;
    SeenEdges seen;
    const std::int32_t bytesPerPixel = surface->GetPixelFormat().bytesPerPixel;
    for (std::int32_t i = 0; i < slices.count; ++i) {
        IDirect3DTexture8* texture = CreateSliceTexture(i, seen, fromSurfaceHeading, 95);
        D3DLOCKED_RECT locked{};
        // The slice already owns the texture at this point, so the throw below needs no release.
        if (const HRESULT result = texture->LockRect(0, &locked, nullptr, 0); result < 0) {
            PrintFailure(fromSurfaceHeading, "pD3DTexture->LockRect()", LockErrorName(result), result);
            ThrowDirectXError(133);
        }
        const TextureSlice& slice = slices[i];
        const std::uint8_t* pixels = surface->Lock();
        const std::int32_t pitch = surface->GetPitch();
        // The source starts at the slice's top left pixel. With 4 bytes per pixel and a pitch of
        // 5120, a slice at (1024, 512) starts at 512 * 5120 + 1024 * 4 = 2625536.
        CopyRows(pixels + static_cast<std::ptrdiff_t>(slice.y) * pitch + static_cast<std::ptrdiff_t>(slice.x) * bytesPerPixel,
                 pitch, locked.pBits, locked.Pitch, slice.height,
                 static_cast<std::size_t>(slice.width) * static_cast<std::size_t>(bytesPerPixel));
        surface->Unlock();
        texture->UnlockRect(0);
    }
    width = surface->GetWidth();
    height = surface->GetHeight();
    return true;
}

bool TextureGridDX::CreateFromTexture(IDirect3DTexture8* source, std::uint32_t newUsage, D3DFORMAT newFormat,
                                      D3DPOOL newPool)
{
    Start(newUsage, newFormat, newPool);
    D3DSURFACE_DESC description{};
    source->GetLevelDesc(0, &description);
    const auto sourceWidth = static_cast<std::int32_t>(description.Width);
    const auto sourceHeight = static_cast<std::int32_t>(description.Height);
    if (!BuildSlices(sourceWidth, sourceHeight))
        return false;
    SeenEdges seen;
    for (std::int32_t i = 0; i < slices.count; ++i) {
        IDirect3DTexture8* texture = CreateSliceTexture(i, seen, fromTextureHeading, 228);
        D3DLOCKED_RECT target{};
        if (const HRESULT result = texture->LockRect(0, &target, nullptr, 0); result < 0) {
            PrintFailure(fromSurfaceHeading, "pDstTexture->LockRect()", LockErrorName(result), result);
            ThrowDirectXError(264);
        }
        const TextureSlice& slice = slices[i];
        // Right and bottom are exclusive. Locking just this area makes pBits point at the slice's
        // first pixel, so the copy adds no offset of its own, unlike the one from a surface.
        const RECT area = {slice.x, slice.y, slice.x + slice.width, slice.y + slice.height};
        D3DLOCKED_RECT sourceRows{};
        if (const HRESULT result = source->LockRect(0, &sourceRows, &area, D3DLOCK_READONLY); result < 0) {
            PrintFailure(nullptr, "pSrcTexture->LockRect()", LockErrorName(result), result);
            // The target is still locked here and stays with its slice, so it is unlocked before
            // the exception leaves.
            texture->UnlockRect(0);
            ThrowDirectXError(288);
        }
        CopyRows(static_cast<const std::uint8_t*>(sourceRows.pBits), sourceRows.Pitch, target.pBits, target.Pitch,
                 slice.textureHeight, static_cast<std::size_t>(slice.textureWidth) * 4);
        source->UnlockRect(0);
        texture->UnlockRect(0);
    }
    width = sourceWidth;
    height = sourceHeight;
    return true;
}

bool TextureGridDX::CreateFromFileInMemory(const void* bytes, std::int32_t length, std::uint32_t newUsage,
                                           D3DFORMAT newFormat, D3DPOOL newPool)
{
    DeleteSlices();
    Start(newUsage, newFormat, newPool);
    if (!bytes || length < 1)
        return false;
    // Only the default pool loses its contents in a device reset, so other pools drop bytes kept
    // from an earlier load. Restore passes the kept bytes themselves, and the pointer comparison
    // then skips the copy, as memcpy must not work on overlapping memory.
    if (newPool != D3DPOOL_DEFAULT) {
        fileBytes.count = 0;
    } else if (bytes != fileBytes.data) {
        fileBytes.Reserve(length);
        std::memcpy(fileBytes.data, bytes, static_cast<std::size_t>(length));
        fileBytes.count = length;
    }

    D3DXIMAGE_INFO info{};
    if (const HRESULT result = D3DXGetImageInfoFromFileInMemory(bytes, static_cast<UINT>(length), &info); result < 0) {
        if (IsUnreadableFile(result, "D3DXGetImageInfoFromFileInMemory()"))
            return false;
        ThrowDirectXError(343);
    }

    IDirect3DTexture8* texture = nullptr;
    // A side of exactly 1024 still takes the single texture below; 1025 is cut into slices.
    if (info.Width > largestSlice || info.Height > largestSlice) {
        // System memory lets CreateFromTexture lock the pixels for reading, and no filter means
        // the picture is not scaled.
        const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
            Device(), bytes, static_cast<UINT>(length), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
            D3DPOOL_SYSTEMMEM, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture);
        if (result < 0) {
            if (IsUnreadableFile(result, "D3DXCreateTextureFromFileInMemoryEx()"))
                return false;
            ThrowDirectXError(369);
        }
        // The grid takes the loaded texture's size. On a device that needs power-of-two
        // textures that is the padded size (1280 by 768 loads as 2048 by 1024), so a
        // picture placed by its size, centred say, lands off by the padding there.
        const TemporaryTexture temporary(texture);
        // The format is fixed whatever the caller asked for, because the copy moves 4 bytes per
        // pixel. It also becomes the grid's recorded format, which Restore passes on later.
        return CreateFromTexture(texture, newUsage, D3DFMT_A8R8G8B8, newPool);
    }

    const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(Device(), bytes, static_cast<UINT>(length), D3DX_DEFAULT,
                                                               D3DX_DEFAULT, 1, newUsage, newFormat, newPool, D3DX_DEFAULT,
                                                               D3DX_DEFAULT, 0, &info, nullptr, &texture);
    if (result < 0) {
        if (IsUnreadableFile(result, "D3DXCreateTextureFromFileInMemoryEx()"))
            return false;
        PrintFailure(fromFileHeading, "D3DXCreateTextureFromFileInMemoryEx()", CreationErrorName(result), result);
        ThrowDirectXError(421);
    }
    auto* sliceTexture = new TextureSliceDX;
    sliceTexture->SetD3DPointer(texture);
    // The picture's own size goes into width and height, the texture's into the totals. A 300 by
    // 200 picture on a 512 by 256 texture gives 300 and 200 here, then 512 and 256.
    width = static_cast<std::int32_t>(info.Width);
    height = static_cast<std::int32_t>(info.Height);
    totalTextureWidth = sliceTexture->GetWidth();
    totalTextureHeight = sliceTexture->GetHeight();
    *slices.Add() = TextureSlice{sliceTexture, 0, 0, width, height, totalTextureWidth, totalTextureHeight};
    return true;
}

// Does nothing for a grid without kept bytes. Usage and format go by value, so Start may overwrite
// the members during the call.
void TextureGridDX::Restore()
{
    if (pool == D3DPOOL_DEFAULT && fileBytes.count > 0)
        CreateFromFileInMemory(fileBytes.data, fileBytes.count, usage, format, D3DPOOL_DEFAULT);
}
