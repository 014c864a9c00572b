#pragma once
// Sound files from 16-bit samples: RIFF WAVE and Ogg Vorbis (through libvorbisenc).
#include <cstdint>
#include <vector>

namespace soundfiles {

using Bytes = std::vector<unsigned char>;

// RIFF WAVE with PCM samples of 8 or 16 bits; samples interleaved.
Bytes Wav(const std::vector<std::int16_t>& samples, int channels, int rate, int bits);
// Ogg Vorbis at a middle quality; samples interleaved.
Bytes Ogg(const std::vector<std::int16_t>& samples, int channels, int rate);

} // namespace soundfiles
