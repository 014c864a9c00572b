/*
 * Builds a mask either from serialised data, when a codec matches the path, or from a picture's
 * pixels. Make picks the route, and a found codec is final: D3DX is not tried after it. The caller
 * owns the returned mask.
 */
#include "Strevan/Makers/MaskMakerDX.h"

#include "Strevan/Makers/SurfaceMakerDX.h"
#include "Strevan/Resources/decodedsurface.h"
#include "Strevan/Resources/icodec.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourcescriptentry.h"
#include "Strevan/Resources/surface.h"

bool MaskMakerDX::LoadFromMemory(const std::uint8_t* bytes, std::int32_t size, ISurface* surface)
{
    return LoadSurfaceThroughD3DX(bytes, size, surface);
}

IResource* MaskMakerDX::Make(XmlNode* element, IIOStream* stream)
{
    if (!element || !stream || stream->GetSize() < 1)
        return nullptr;
    NarrowString name, path;
    NarrowAttribute(*element, u"name", name);
    NarrowAttribute(*element, u"path", path);

    if (ICodec* codec = FindCodecFor("Mask", path.data)) {
        MemoryStream decoded = MakeDecodeTarget(path.data);
        codec->Decode(stream, &decoded);
        // Decoding leaves the position after the written bytes, and Load has to read from the
        // start.
        decoded.Seek(0, seekFromStart);
        auto* mask = new MaskResource(name.data);
        mask->Load(&decoded);
        return mask;
    }
    MemPodPool<std::uint8_t> file;
    if (!ReadWholeStream(stream, file))
        return nullptr;
    Surface picture(2, 2, PixelFormat::A8R8G8B8(), name.data);
    if (!LoadFromMemory(file.data, file.count, &picture))
        return nullptr;
    auto* mask = new MaskResource(name.data);
    // The mask covers the surface as loaded, padding included: a 100 by 60 picture gives 128 by
    // 64.
    mask->Build(&picture, 0, 0, picture.width, picture.height);
    return mask;
}
