#pragma once
// Uncompressed 32-bit true-colour TGA pictures; anything else, a picture over the
// picture budget or one cut short decodes to nothing.
#include "Strevan/Resources/icodec.h"

#include <iterator>

class TgaCodec : public ICodec {
public:
    static constexpr const char* extensionTable[] = {"tga"};

    TgaCodec() : ICodec("Image", extensionTable, std::size(extensionTable)) {}

    void Decode(IIOStream* in, IIOStream* out) override;
};
