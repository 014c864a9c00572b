/*
 * Builds TGA and GIF files byte by byte in memory. For a GIF, the image's indices are put in
 * interlaced order when asked, turned into LZW codes by Encode, packed into bytes by BitWriter,
 * and cut into sub-blocks by MakeGif. EncodeLzw and LzwStatisticsOf both run Encode and differ
 * only in which result they keep. Sizes and flags go out as the fixture gives them, without being
 * checked against the pixel data.
 */
#include "support/image/imagefixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace {

// Low byte first, as both formats store their 16-bit fields; higher bits of the value are dropped.
void PutWord(Bytes& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// GIF's size field of a colour table: 2^(field + 1) entries.
std::uint8_t TableSizeField(const Bytes& table)
{
    // Rounds up to the next power of two: 4 entries give 1, 256 give 7, and 2 or fewer give 0.
    const std::size_t entries = table.size() / 3;
    std::uint8_t field = 0;
    while ((std::size_t{2} << field) < entries)
        ++field;
    return field;
}

// Image rows in the order an interlaced GIF stores them.
Bytes InterlacedOrder(const GifImageFixture& image)
{
    // Four passes, each with its own first row and step: 8 rows come out as 0, 4, 2, 6, 1, 3, 5,
    // 7. The indices must hold width x height bytes, since rows are copied by position.
    Bytes ordered;
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < image.height; y += steps[pass])
            ordered.insert(ordered.end(), image.indices.begin() + y * image.width,
                           image.indices.begin() + (y + 1) * image.width);
    return ordered;
}

// Packs codes of varying width into bytes, least significant bit first. Between calls fewer than 8
// bits wait in pending_, so a 12-bit code always fits its 32 bits. Flush must follow the last
// code, or its remaining bits are lost.
class BitWriter {
public:
    Bytes bytes;

    void Put(int code, int width)
    {
        pending_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes.push_back(static_cast<std::uint8_t>(pending_ & 0xFF));
            pending_ >>= 8;
            count_ -= 8;
        }
    }

    void Flush()
    {
        // The unused high bits of the last byte stay zero.
        if (count_ > 0)
            bytes.push_back(static_cast<std::uint8_t>(pending_ & 0xFF));
        pending_ = 0;
        count_ = 0;
    }

private:
    std::uint32_t pending_ = 0;
    int count_ = 0;
};

// Greedy LZW: the longest known run is extended pixel by pixel, and its code is written once the
// next pixel makes an unknown run. With a minimum code size of 2, the pixels 1, 1, 1 become the
// codes 4 (clear), 1, 6 (the new run 1, 1) and 5 (end). Each index must be below the clear code,
// or it would read as a control code. No pixels give just the clear and end codes.
Bytes Encode(const Bytes& indices, int minimumCodeSize, int clearEvery, LzwStatistics* statistics)
{
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    // Keyed by a run's code shifted up 8 bits plus the pixel that follows; codes stay below 4096,
    // so no two runs share a key.
    std::unordered_map<std::uint32_t, int> table;
    int nextCode = 0;
    int width = 0;
    auto reset = [&] {
        table.clear();
        nextCode = clearCode + 2;
        width = minimumCodeSize + 1;
    };
    // The decoder widens its codes one entry ahead of an encoder that adds none.
    auto controlWidth = [&] { return nextCode == (1 << width) && width < 12 ? width + 1 : width; };
    BitWriter writer;
    reset();
    writer.Put(clearCode, width);
    statistics->widestCode = width;
    if (!indices.empty()) {
        int current = indices[0];
        int codesSinceClear = 0;
        for (std::size_t i = 1; i < indices.size(); ++i) {
            const std::uint32_t key = static_cast<std::uint32_t>(current) << 8 | indices[i];
            if (const auto found = table.find(key); found != table.end()) {
                current = found->second;
                continue;
            }
            writer.Put(current, width);
            ++codesSinceClear;
            // At 4096 all 12-bit codes are taken, so the table starts afresh instead of growing.
            // The pixel that broke the run is not lost: it begins the next run below.
            if ((clearEvery > 0 && codesSinceClear >= clearEvery) || nextCode == 4096) {
                // The clear code still belongs to the old table, so its width is taken before the
                // reset. With nextCode at 512 and 9-bit codes, it goes out in 10 bits.
                writer.Put(clearCode, controlWidth());
                statistics->widestCode = std::max(statistics->widestCode, controlWidth());
                ++statistics->laterClears;
                reset();
                codesSinceClear = 0;
            } else {
                table[key] = nextCode++;
                // Widens only once the entry just added needs it: adding 512 takes 9-bit codes to
                // 10. Widening at 511 would put the encoder one code ahead of the decoder.
                if (nextCode > (1 << width) && width < 12)
                    ++width;
                statistics->widestCode = std::max(statistics->widestCode, width);
            }
            current = indices[i];
        }
        writer.Put(current, width);
    }
    writer.Put(endCode, controlWidth());
    writer.Flush();
    return writer.bytes;
}

} // namespace

