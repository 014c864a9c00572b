#pragma once
// Uncompressed 32-bit true-colour TGA pictures; anything else decodes to nothing.
#include "Strevan/Resources/icodec.h"
#include "Strevan/Resources/surface.h"

#include <iterator>

class TgaCodec : public ICodec {
public:
    static constexpr const char* extensionTable[] = {"tga"};

    TgaCodec();

    void Decode(IIOStream* in, IIOStream* out) override;

private:
    Surface scratch_; // the picture with its rows in place, resized per image
};
