/*
 * Reads uncompressed 8-bit or 16-bit PCM from a RIFF file in memory and turns it into floats as it
 * is asked for. OpenWav walks the chunks, needs the format before the data, and passes the checked
 * layout to WavDecoder. The decoder reads straight from the caller's bytes, which must outlive it,
 * and relies on OpenWav's frame count to stay inside them.
 */
#include "Port/fmod/wavdecoder.h"

#include <algorithm>
#include <cstring>

namespace port::fmod {
namespace {

constexpr std::size_t riffHeaderSize = 12;
constexpr std::size_t chunkHeaderSize = 8;
constexpr std::size_t formatChunkSize = 16;
constexpr unsigned formatPcm = 1;

unsigned ReadLe16(const unsigned char* p) { return p[0] | (p[1] << 8); }

std::uint32_t ReadLe32(const unsigned char* p)
{
    // The top byte is made unsigned before the shift, because 0x80 or more moved up by 24 bits
    // does not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

class WavDecoder final : public Decoder {
public:
    WavDecoder(const unsigned char* samples, int channelCount, int sampleRate, int bytesPerSample,
               std::int64_t frameCount)
        : samples(samples), bytesPerSample(bytesPerSample)
    {
        channels = channelCount;
        rate = sampleRate;
        frames = frameCount;
    }

    int Read(float* out, int count) override
    {
        // Compared in 64 bits before narrowing; once all frames are read this is 0, which tells
        // the caller that the sound has ended.
        const int n = static_cast<int>(std::min<std::int64_t>(count, frames - next));
        const std::size_t values = static_cast<std::size_t>(n) * channels;
        const unsigned char* in = samples + static_cast<std::size_t>(next) * channels * bytesPerSample;
        if (bytesPerSample == 1) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            for (std::size_t i = 0; i < values; ++i)
                out[i] = (static_cast<int>(in[i]) - 128) / 128.0f;
        } else {
            // 16-bit samples are signed, so the cast restores the sign: bytes 00 C0 read as
            // 0xC000, which is -16384 and gives -0.5.
            for (std::size_t i = 0; i < values; ++i)
                out[i] = static_cast<std::int16_t>(ReadLe16(in + 2 * i)) / 32768.0f;
        }
        next += n;
        return n;
    }

    bool Rewind() override
    {
        next = 0;
        return true;
    }

private:
    const unsigned char* samples;
    int bytesPerSample;
    std::int64_t next = 0;
};

} // namespace

bool IsWav(const unsigned char* data, std::size_t size)
{
    // Bytes 4 to 7 hold the RIFF size, which is not checked; the walk over the chunks goes by the
    // real size of the data.
    return size >= riffHeaderSize && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

std::unique_ptr<Decoder> OpenWav(const unsigned char* data, std::size_t size)
{
    if (!IsWav(data, size))
        return nullptr;
    bool haveFormat = false;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::size_t at = riffHeaderSize;
    // The position never passes the size, so this subtraction cannot wrap; the break at the end of
    // the loop keeps it so.
    while (size - at >= chunkHeaderSize) {
        const unsigned char* chunk = data + at;
        const std::size_t body = at + chunkHeaderSize;
        // A chunk that claims more than the file holds is cut to what is there.
        const std::size_t length = std::min<std::size_t>(ReadLe32(chunk + 4), size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < formatChunkSize || ReadLe16(data + body) != formatPcm)
                return nullptr;
            channels = ReadLe16(data + body + 2);
            rate = static_cast<int>(std::min<std::uint32_t>(ReadLe32(data + body + 4), 0x7FFFFFFF));
            const unsigned blockAlign = ReadLe16(data + body + 12);
            bits = ReadLe16(data + body + 14);
            // Read steps by channels times bytes per sample, so the block size must match exactly:
            // 16-bit stereo needs 2 * 16 / 8 = 4.
            if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate <= 0 ||
                blockAlign != static_cast<unsigned>(channels * bits / 8))
                return nullptr;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return nullptr;
            const int bytesPerSample = bits / 8;
            // The division drops a frame that is cut short: 10 bytes of 16-bit stereo give 2
            // frames.
            const auto frames = static_cast<std::int64_t>(length / (channels * bytesPerSample));
            return std::make_unique<WavDecoder>(data + body, channels, rate, bytesPerSample, frames);
        }
        // Chunks are padded to an even length.
        const std::size_t padded = length + (length & 1);
        // Compares with the bytes left, because the padding of an odd last chunk can point one
        // byte past the end.
        if (padded >= size - body)
            break;
        at = body + padded;
    }
    return nullptr;
}

} // namespace port::fmod
