#pragma once
// MPEG audio files (MP3) through libmpg123, gapless: the encoder's delay and padding
// named in the file's LAME tag are cut off.
#include "Port/fmod/decoder.h"

namespace port::fmod {

bool IsMp3(const unsigned char* data, std::size_t size);
std::unique_ptr<Decoder> OpenMp3(const unsigned char* data, std::size_t size);

} // namespace port::fmod
