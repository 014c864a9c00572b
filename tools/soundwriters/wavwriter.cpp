/*
 * Builds a RIFF WAVE file in memory: a 44-byte header whose sizes are worked out beforehand, then
 * the samples, low byte first.
 */
#include "soundwriters.h"

namespace soundfiles {
namespace {

void PutLe(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutTag(Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

} // namespace

Bytes Wav(const std::vector<std::int16_t>& samples, int channels, int rate, int bits)
{
    const int bytesPerSample = bits / 8;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    Bytes out;
    PutTag(out, "RIFF");
    // 36 covers "WAVE", the 24-byte fmt chunk and the 8-byte data header. Three 8-bit samples give
    // 36 + 3 + 1 = 40, while the data size below stays 3, without the padding byte.
    PutLe(out, 36 + dataSize + (dataSize & 1), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * bytesPerSample, 4);
    PutLe(out, channels * bytesPerSample, 2);
    PutLe(out, bits, 2);
    PutTag(out, "data");
    PutLe(out, dataSize, 4);
    for (std::int16_t s : samples) {
        // Eight-bit WAVE samples are unsigned: -32768 becomes 0, 0 becomes 128, 32767 becomes 255.
        if (bits == 8)
            out.push_back(static_cast<unsigned char>((s >> 8) + 128));
        else
            PutLe(out, static_cast<std::uint16_t>(s), 2);
    }
    if (dataSize & 1)
        out.push_back(0);
    return out;
}

} // namespace soundfiles
