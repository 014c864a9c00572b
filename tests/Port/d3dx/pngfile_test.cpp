// PNG pixels: every colour type, depth and layout decodes to what stb's reader, the one
// the port used before, made of it; damage fails as it did there.
#include "Port/d3dx/imagefile.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBigEndian(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// That is why typeAt is noted after the length is written.
void PutChunk(Bytes& file, const char* type, const Bytes& data)
{
    PutBigEndian(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    PutBigEndian(file, static_cast<std::uint32_t>(crc32(0, file.data() + typeAt, static_cast<uInt>(file.size() - typeAt))));
}

// What transparency holds depends on the colour type: one 16-bit key for grey, three for RGB, and
// for a palette one alpha for each of its first entries, the rest being opaque.
struct PngCase {
    const char* name;
    int colourType; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int depth;
    bool interlaced;
    Bytes transparency; // the tRNS chunk, empty for none
};

// A palette picture stores one index a pixel, so it counts as one channel like grey.
int Channels(int colourType) { return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1; }

// Filtered (each row its own filter type, 0 to 4) samples of a width x height picture
// whose bytes vary with position: sub-pictures of the seven passes when interlaced.
Bytes FilteredRows(const PngCase& c, int width, int height)
{
    // A pass takes the pixels from x0, y0 on in steps of dx and dy. A picture without interlacing
    // is a single pass with steps of 1, so one loop serves both layouts.
    struct Pass {
        int x0, y0, dx, dy;
    };
    const std::vector<Pass> passes = c.interlaced
        ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
        : std::vector<Pass>{{0, 0, 1, 1}};
    const int bitsPerPixel = Channels(c.colourType) * c.depth;
    Bytes rows;
    // Counts on across the passes, so that small passes do not all start with filter 0.
    int filter = 0;
    for (const Pass& pass : passes) {
        // Rounds up: for a width of 13 the pass that starts at 4 with step 8 has (13 - 4 + 7) / 8
        // = 2 columns, 4 and 12.
        const int passWidth = (width - pass.x0 + pass.dx - 1) / pass.dx;
        const int passHeight = (height - pass.y0 + pass.dy - 1) / pass.dy;
        // A pass without pixels has no rows in the file, not even their filter bytes. At a width
        // of 1 the pass starting at column 4 gets (1 - 4 + 7) / 8 = 0.
        if (passWidth <= 0 || passHeight <= 0)
            continue;
        // Rows are filled up to whole bytes: 13 pixels of 1 bit take 2.
        const std::size_t rowBytes = (static_cast<std::size_t>(passWidth) * bitsPerPixel + 7) / 8;
        for (int y = 0; y < passHeight; ++y) {
            // No filter is applied here. The bytes are simply declared to be filtered, and undoing
            // that gives some picture, which is why the expected pixels come from stb and not from
            // this function.
            rows.push_back(static_cast<std::uint8_t>(filter++ % 5));
            for (std::size_t k = 0; k < rowBytes; ++k) {
                std::uint8_t value = static_cast<std::uint8_t>(37 * (pass.y0 + y * pass.dy) + 11 * k + 5 * pass.x0);
                if (c.colourType == 3)
                    value &= static_cast<std::uint8_t>(c.depth == 8 ? 0x07 : 0xFF); // within the palette
                rows.push_back(value);
            }
        }
    }
    return rows;
}

Bytes MakePng(const PngCase& c, int width, int height)
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {static_cast<std::uint8_t>(c.depth), static_cast<std::uint8_t>(c.colourType), 0, 0,
                                 static_cast<std::uint8_t>(c.interlaced ? 1 : 0)});
    PutChunk(file, "IHDR", header);
    // The palette has to come before both tRNS and IDAT, so the order of these chunks is fixed.
    if (c.colourType == 3) {
        Bytes palette;
        // One entry for each index the depth can express, so any index that results from undoing
        // the filters has a colour. The colour values wrap at 256: the red of entry 7 is 280 - 256
        // = 24.
        for (int i = 0; i < (1 << std::min(c.depth, 8)); ++i)
            palette.insert(palette.end(), {static_cast<std::uint8_t>(i * 40), static_cast<std::uint8_t>(255 - i * 3),
                                           static_cast<std::uint8_t>(i * 7)});
        PutChunk(file, "PLTE", palette);
    }
    if (!c.transparency.empty())
        PutChunk(file, "tRNS", c.transparency);
    const Bytes rows = FilteredRows(c, width, height);
    // compressBound gives the worst case for the buffer. compress2 then replaces packedSize by the
    // real size, and the resize keeps the unused rest out of the chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 6);
    packed.resize(packedSize);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
    return file;
}

// What stb made of the file, as A8R8G8B8; empty when it refused it.
std::vector<DWORD> StbPixels(const Bytes& file)
{
    int width = 0, height = 0, channels = 0;
    // Asks for four channels whatever the file has. The pointer frees the pixels on return; on
    // failure it is null, the loop does not run and the result is empty.
    const std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4), stbi_image_free);
    std::vector<DWORD> argb;
    for (int i = 0; rgba && i < width * height; ++i) {
        const stbi_uc* texel = rgba.get() + 4 * i;
        argb.push_back(static_cast<DWORD>(texel[3]) << 24 | static_cast<DWORD>(texel[0]) << 16 |
                       static_cast<DWORD>(texel[1]) << 8 | texel[2]);
    }
    return argb;
}

