#pragma once
// Picture files made in the tests: TGA by hand, GIF through a small LZW encoder, JPEG
// and PNG through the tools' writers; and stb_image as the reference decoder.
#include "jpegwriter.h"
#include "pngwriter.h"

#include <cstdint>
#include <optional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// An uncompressed TGA of the given type and depth; pixels in stored order.
struct TgaFixture {
    int width = 0;
    int height = 0;
    std::uint8_t descriptor = 0x08;
    std::uint8_t imageType = 2;
    std::uint8_t pixelDepth = 32;
    Bytes id;       // the ID field
    int colourMapEntries = 0; // 24-bit entries, filled with zeros
    Bytes pixels;   // width x height x depth/8 bytes
};
Bytes MakeTga(const TgaFixture& fixture);

struct GifImageFixture {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    Bytes localTable;      // RGB triples, a power of two of them (2 to 256); empty: none
    Bytes indices;         // width x height, rows from the top
    int minimumCodeSize = 8;
    int clearEvery = 0;    // an extra clear code after this many pixel codes; 0: none
};

struct GifFixture {
    int screenWidth = 0;
    int screenHeight = 0;
    Bytes globalTable;     // RGB triples, a power of two of them; empty: none
    bool graphicControl = false; // a graphic control block before the image
    bool comment = false;        // a comment extension before the image
    std::optional<GifImageFixture> image;
};
// A screen with no image yet.
GifFixture GifScreen(int width, int height, Bytes globalTable = {});
Bytes MakeGif(const GifFixture& fixture);

// LZW codes of GIF image data (least significant bit first, clear code first, a clear
// code whenever the table is full) packed into bytes, without the sub-block framing.
Bytes EncodeLzw(const Bytes& indices, int minimumCodeSize, int clearEvery);
// The widest code and the clear codes after the first one, as EncodeLzw wrote them.
struct LzwStatistics {
    int widestCode = 0;
    int laterClears = 0;
};
LzwStatistics LzwStatisticsOf(const Bytes& indices, int minimumCodeSize, int clearEvery);

struct ReferencePicture {
    int width = 0;
    int height = 0;
    Bytes rgba; // rows from the top
};
// stb_image's reading of the bytes as 4-channel pixels; nothing when it refuses them.
std::optional<ReferencePicture> DecodeWithReference(const Bytes& file);

// Deterministic noise for fixtures.
Bytes NoiseBytes(std::size_t count, std::uint32_t seed, int modulo = 256);
