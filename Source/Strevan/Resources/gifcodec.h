#pragma once
// The first picture of a GIF file, on a block the size of the logical screen.
#include "Strevan/Resources/icodec.h"

#include <cstdint>
#include <iterator>

class GifCodec : public ICodec {
public:
    static constexpr const char* extensionTable[] = {"gif"};
    // Screens with a longer side decode to nothing.
    static constexpr int maxSide = 16384;

    // Kept between decodes, so their room serves the next file too.
    MemPodPool<std::uint8_t> file;     // the whole input
    MemPodPool<std::uint8_t> codes;    // the image's data sub-blocks joined
    MemPodPool<std::uint32_t> screen;  // the output pixels

    GifCodec() : ICodec("Image", extensionTable, std::size(extensionTable)) {}

    void Decode(IIOStream* in, IIOStream* out) override;
};
