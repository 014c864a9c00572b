#pragma once
// Ogg Vorbis files, mono or stereo, through libvorbisfile.
#include "Port/fmod/decoder.h"

namespace port::fmod {

bool IsOgg(const unsigned char* data, std::size_t size);
std::unique_ptr<Decoder> OpenOgg(const unsigned char* data, std::size_t size);

} // namespace port::fmod
