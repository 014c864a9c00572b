/*
 * Turns a DDS file in memory into rows of A8R8G8B8 pixels. ReadLayout checks the header and picks
 * one of two routes, which DecodeDds follows once it knows that enough bytes are present:
 * compressed files are decoded in blocks of 4 by 4 texels, the others are converted row by row
 * through their channel masks. ReadDdsHeader runs the same header checks but does not look at the
 * amount of pixel data.
 */
#include "Port/d3dx/dds.h"

#include "Port/d3d8/formats.h"
#include "Port/w32/picturebudget.h"

#include <array>
#include <cstring>

namespace port::d3dx {
namespace {

constexpr UINT kHeaderEnd = 128; // magic and header
constexpr DWORD kAlphaPixels = 0x1;
constexpr DWORD kFourCC = 0x4;
constexpr DWORD kRgb = 0x40;

DWORD Word(const BYTE* data, UINT offset)
{
    DWORD value = 0;
    std::memcpy(&value, data + offset, 4);
    return value;
}

struct DdsLayout {
    ImageHeader header;
    UINT blockBytes = 0;          // 8 or 16 for compressed files, else 0
    d3d8::FormatLayout masks{};   // uncompressed pixels
};

bool ReadLayout(const BYTE* data, UINT length, DdsLayout* layout)
{
    // The header's own size field, 124, follows the four magic bytes, which puts the pixels at
    // 128. The length test also makes the fixed offsets read below valid.
    if (!IsDds(data, length) || length < kHeaderEnd || Word(data, 4) != 124)
        return false;
    ImageHeader& header = layout->header;
    header.height = Word(data, 12);
    header.width = Word(data, 16);
    // Refusing zero or oversized pictures here comes before any caller computes sizes or allocates
    // from these numbers.
    if (header.width == 0 || header.height == 0 || !FitsPictureBudget(header.width, header.height))
        return false;
    const DWORD flags = Word(data, 80);
    const auto fourCC = static_cast<D3DFORMAT>(Word(data, 84));
    if (flags & kFourCC) {
        // Compressed files all count as having alpha, DXT1 too, since its blocks can contain
        // transparent texels.
        header.hasAlpha = true;
        header.format = fourCC;
        if (fourCC == D3DFMT_DXT1)
            layout->blockBytes = 8;
        else if (fourCC == D3DFMT_DXT2 || fourCC == D3DFMT_DXT3 || fourCC == D3DFMT_DXT4 || fourCC == D3DFMT_DXT5)
            layout->blockBytes = 16;
        // A block size still at zero means the code is not a DXT format handled here, and the file
        // is refused.
        return layout->blockBytes != 0;
    }
    const DWORD bits = Word(data, 88);
    if ((flags & kRgb) == 0 || (bits != 16 && bits != 24 && bits != 32))
        return false;
    header.hasAlpha = (flags & kAlphaPixels) != 0;
    header.format = header.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    // The file stores its masks as red, green, blue, alpha, but the layout takes alpha first. The
    // alpha mask is read only when the flag announces it.
    layout->masks = {D3DFMT_UNKNOWN, static_cast<int>(bits / 8), header.hasAlpha ? Word(data, 104) : 0,
                     Word(data, 92), Word(data, 96), Word(data, 100)};
    return true;
}

DWORD Expand565(unsigned colour)
{
    const DWORD r = colour >> 11 & 31, g = colour >> 5 & 63, b = colour & 31;
    // Repeating the top bits in the low ones spreads the values over the full range: a five-bit 31
    // becomes 248 + 7 = 255, and 16 becomes 128 + 4 = 132.
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Channel-wise (a × wa + b × wb) / (wa + wb) of two RGB colours.
DWORD Mix(DWORD a, DWORD b, DWORD wa, DWORD wb)
{
    // The top byte stays zero, so callers add alpha themselves. Division truncates: 255 and 0
    // weighted 2 to 1 give 510 / 3 = 170.
    DWORD result = 0;
    for (int shift = 0; shift < 24; shift += 8)
        result |= (((a >> shift & 0xFF) * wa + (b >> shift & 0xFF) * wb) / (wa + wb)) << shift;
    return result;
}

// The 16 texels of a colour block, alpha 255 (DXT1's transparent entry has 0).
std::array<DWORD, 16> DecodeColourBlock(const BYTE* block, bool allowTransparent)
{
    const unsigned c0 = block[0] | block[1] << 8;
    const unsigned c1 = block[2] | block[3] << 8;
    DWORD palette[4] = {Expand565(c0) | 0xFF000000, Expand565(c1) | 0xFF000000, 0, 0};
    // In DXT1 the order of the two endpoints selects the mode: first one larger gives four opaque
    // colours, otherwise three and a transparent entry. Colour blocks of the other formats use
    // four colours whatever the order.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = Mix(palette[0], palette[1], 2, 1) | 0xFF000000;
        palette[3] = Mix(palette[0], palette[1], 1, 2) | 0xFF000000;
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1) | 0xFF000000;
        palette[3] = 0;
    }
    const DWORD indices = Word(block, 4);
    std::array<DWORD, 16> texels{};
    for (int i = 0; i < 16; ++i)
        texels[static_cast<std::size_t>(i)] = palette[indices >> (2 * i) & 3];
    return texels;
}

std::array<DWORD, 16> DecodeExplicitAlpha(const BYTE* block)
{
    std::array<DWORD, 16> alphas{};
    // Each byte holds two texels, low half first. Multiplying by 17 maps 0 to 15 onto 0 to 255, so
    // 8 becomes 136.
    for (int i = 0; i < 16; ++i)
        alphas[static_cast<std::size_t>(i)] = (block[i / 2] >> (4 * (i % 2)) & 0xF) * 17;
    return alphas;
}

std::array<DWORD, 16> DecodeInterpolatedAlpha(const BYTE* block)
{
    const DWORD a0 = block[0], a1 = block[1];
    DWORD palette[8] = {a0, a1};
    // The endpoint order picks the palette here as well: six blends between the ends, or four
    // blends plus fixed 0 and 255. With 255 and 0 the first blend is 6 × 255 / 7 = 218; with 0 and
    // 255 it is 255 / 5 = 51.
    if (a0 > a1) {
        for (DWORD i = 1; i < 7; ++i)
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (DWORD i = 1; i < 5; ++i)
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    // The three-bit indices run across byte borders, texel 2 using bits 6 to 8, so all six bytes
    // are joined before any is extracted.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    std::array<DWORD, 16> alphas{};
    for (int i = 0; i < 16; ++i)
        alphas[static_cast<std::size_t>(i)] = palette[bits >> (3 * i) & 7];
    return alphas;
}

void DecodeBlocks(const BYTE* data, const DdsLayout& layout, Picture* picture)
{
    const UINT width = layout.header.width, height = layout.header.height;
    const UINT blocksWide = (width + 3) / 4;
    const bool dxt1 = layout.blockBytes == 8;
    const bool explicitAlpha = layout.header.format == D3DFMT_DXT2 || layout.header.format == D3DFMT_DXT3;
    for (UINT by = 0; by < (height + 3) / 4; ++by)
        for (UINT bx = 0; bx < blocksWide; ++bx) {
            const BYTE* block = data + (static_cast<std::size_t>(by) * blocksWide + bx) * layout.blockBytes;
            // Blocks of 16 bytes begin with eight bytes of alpha, and the colour part follows.
            std::array<DWORD, 16> texels = DecodeColourBlock(dxt1 ? block : block + 8, dxt1);
            if (!dxt1) {
                const auto alphas = explicitAlpha ? DecodeExplicitAlpha(block) : DecodeInterpolatedAlpha(block);
                for (std::size_t i = 0; i < 16; ++i)
                    texels[i] = (texels[i] & 0xFFFFFF) | alphas[i] << 24;
            }
            for (UINT i = 0; i < 16; ++i) {
                const UINT x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Blocks on the right and bottom edges may reach past the picture. At width 5 the
                // second block supplies only column 4, and its other texels are dropped.
                if (x < width && y < height)
                    picture->argb[static_cast<std::size_t>(y) * width + x] = texels[i];
            }
        }
}

} // namespace

bool IsDds(const BYTE* data, UINT length)
{
    return length >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

bool ReadDdsHeader(const BYTE* data, UINT length, ImageHeader* header)
{
    DdsLayout layout;
    if (!ReadLayout(data, length, &layout))
        return false;
    *header = layout.header;
    return true;
}

bool DecodeDds(const BYTE* data, UINT length, Picture* picture)
{
    DdsLayout layout;
    if (!ReadLayout(data, length, &layout))
        return false;
    const std::size_t width = layout.header.width, height = layout.header.height;
    const std::size_t rowBytes = width * static_cast<std::size_t>(layout.masks.bytesPerPixel);
    // Partial blocks are stored whole, so a 5 by 5 DXT1 picture needs 2 × 2 × 8 = 32 bytes.
    const std::size_t needed = layout.blockBytes ? ((width + 3) / 4) * ((height + 3) / 4) * layout.blockBytes
                                                 : rowBytes * height;
    // The subtraction cannot wrap, because ReadLayout has refused files shorter than the header.
    // Extra bytes after the top level are accepted.
    if (length - kHeaderEnd < needed)
        return false;
    picture->header = layout.header;
    // DecodeBlocks and the row loop write by position, so the pixels must have their full size
    // first.
    picture->argb.assign(width * height, 0);
    const BYTE* pixels = data + kHeaderEnd;
    if (layout.blockBytes) {
        DecodeBlocks(pixels, layout, picture);
        return true;
    }
    for (std::size_t row = 0; row < height; ++row)
        d3d8::ReadRowAsArgb(layout.masks, pixels + row * rowBytes, picture->argb.data() + row * width,
                            static_cast<int>(width));
    return true;
}

} // namespace port::d3dx
