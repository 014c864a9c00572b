#include "Port/d3dx/pngfile.h"

#include <spng.h>

#include <cstddef>
#include <memory>

namespace port::d3dx {
namespace {

// Red, green, blue, alpha bytes into A8R8G8B8 words, in place.
void RgbaToArgb(DWORD* pixels, std::size_t count)
{
    auto* bytes = reinterpret_cast<const BYTE*>(pixels);
    for (std::size_t i = 0; i < count; ++i, bytes += 4)
        pixels[i] = static_cast<DWORD>(bytes[3]) << 24 | static_cast<DWORD>(bytes[0]) << 16 |
                    static_cast<DWORD>(bytes[1]) << 8 | bytes[2];
}

} // namespace

bool DecodePng(const BYTE* data, UINT length, const ImageHeader& header, Picture* picture)
{
    const std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32), spng_ctx_free);
    spng_ctx* png = context.get();
    spng_ihdr ihdr{};
    if (!png || spng_set_crc_action(png, SPNG_CRC_USE, SPNG_CRC_USE) != 0 || spng_set_png_buffer(png, data, length) != 0 ||
        spng_get_ihdr(png, &ihdr) != 0 || ihdr.width != header.width || ihdr.height != header.height)
        return false;
    const std::size_t width = header.width;
    picture->argb.resize(width * header.height);
    if (spng_decode_image(png, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0)
        return false;
    // Row by row into the picture, each turned while it is in the cache; the passes of an
    // interlaced picture fill rows several times, so it is turned at the end.
    const bool interlaced = ihdr.interlace_method != SPNG_INTERLACE_NONE;
    int result = 0;
    do {
        spng_row_info row{};
        result = spng_get_row_info(png, &row);
        if (result != 0)
            break;
        DWORD* pixels = picture->argb.data() + row.row_num * width;
        result = spng_decode_row(png, pixels, width * 4);
        if (!interlaced && (result == 0 || result == SPNG_EOI))
            RgbaToArgb(pixels, width);
    } while (result == 0);
    // Like the general reader, a picture whose file ends before its end chunk is damaged.
    if (result != SPNG_EOI || spng_decode_chunks(png) != 0)
        return false;
    if (interlaced)
        RgbaToArgb(picture->argb.data(), picture->argb.size());
    picture->header = header;
    return true;
}

} // namespace port::d3dx
