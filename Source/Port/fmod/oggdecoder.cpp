#include "Port/fmod/oggdecoder.h"

#include <climits>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace port::fmod {
namespace {

class OggDecoder final : public Decoder {
public:
    explicit OggDecoder(stb_vorbis* vorbis) : vorbis(vorbis)
    {
        const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
        channels = info.channels;
        rate = static_cast<int>(info.sample_rate);
        frames = stb_vorbis_stream_length_in_samples(vorbis);
    }

    ~OggDecoder() override { stb_vorbis_close(vorbis); }

    int Read(float* out, int count) override
    {
        return stb_vorbis_get_samples_float_interleaved(vorbis, channels, out, count * channels);
    }

    bool Rewind() override { return stb_vorbis_seek_start(vorbis) != 0; }

private:
    stb_vorbis* vorbis;
};

} // namespace

bool IsOgg(const unsigned char* data, std::size_t size)
{
    return size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

std::unique_ptr<Decoder> OpenOgg(const unsigned char* data, std::size_t size)
{
    if (!IsOgg(data, size) || size > INT_MAX)
        return nullptr;
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
    if (vorbis == nullptr)
        return nullptr;
    auto decoder = std::make_unique<OggDecoder>(vorbis);
    if (decoder->Channels() < 1 || decoder->Channels() > 2 || decoder->Rate() <= 0)
        return nullptr;
    return decoder;
}

} // namespace port::fmod
