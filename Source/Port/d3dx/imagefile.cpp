#include "Port/d3dx/imagefile.h"

#include "Port/d3dx/dds.h"
#include "Port/w32/picturebudget.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

namespace port::d3dx {
namespace {

bool StartsWith(const BYTE* data, UINT length, const char* magic, UINT magicLength)
{
    return length >= magicLength && std::memcmp(data, magic, magicLength) == 0;
}

// TGA has no magic: its header must read as an uncompressed or run-length picture.
bool LooksLikeTga(const BYTE* data, UINT length)
{
    if (length < 18)
        return false;
    const BYTE mapType = data[1], imageType = data[2], bits = data[16];
    const bool mapped = imageType == 1 || imageType == 9;
    const bool knownType = mapped || imageType == 2 || imageType == 3 || imageType == 10 || imageType == 11;
    const bool knownBits = bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
    return knownType && knownBits && (mapType == 0 || (mapType == 1 && mapped));
}

// The kinds stb_image reads for us; GIF and the rest are refused.
bool IsStbKind(const BYTE* data, UINT length)
{
    return length <= INT_MAX && (StartsWith(data, length, "\x89PNG\r\n\x1a\n", 8) ||
                                 StartsWith(data, length, "\xFF\xD8\xFF", 3) || StartsWith(data, length, "BM", 2) ||
                                 LooksLikeTga(data, length));
}

std::uint64_t WordAt(const BYTE* data, UINT offset) { return data[offset] | data[offset + 1] << 8; }

std::uint64_t DwordAt(const BYTE* data, UINT offset) { return WordAt(data, offset) | WordAt(data, offset + 2) << 16; }

// The least bytes a TGA of this size takes: its pixels as they stand, or, run-length
// coded, one packet of at most 128 pixels for every 128.
std::uint64_t LeastTgaBytes(const BYTE* data, std::uint64_t pixels)
{
    const std::uint64_t pixelBytes = (data[16] + 7u) / 8;
    std::uint64_t least = 18 + std::uint64_t{data[0]};
    if (data[1] != 0)
        least += WordAt(data, 5) * ((data[7] + 7u) / 8);
    const bool runLength = data[2] >= 9;
    return least + (runLength ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes);
}

// The least bytes an uncompressed BMP of this size takes: the pixel rows, padded to four
// bytes each, behind the headers or the stored offset, whichever lies further.
std::uint64_t LeastBmpBytes(const BYTE* data, UINT length, std::uint64_t width, std::uint64_t height)
{
    constexpr DWORD bitfields = 3, alphaBitfields = 6;
    if (length < 30)
        return 0;
    const std::uint64_t infoSize = DwordAt(data, 14);
    const bool core = infoSize == 12;
    const std::uint64_t bits = WordAt(data, core ? 24 : 28);
    const std::uint64_t compression = core || length < 34 ? 0 : DwordAt(data, 30);
    if (compression != 0 && compression != bitfields && compression != alphaBitfields)
        return 0; // run-length pictures are refused by the decoder
    const std::uint64_t rowBytes = (width * bits + 31) / 32 * 4;
    return std::max(DwordAt(data, 10), 14 + infoSize) + rowBytes * height;
}

// Every chunk of a PNG, up to its end chunk, lies inside the file: the decoder makes
// room for a chunk's stated length before it reads it.
bool PngChunksFit(const BYTE* data, UINT length)
{
    constexpr std::uint64_t chunkFrame = 12; // length, type, checksum
    std::uint64_t at = 8;
    while (at + chunkFrame <= length) {
        const std::uint64_t size = std::uint64_t{data[at]} << 24 | std::uint64_t{data[at + 1]} << 16 |
                                   std::uint64_t{data[at + 2]} << 8 | data[at + 3];
        if (size > length - at - chunkFrame)
            return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += chunkFrame + size;
    }
    return true; // cut short between chunks: the decoder finds out
}

// Uncompressed pixels must all be in the file; compressed ones can only be capped.
bool HoldsPixels(const BYTE* data, UINT length, std::uint64_t width, std::uint64_t height)
{
    if (StartsWith(data, length, "\x89PNG\r\n\x1a\n", 8))
        return PngChunksFit(data, length);
    if (StartsWith(data, length, "BM", 2))
        return LeastBmpBytes(data, length, width, height) <= length;
    if (LooksLikeTga(data, length))
        return LeastTgaBytes(data, width * height) <= length;
    return true;
}

bool ReadStbHeader(const BYTE* data, UINT length, ImageHeader* header)
{
    int width = 0, height = 0, channels = 0;
    if (!IsStbKind(data, length) ||
        !stbi_info_from_memory(data, static_cast<int>(length), &width, &height, &channels) || width <= 0 ||
        height <= 0 || !FitsPictureBudget(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)) ||
        !HoldsPixels(data, length, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        return false;
    header->width = static_cast<UINT>(width);
    header->height = static_cast<UINT>(height);
    header->hasAlpha = channels == 2 || channels == 4;
    header->format = header->hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    return true;
}

} // namespace

bool ReadImageHeader(const BYTE* data, UINT length, ImageHeader* header)
{
    if (!data)
        return false;
    return IsDds(data, length) ? ReadDdsHeader(data, length, header) : ReadStbHeader(data, length, header);
}

bool DecodeImage(const BYTE* data, UINT length, Picture* picture)
{
    if (!data)
        return false;
    if (IsDds(data, length))
        return DecodeDds(data, length, picture);
    ImageHeader header;
    if (!ReadStbHeader(data, length, &header))
        return false;
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(data, static_cast<int>(length), &width, &height, &channels, 4), stbi_image_free);
    if (!rgba || static_cast<UINT>(width) != header.width || static_cast<UINT>(height) != header.height)
        return false;
    picture->header = header;
    picture->argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const stbi_uc* texel = rgba.get();
    for (DWORD& pixel : picture->argb) {
        pixel = static_cast<DWORD>(texel[3]) << 24 | static_cast<DWORD>(texel[0]) << 16 |
                static_cast<DWORD>(texel[1]) << 8 | texel[2];
        texel += 4;
    }
    return true;
}

} // namespace port::d3dx
