/*
 * Turns an image file into a surface, through a codec when one matches the path and through a D3DX
 * scratch texture otherwise. Both routes meet in Make, which merges the alpha image last and hands
 * the surface to the caller. The mask maker shares the D3DX route through LoadSurfaceThroughD3DX.
 */
#include "Strevan/Makers/SurfaceMakerDX.h"

#include "Port/d3dx/d3dx8.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Resources/decodedsurface.h"
#include "Strevan/Resources/icodec.h"
#include "Strevan/Resources/resourcescriptentry.h"
#include "Strevan/Resources/surface.h"

#include <cstring>
#include <memory>

namespace {

// Null while there is no current canvas; the caller passes that on to D3DX as it is.
IDirect3DDevice8* CanvasDevice()
{
    const CanvasDX* canvas = CanvasDX::Current();
    return canvas ? canvas->GetDevice() : nullptr;
}

void PrintSourceLockFailure(HRESULT result)
{
    DebugPrint("CreateFromSurface failed. Reason:\n");
    if (result == D3DERR_INVALIDCALL)
        DebugPrint("pSrcTexture->LockRect() > returned D3DERR_INVALIDCALL\n");
    else
        DebugPrint("pSrcTexture->LockRect() > returned an unknown error (0x%x)\n", static_cast<unsigned>(result));
}

} // namespace

bool LoadSurfaceThroughD3DX(const std::uint8_t* bytes, std::int32_t size, ISurface* surface)
{
    IDirect3DTexture8* scratch = nullptr;
    // One mip level and no filtering keep the picture's pixels unscaled, and a scratch texture can
    // be locked whatever formats the device supports.
    if (D3DXCreateTextureFromFileInMemoryEx(CanvasDevice(), bytes, static_cast<UINT>(size), D3DX_DEFAULT,
                                            D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, D3DX_FILTER_NONE,
                                            D3DX_FILTER_NONE, 0, nullptr, nullptr, &scratch) < 0)
        return false;
    // The size comes from the texture, since rounding can make it larger than the file's picture.
    D3DSURFACE_DESC description{};
    scratch->GetLevelDesc(0, &description);
    const auto width = static_cast<std::int32_t>(description.Width);
    const auto height = static_cast<std::int32_t>(description.Height);
    surface->SetSize(width, height);
    std::uint8_t* target = surface->Lock();
    D3DLOCKED_RECT locked{};
    const HRESULT result = scratch->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    if (result >= 0) {
        const auto* source = static_cast<const std::uint8_t*>(locked.pBits);
        // Row by row, because the two pitches can differ: 128 pixels are 512 bytes, whatever
        // padding follows them.
        for (std::int32_t row = 0; row < height; ++row)
            std::memcpy(target + static_cast<std::ptrdiff_t>(row) * surface->GetPitch(),
                        source + static_cast<std::ptrdiff_t>(row) * locked.Pitch, static_cast<std::size_t>(width) * 4);
        scratch->UnlockRect(0);
    } else {
        PrintSourceLockFailure(result);
    }
    // Reached after a failed source lock too, so the scratch texture is still released; the
    // surface then keeps its new size though the result is false.
    surface->Unlock();
    scratch->Release();
    return result >= 0;
}

bool SurfaceMakerDX::LoadFromMemory(const std::uint8_t* bytes, std::int32_t size, ISurface* surface)
{
    return LoadSurfaceThroughD3DX(bytes, size, surface);
}

IResource* SurfaceMakerDX::Make(XmlNode* element, IIOStream* stream)
{
    if (!element || !stream)
        return nullptr;
    NarrowString name, path, alpha;
    NarrowAttribute(*element, u"name", name);
    NarrowAttribute(*element, u"path", path);
    NarrowAttribute(*element, u"alpha", alpha);

    std::unique_ptr<Surface> surface;
    if (ICodec* codec = FindCodecFor("Image", path.data)) {
        surface.reset(DecodeToSurface(*codec, stream, name.data));
    } else {
        MemPodPool<std::uint8_t> file;
        if (!ReadWholeStream(stream, file))
            return nullptr;
        surface = std::make_unique<Surface>(2, 2, PixelFormat::A8R8G8B8(), name.data);
        if (!LoadFromMemory(file.data, file.count, surface.get()))
            return nullptr;
    }
    // Null here means a codec was found but gave no surface; D3DX is not tried as a second way.
    if (!surface)
        return nullptr;
    MergeAlphaImage(*surface, alpha.data);
    return surface.release();
}
