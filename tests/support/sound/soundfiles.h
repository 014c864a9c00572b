#pragma once
// Sound files made in memory for the sound tests and benchmarks (WAV and Ogg Vorbis
// through the tools' writers).
#include "soundwriters.h"

#include <cstdint>
#include <vector>

namespace soundfiles {

// Interleaved 16-bit frames of a sine tone, the same on every channel.
std::vector<std::int16_t> Sine(int rate, int channels, int frames, double hertz, double amplitude);

// MP3 through libmp3lame, with the LAME tag that names the encoder delay and padding.
Bytes Mp3(const std::vector<std::int16_t>& samples, int channels, int rate);

} // namespace soundfiles
