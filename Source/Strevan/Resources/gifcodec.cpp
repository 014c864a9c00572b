#include "Strevan/Resources/gifcodec.h"

#include "Port/w32/picturebudget.h"
#include "Strevan/Resources/decodedimage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "pixels are kept as little-endian words");

namespace {

constexpr std::uint8_t extensionIntroducer = 0x21;
constexpr std::uint8_t graphicControlLabel = 0xF9;
constexpr std::uint8_t imageSeparator = 0x2C;
constexpr std::uint8_t trailer = 0x3B;
constexpr std::size_t screenDescriptorEnd = 13;
constexpr int maxCodeBits = 12;
constexpr int tableSize = 1 << maxCodeBits;
constexpr int stackSize = 4096;
constexpr std::size_t spareCodeBytes = 3; // codes are fetched four bytes at a time

// Reads a byte buffer; the caller asks Has before every read, so no read passes the end.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size, std::size_t position)
        : data_(data), size_(size), position_(position < size ? position : size)
    {
    }

    bool Has(std::size_t n) const { return size_ - position_ >= n; }
    std::size_t Left() const { return size_ - position_; }
    std::uint8_t Byte() { return data_[position_++]; }
    std::uint16_t Word()
    {
        const std::uint16_t value = static_cast<std::uint16_t>(data_[position_] | data_[position_ + 1] << 8);
        position_ += 2;
        return value;
    }
    const std::uint8_t* Here() const { return data_ + position_; }
    void Skip(std::size_t n) { position_ += n; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_;
};

// Palette entries as the words of opaque output pixels (blue, green, red, alpha in memory).
using Palette = std::array<std::uint32_t, 256>;

std::uint32_t OpaquePixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return 0xFF000000u | static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
}

Palette GreyPalette()
{
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette[i] = OpaquePixel(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i));
    return palette;
}

// 2^(size + 1) RGB triples, as many as the buffer holds; an index beyond them reads
// as opaque black.
Palette ReadColourTable(ByteReader& reader, int sizeBits)
{
    Palette palette;
    palette.fill(OpaquePixel(0, 0, 0));
    const int entries = 1 << ((sizeBits & 7) + 1);
    for (int i = 0; i < entries; ++i) {
        if (!reader.Has(3)) {
            reader.Skip(reader.Left()); // a cut table ends the data
            break;
        }
        const std::uint8_t red = reader.Byte();
        const std::uint8_t green = reader.Byte();
        const std::uint8_t blue = reader.Byte();
        palette[i] = OpaquePixel(red, green, blue);
    }
    return palette;
}

// Moves past the blocks before the first image descriptor. False at a trailer or when
// the data ends first.
bool FindImage(ByteReader& reader)
{
    while (reader.Has(1)) {
        const std::uint8_t introducer = reader.Byte();
        if (introducer == imageSeparator)
            return true;
        if (introducer == trailer)
            return false;
        if (introducer != extensionIntroducer || !reader.Has(1))
            continue;
        if (reader.Byte() == graphicControlLabel) {
            if (!reader.Has(6))
                return false;
            reader.Skip(6); // eight bytes from the introducer
            continue;
        }
        for (;;) {
            if (!reader.Has(1))
                return false;
            const std::uint8_t length = reader.Byte();
            if (length == 0)
                break;
            if (!reader.Has(length))
                return false;
            reader.Skip(length);
        }
    }
    return false;
}

// The data sub-blocks joined, as much of them as the buffer holds, with zeros behind.
void JoinSubBlocks(ByteReader& reader, MemPodPool<std::uint8_t>& joined)
{
    joined.Reserve(static_cast<std::int32_t>(reader.Left() + spareCodeBytes));
    joined.count = 0;
    while (reader.Has(1)) {
        const std::size_t length = reader.Byte();
        if (length == 0)
            break;
        const std::size_t available = length < reader.Left() ? length : reader.Left();
        std::memcpy(joined.data + joined.count, reader.Here(), available);
        joined.count += static_cast<std::int32_t>(available);
        reader.Skip(available);
    }
    std::memset(joined.data + joined.count, 0, spareCodeBytes);
}

struct ImageDescriptor {
    int left, top, width, height;
    bool interlaced;
};

// Puts the image's pixels, in the order they are decoded, at their places on the
// screen; pixels outside the screen are dropped.
class ImagePlacer {
public:
    ImagePlacer(std::uint32_t* screen, int screenWidth, int screenHeight, const ImageDescriptor& image,
                const Palette& palette)
        : screen_(screen), screenWidth_(screenWidth), screenHeight_(screenHeight), image_(image), palette_(palette)
    {
        rowsLeft_ = image.width > 0 ? image.height : 0;
        visibleColumns_ = image.left < screenWidth ? screenWidth - image.left : 0;
        if (visibleColumns_ > image.width)
            visibleColumns_ = image.width;
        if (image.interlaced)
            step_ = 8;
        StartRow();
    }

    bool Done() const { return rowsLeft_ == 0; }

    // False once the image is complete.
    bool Put(std::uint8_t index)
    {
        if (x_ < visibleColumns_ && row_)
            row_[x_] = palette_[index];
        if (++x_ < image_.width)
            return true;
        x_ = 0;
        if (--rowsLeft_ == 0)
            return false;
        NextRow();
        return true;
    }

private:
    std::uint32_t* screen_;
    int screenWidth_, screenHeight_;
    ImageDescriptor image_;
    const Palette& palette_;
    int rowsLeft_ = 0;
    int visibleColumns_ = 0;
    int x_ = 0;
    int y_ = 0;      // row of the image
    int step_ = 1;   // rows between two decoded rows: 8, 8, 4, 2 over the interlace passes
    int pass_ = 0;
    std::uint32_t* row_ = nullptr; // the row's first visible pixel; null when off screen

