/*
 * Takes a picture from an encoded stream to a surface: a codec is chosen by extension, it writes
 * the decoded layout into a memory stream, and that layout is copied pixel by pixel into a new
 * surface. Merging alpha is a separate step on a finished surface and takes its source from the
 * resource loader. The surfaces returned are newly allocated and nothing here keeps them, so the
 * caller owns them.
 */
#include "Strevan/Resources/decodedsurface.h"

#include "Strevan/Common/filepath.h"
#include "Strevan/Resources/codecpool.h"
#include "Strevan/Resources/decodedimage.h"
#include "Strevan/Resources/icodec.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Resources/surface.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t WordAt(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

} // namespace

ICodec* FindCodecFor(const char* typeWord, const char* path)
{
    const FilePath file(path);
    return CodecPool::Instance()->Find(typeWord, file.extension.data);
}

MemoryStream MakeDecodeTarget(const char* path)
{
    return MemoryStream(FilePath(path), decodedStreamCapacity, 0, streamReadable | streamWritable);
}

Surface* SurfaceFromDecodedImage(const MemoryStream& decoded, const char* name)
{
    const std::int64_t size = decoded.GetSize();
    // The three header words are read straight from the buffer, so they must all be there.
    if (size < decodedImageHeaderSize)
        return nullptr;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(decoded.Bytes());
    const std::uint32_t width = WordAt(bytes);
    const std::uint32_t height = WordAt(bytes + 4);
    const std::uint32_t bytesPerPixel = WordAt(bytes + 8);
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
        return nullptr;

    auto* surface = new Surface(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                                PixelFormat::A8R8G8B8(), name);
    std::uint8_t* pixels = surface->Lock();
    // Cleared before the copy because the loop stops where the decoded pixels end, which may be
    // before the surface is full.
    if (surface->pixels.count > 0)
        std::memset(pixels, 0, static_cast<std::size_t>(surface->pixels.count));
    const std::uint8_t* source = bytes + decodedImageHeaderSize;
    // The division drops a partial pixel at the end: 30 bytes at 4 bytes per pixel give 7 pixels.
    const std::int64_t pixelsDecoded = (size - decodedImageHeaderSize) / bytesPerPixel;
    const std::int64_t pixelsWanted = std::int64_t{width} * height;
    const std::int64_t pixelsToFill = std::min(pixelsDecoded, pixelsWanted);
    for (std::int64_t i = 0; i < pixelsToFill; ++i, source += bytesPerPixel) {
        // Decoded rows are packed, while surface rows lie pitch bytes apart. With width 10, pixel
        // 23 goes to row 2, column 3, at 2 * pitch + 12.
        std::uint8_t* target = pixels + (i / width) * surface->pitch + (i % width) * 4;
        if (bytesPerPixel == 4) {
            std::memcpy(target, source, 4);
        } else {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            target[3] = 0xFF;
        }
    }
    surface->Unlock();
    return surface;
}

Surface* DecodeToSurface(ICodec& codec, IIOStream* stream, const char* name)
{
    MemoryStream decoded = MakeDecodeTarget(stream->GetName());
    // A codec that writes nothing leads to null, as the output is then shorter than the header.
    codec.Decode(stream, &decoded);
    return SurfaceFromDecodedImage(decoded, name);
}

void MergeAlphaImage(Surface& surface, const char* alphaName)
{
    if (!alphaName || !*alphaName)
        return;
    auto* alpha = dynamic_cast<ISurface*>(ResourceLoader::Instance()->Find(alphaName));
    // A registered resource that is not a surface also ends here, through the failed cast. The
    // sizes must match because the loops below use the bounds of surface for both pictures.
    if (!alpha || alpha->GetWidth() != surface.width || alpha->GetHeight() != surface.height)
        return;
    const std::uint8_t* source = alpha->Lock();
    std::uint8_t* pixels = surface.Lock();
    const std::int32_t sourcePitch = alpha->GetPitch();
    for (std::int32_t row = 0; row < surface.height; ++row) {
        // Each picture steps by its own pitch, since equal widths do not promise equal row
        // lengths.
        const std::uint8_t* blue = source + static_cast<std::ptrdiff_t>(row) * sourcePitch;
        std::uint8_t* target = pixels + static_cast<std::ptrdiff_t>(row) * surface.pitch;
        for (std::int32_t column = 0; column < surface.width; ++column, blue += 4, target += 4)
            target[3] = *blue;
    }
    surface.Unlock();
    alpha->Unlock();
}
