#pragma once
// RIFF WAVE files of PCM samples: 8-bit unsigned or 16-bit signed, mono or stereo.
#include "Port/fmod/decoder.h"

namespace port::fmod {

bool IsWav(const unsigned char* data, std::size_t size);
std::unique_ptr<Decoder> OpenWav(const unsigned char* data, std::size_t size);

} // namespace port::fmod
