#pragma once
// Any file the game reads as plain bytes, passed through unchanged.
#include "Strevan/Resources/passthroughcodec.h"

#include <iterator>

class RawCodec : public PassThroughCodec {
public:
    static constexpr const char* extensionTable[] = {"txt", "ttf", "fon", "abc", "xml", "otf", "pfb", "psg",
                                                     "dat", "jpg", "gif", "png", "dds", "bin", "mask"};

    RawCodec() : PassThroughCodec("Raw", extensionTable, std::size(extensionTable)) {}
};
