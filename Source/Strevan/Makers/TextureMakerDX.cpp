/*
 * Makes a texture grid by one of two routes: D3DX straight from the file's bytes, or a decoded
 * surface turned into a grid. Make tries the first only without an alpha image, and falls back to
 * the second when it fails. The caller owns the grid returned.
 */
#include "Strevan/Makers/TextureMakerDX.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/DirectX/TextureGridDX.h"
#include "Strevan/Resources/decodedsurface.h"
#include "Strevan/Resources/icodec.h"
#include "Strevan/Resources/resourcescriptentry.h"
#include "Strevan/Resources/surface.h"

#include <memory>

void TextureMakerDX::GetPixelFormat(PixelFormat& format) { format = PixelFormat::A8R8G8B8(); }

TextureGrid* TextureMakerDX::CreateFromMemory(const char* name, const std::uint8_t* bytes, std::int32_t size)
{
    // Holds the grid until creation succeeds, so a failed one is deleted on return.
    auto grid = std::make_unique<TextureGridDX>(name);
    if (!grid->CreateFromFileInMemory(bytes, size, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED))
        return nullptr;
    return grid.release();
}

TextureGrid* TextureMakerDX::CreateFromSurface(const char* name, Surface* surface)
{
    auto grid = std::make_unique<TextureGridDX>(name);
    if (!grid->CreateFromSurface(surface, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED))
        return nullptr;
    return grid.release();
}

IResource* TextureMakerDX::Make(XmlNode* element, IIOStream* stream)
{
    if (!element || !stream)
        return nullptr;
    NarrowString name, path, alpha;
    NarrowAttribute(*element, u"name", name);
    NarrowAttribute(*element, u"path", path);
    NarrowAttribute(*element, u"alpha", alpha);

    // An alpha image has to be merged into the pixels before the texture is made, so such an entry
    // goes straight to the codec.
    if (alpha.count == 0) {
        MemPodPool<std::uint8_t> file;
        if (ReadWholeStream(stream, file))
            if (TextureGrid* grid = CreateFromMemory(name.data, file.data, file.count))
                return grid;
        DebugPrint("Texture creation: problem creating texture from file in memory\n");
    }
    // With no codec for the path there is no second route, and the result is null.
    ICodec* codec = FindCodecFor("Image", path.data);
    if (!codec)
        return nullptr;
    const std::unique_ptr<Surface> surface(DecodeToSurface(*codec, stream, name.data));
    if (!surface)
        return nullptr;
    MergeAlphaImage(*surface, alpha.data);
    return CreateFromSurface(name.data, surface.get());
}
