#pragma once
// The first picture of a GIF file, on a block the size of the logical screen. A screen
// over the picture budget decodes to nothing; the decode's storage is freed after it.
#include "Strevan/Resources/icodec.h"

#include <iterator>

class GifCodec : public ICodec {
public:
    static constexpr const char* extensionTable[] = {"gif"};

    GifCodec() : ICodec("Image", extensionTable, std::size(extensionTable)) {}

    void Decode(IIOStream* in, IIOStream* out) override;
};
