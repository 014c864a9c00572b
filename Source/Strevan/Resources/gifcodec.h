#pragma once
// The first picture of a GIF file, on a block the size of the logical screen.
#include "Strevan/Resources/icodec.h"

#include <iterator>

class GifCodec : public ICodec {
public:
    static constexpr const char* extensionTable[] = {"gif"};
    // Screens with a longer side decode to nothing.
    static constexpr int maxSide = 16384;

    GifCodec() : ICodec("Image", extensionTable, std::size(extensionTable)) {}

    void Decode(IIOStream* in, IIOStream* out) override;
};
