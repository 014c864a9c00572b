#include "Port/fmod/oggdecoder.h"

#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace port::fmod {
namespace {

// stb_vorbis takes all its memory from a block of ours: on some damaged files it would
// otherwise lose allocations of its own. Files that need more get a larger block.
constexpr std::size_t firstArenaBytes = 1024 * 1024;
constexpr std::size_t largestArenaBytes = 4 * 1024 * 1024;

class OggDecoder final : public Decoder {
public:
    OggDecoder(stb_vorbis* vorbis, std::vector<char> arena) : vorbis(vorbis), arena(std::move(arena))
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
    std::vector<char> arena; // stb_vorbis's memory; freed after it is closed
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
    std::vector<char> arena(firstArenaBytes);
    int error = VORBIS_outofmem;
    stb_vorbis* vorbis = nullptr;
    while (!vorbis && error == VORBIS_outofmem && arena.size() <= largestArenaBytes) {
        const stb_vorbis_alloc block{arena.data(), static_cast<int>(arena.size())};
        vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, &block);
        if (!vorbis)
            arena.resize(arena.size() * 2);
    }
    if (vorbis == nullptr)
        return nullptr;
    auto decoder = std::make_unique<OggDecoder>(vorbis, std::move(arena));
    if (decoder->Channels() < 1 || decoder->Channels() > 2 || decoder->Rate() <= 0)
        return nullptr;
    return decoder;
}

} // namespace port::fmod
