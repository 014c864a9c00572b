/*
 * Supplies a name and the single extension "mask"; the copying is inherited from PassThroughCodec.
 */
#pragma once
// Serialised masks, passed through unchanged.
#include "Strevan/Resources/passthroughcodec.h"

#include <iterator>

class MaskCodec : public PassThroughCodec {
public:
    static constexpr const char* extensionTable[] = {"mask"};

    MaskCodec() : PassThroughCodec("Mask", extensionTable, std::size(extensionTable)) {}
};