    void NextRow()
    {
        y_ += step_;
        if (image_.interlaced) {
            static constexpr int passStart[] = {0, 4, 2, 1};
            static constexpr int passStep[] = {8, 8, 4, 2};
            while (y_ >= image_.height && pass_ < 3) {
                ++pass_;
                y_ = passStart[pass_];
                step_ = passStep[pass_];
            }
        }
        StartRow();
    }

    void StartRow()
    {
        const long screenY = static_cast<long>(image_.top) + y_;
        row_ = screenY < screenHeight_ && visibleColumns_ > 0
                   ? screen_ + screenY * screenWidth_ + image_.left
                   : nullptr;
    }
};

// Least significant bit first, 3 to 12 bits per code. Stops at the end code, when the
// image is complete, when the table is full or a string would not fit the stack, and
// when the codes run out.
void DecodeLzw(const MemPodPool<std::uint8_t>& codes, int minimumCodeSize, ImagePlacer& placer)
{
    if (minimumCodeSize < 1 || minimumCodeSize > maxCodeBits - 1 || placer.Done())
        return;
    std::array<std::uint16_t, tableSize> prefix{};
    std::array<std::uint8_t, tableSize> suffix{};
    std::array<std::uint8_t, stackSize> stack;
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    for (int i = 0; i < clearCode; ++i)
        suffix[i] = static_cast<std::uint8_t>(i);

    const std::uint64_t totalBits = static_cast<std::uint64_t>(codes.count) * 8;
    std::uint64_t bit = 0;
    int width = minimumCodeSize + 1;
    int nextFree = clearCode + 2;
    int previous = 0;                // the code whose string came out last
    std::uint8_t previousFirst = 0;  // that string's first character
    bool addEntry = true;            // false for the code after a clear code

    while (bit + width <= totalBits) {
        std::uint32_t word;
        std::memcpy(&word, codes.data + (bit >> 3), sizeof word);
        const int code = static_cast<int>((word >> (bit & 7)) & ((1u << width) - 1));
        bit += width;
        if (code == clearCode) {
            width = minimumCodeSize + 1;
            nextFree = clearCode + 2;
            addEntry = false;
            continue;
        }
        if (code == endCode)
            return;

        // The string, last character first: the code's own, or the previous one
        // followed by its own first character.
        int depth = 0;
        const bool known = code < nextFree;
        if (!known)
            stack[depth++] = previousFirst;
        int walk = known ? code : previous;
        while (walk >= clearCode) {
            if (depth == stackSize)
                return;
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        if (depth == stackSize)
            return;
        stack[depth++] = static_cast<std::uint8_t>(walk);
        const std::uint8_t first = static_cast<std::uint8_t>(walk);

        int added = -1;
        if (addEntry) {
            if (nextFree == tableSize)
                return;
            prefix[nextFree] = static_cast<std::uint16_t>(previous);
            suffix[nextFree] = first;
            added = nextFree++;
            if (nextFree == 1 << width && width < maxCodeBits)
                ++width;
        }
        addEntry = true;
        // An unknown code stands for the entry just made from the same string.
        previous = !known && added != -1 ? added : code;
        previousFirst = first;

        while (depth > 0)
            if (!placer.Put(stack[--depth]))
                return;
    }
}

} // namespace

void GifCodec::Decode(IIOStream* in, IIOStream* out)
{
    out->Seek(0, seekFromStart);
    MemPodPool<std::uint8_t> file;
    if (!ReadWholeStream(in, file) || file.count < static_cast<std::int32_t>(screenDescriptorEnd))
        return;
    const std::size_t size = static_cast<std::size_t>(file.count);

    ByteReader header(file.data, size, 6);
    const int screenWidth = header.Word();
    const int screenHeight = header.Word();
    const std::uint8_t screenFlags = header.Byte();
    if (!port::FitsPictureBudget(static_cast<std::uint64_t>(screenWidth), static_cast<std::uint64_t>(screenHeight)))
        return;
    WriteDecodedImageHeader(out, screenWidth, screenHeight, 4);

    ByteReader reader(file.data, size, screenDescriptorEnd);
    Palette palette = (screenFlags & 0x80) ? ReadColourTable(reader, screenFlags) : GreyPalette();
    if (!FindImage(reader) || !reader.Has(9))
        return;
    ImageDescriptor image;
    image.left = reader.Word();
    image.top = reader.Word();
    image.width = reader.Word();
    image.height = reader.Word();
    const std::uint8_t imageFlags = reader.Byte();
    image.interlaced = (imageFlags & 0x40) != 0;
    if (imageFlags & 0x80)
        palette = ReadColourTable(reader, imageFlags);

    const std::int32_t pixelCount = screenWidth * screenHeight;
    MemPodPool<std::uint32_t> screen;
    screen.Reserve(pixelCount);
    if (pixelCount > 0)
        std::memset(screen.data, 0, static_cast<std::size_t>(pixelCount) * sizeof(std::uint32_t));
    if (reader.Has(1)) {
        const int minimumCodeSize = reader.Byte();
        MemPodPool<std::uint8_t> codes;
        JoinSubBlocks(reader, codes);
        ImagePlacer placer(screen.data, screenWidth, screenHeight, image, palette);
        DecodeLzw(codes, minimumCodeSize, placer);
    }
    out->Write(screen.data, static_cast<std::int32_t>(pixelCount * sizeof(std::uint32_t)));
}