// Covers the colour types at several depths, with and without transparency and interlacing. The
// keys are big-endian 16-bit numbers also at a depth of 8: 0x00, 0x25 is the grey value 37.
const PngCase pngCases[] = {
    {"grey 1 bit", 0, 1, false, {}},
    {"grey 2 bits", 0, 2, false, {}},
    {"grey 4 bits", 0, 4, false, {}},
    {"grey 8 bits with a transparent key", 0, 8, false, {0x00, 0x25}},
    {"grey 16 bits", 0, 16, false, {}},
    {"RGB 8 bits", 2, 8, false, {}},
    {"RGB 8 bits with a transparent key", 2, 8, false, {0, 0x25, 0, 0x30, 0, 0x35}},
    {"RGB 16 bits", 2, 16, false, {}},
    {"palette 1 bit", 3, 1, false, {}},
    {"palette 4 bits with transparency", 3, 4, false, {0x00, 0x80, 0xFF, 0x10}},
    {"palette 8 bits", 3, 8, false, {}},
    {"grey and alpha 8 bits", 4, 8, false, {}},
    {"grey and alpha 16 bits", 4, 16, false, {}},
    {"RGBA 8 bits", 6, 8, false, {}},
    {"RGBA 16 bits", 6, 16, false, {}},
    {"RGBA 8 bits interlaced", 6, 8, true, {}},
    {"palette 2 bits interlaced", 3, 2, true, {}},
    {"grey 16 bits interlaced", 0, 16, true, {}},
};

TEST(DecodeImage, PngKindsGiveThePixelsStbGave)
{
    for (const PngCase& c : pngCases)
        for (const auto& [width, height] : {std::pair{1, 1}, {13, 7}, {40, 19}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width) + "x" + std::to_string(height));
            const Bytes file = MakePng(c, width, height);
            const std::vector<DWORD> expected = StbPixels(file);
            // Makes sure that stb did read the file, as otherwise there would be no picture to
            // compare with.
            ASSERT_EQ(expected.size(), static_cast<std::size_t>(width * height));
            port::d3dx::Picture picture;
            ASSERT_TRUE(port::d3dx::DecodeImage(file.data(), static_cast<UINT>(file.size()), &picture));
            EXPECT_EQ(picture.header.width, static_cast<UINT>(width));
            EXPECT_EQ(picture.header.height, static_cast<UINT>(height));
            EXPECT_EQ(picture.argb, expected);
        }
}

TEST(DecodeImage, DamagedPngsFailWhereStbFailed)
{
    const Bytes good = MakePng({"RGBA", 6, 8, false, {}}, 40, 19);
    // The IHDR chunk is 25 bytes: length 4, type 4, data 13, checksum 4. The compressed data
    // therefore starts at 41.
    const std::size_t idatData = 8 + 25 + 8; // signature, IHDR chunk, IDAT length and type
    struct Damage {
        const char* name;
        std::size_t at;
        std::uint8_t value;
    };
    // Places near the end count back over the 12 bytes of IEND, then the 4 of the IDAT checksum,
    // before which the zlib checksum ends. The header fields count from 8 + 8, where the IHDR data
    // starts after the signature, length and type.
    const Damage damages[] = {
        {"a wrong IDAT checksum (not verified)", good.size() - 12 - 1, 0x5A},
        {"a wrong zlib checksum (not verified)", good.size() - 12 - 4 - 1, 0x5A},
        {"a zlib header of another method", idatData, 0x79},
        {"an unknown filter type", idatData + 2, 0x07},
        {"an unknown colour type", 8 + 8 + 9, 5},
        {"a depth the colour type does not allow", 8 + 8 + 8, 3},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Bytes file = good;
        // XOR with a value other than zero changes the byte whatever it held. The depth, for
        // example, goes from 8 to 11.
        file[damage.at] ^= damage.value;
        const std::vector<DWORD> expected = StbPixels(file);
        port::d3dx::Picture picture;
        const bool decoded = port::d3dx::DecodeImage(file.data(), static_cast<UINT>(file.size()), &picture);
        // Which damage is fatal is not written down here: stb decides, and the decoder has to
        // agree in both directions.
        EXPECT_EQ(decoded, !expected.empty());
        if (decoded) {
            EXPECT_EQ(picture.argb, expected);
        }
    }
    // Cut anywhere: a picture only when stb made one, and then the same.
    for (std::size_t length = 8; length < good.size(); ++length) {
        // Starts with the bare signature of 8 bytes and ends one byte short of the whole file, so
        // the cuts fall in each chunk and between them.
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        const std::vector<DWORD> expected = StbPixels(cut);
        port::d3dx::Picture picture;
        const bool decoded = port::d3dx::DecodeImage(cut.data(), static_cast<UINT>(cut.size()), &picture);
        EXPECT_EQ(decoded, !expected.empty()) << length;
        if (decoded) {
            EXPECT_EQ(picture.argb, expected) << length;
        }
    }
}

} // namespace
