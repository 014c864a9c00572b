#pragma once
// Sound files, passed through unchanged: the sound library reads them.
#include "Strevan/Resources/passthroughcodec.h"

#include <iterator>

class OggCodec : public PassThroughCodec {
public:
    static constexpr const char* extensionTable[] = {"ogg", "wav", "mp3"};

    OggCodec() : PassThroughCodec("Sound", extensionTable, std::size(extensionTable)) {}
};
