#pragma once
// Sound files made in memory for the sound tests and benchmarks.
#include <cstdint>
#include <vector>

namespace soundfiles {

using Bytes = std::vector<unsigned char>;

// Interleaved 16-bit frames of a sine tone, the same on every channel.
std::vector<std::int16_t> Sine(int rate, int channels, int frames, double hertz, double amplitude);

// RIFF WAVE with PCM samples of 8 or 16 bits.
Bytes Wav(const std::vector<std::int16_t>& samples, int channels, int rate, int bits);
// Ogg Vorbis through libvorbisenc.
Bytes Ogg(const std::vector<std::int16_t>& samples, int channels, int rate);
// MP3 through libmp3lame, with the LAME tag that names the encoder delay and padding.
Bytes Mp3(const std::vector<std::int16_t>& samples, int channels, int rate);

} // namespace soundfiles