Bytes MakeTga(const TgaFixture& fixture)
{
    Bytes out;
    // The ID length has one byte, so an ID over 255 bytes would be miscounted. The header written
    // from here to the descriptor is 18 bytes long.
    out.push_back(static_cast<std::uint8_t>(fixture.id.size()));
    out.push_back(fixture.colourMapEntries > 0 ? 1 : 0);
    out.push_back(fixture.imageType);
    PutWord(out, 0);
    PutWord(out, fixture.colourMapEntries);
    out.push_back(fixture.colourMapEntries > 0 ? 24 : 0);
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, fixture.width);
    PutWord(out, fixture.height);
    out.push_back(fixture.pixelDepth);
    out.push_back(fixture.descriptor);
    out.insert(out.end(), fixture.id.begin(), fixture.id.end());
    out.insert(out.end(), static_cast<std::size_t>(fixture.colourMapEntries) * 3, 0);
    out.insert(out.end(), fixture.pixels.begin(), fixture.pixels.end());
    return out;
}

Bytes EncodeLzw(const Bytes& indices, int minimumCodeSize, int clearEvery)
{
    LzwStatistics statistics;
    return Encode(indices, minimumCodeSize, clearEvery, &statistics);
}

LzwStatistics LzwStatisticsOf(const Bytes& indices, int minimumCodeSize, int clearEvery)
{
    LzwStatistics statistics;
    Encode(indices, minimumCodeSize, clearEvery, &statistics);
    return statistics;
}

GifFixture GifScreen(int width, int height, Bytes globalTable)
{
    GifFixture fixture;
    fixture.screenWidth = width;
    fixture.screenHeight = height;
    fixture.globalTable = std::move(globalTable);
    return fixture;
}

Bytes MakeGif(const GifFixture& fixture)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(out, fixture.screenWidth);
    PutWord(out, fixture.screenHeight);
    // The high bit announces a global table and the low three bits give its size: 256 entries make
    // 0x87.
    out.push_back(fixture.globalTable.empty() ? 0 : static_cast<std::uint8_t>(0x80 | TableSizeField(fixture.globalTable)));
    out.push_back(0); // background index
    out.push_back(0); // aspect ratio
    out.insert(out.end(), fixture.globalTable.begin(), fixture.globalTable.end());
    if (fixture.comment) {
        // The 7 is the length of the text, and the closing 0 ends the block's data.
        const Bytes comment = {0x21, 0xFE, 7, 'f', 'i', 'x', 't', 'u', 'r', 'e', 0};
        out.insert(out.end(), comment.begin(), comment.end());
    }
    if (fixture.graphicControl) {
        const Bytes control = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
        out.insert(out.end(), control.begin(), control.end());
    }
    if (const auto& image = fixture.image) {
        out.push_back(0x2C);
        PutWord(out, image->left);
        PutWord(out, image->top);
        PutWord(out, image->width);
        PutWord(out, image->height);
        std::uint8_t flags = image->interlaced ? 0x40 : 0;
        if (!image->localTable.empty())
            flags |= 0x80 | TableSizeField(image->localTable);
        out.push_back(flags);
        out.insert(out.end(), image->localTable.begin(), image->localTable.end());
        out.push_back(static_cast<std::uint8_t>(image->minimumCodeSize));
        // Only the order of the rows changes for interlacing; the flag set above tells the decoder
        // to put them back.
        const Bytes codes =
            EncodeLzw(image->interlaced ? InterlacedOrder(*image) : image->indices, image->minimumCodeSize, image->clearEvery);
        // A sub-block's length is a single byte, so 600 bytes of codes go out as 255, 255 and 90.
        // The zero length after the loop ends the data.
        for (std::size_t at = 0; at < codes.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, codes.size() - at);
            out.push_back(static_cast<std::uint8_t>(length));
            out.insert(out.end(), codes.begin() + at, codes.begin() + at + length);
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

Bytes NoiseBytes(std::size_t count, std::uint32_t seed, int modulo)
{
    Bytes out(count);
    std::uint32_t state = seed;
    for (std::uint8_t& byte : out) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte of the state, as the low bits of such a generator repeat after short
        // periods. The modulo must not be 0; 4 gives values from 0 to 3, fit for a four-colour
        // picture's indices.
        byte = static_cast<std::uint8_t>((state >> 24) % static_cast<std::uint32_t>(modulo));
    }
    return out;
}
