#include "Port/fmod/oggdecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace port::fmod {
namespace {

// The file in memory as libvorbisfile reads it: like a stdio file.
struct MemoryFile {
    const unsigned char* data;
    std::size_t size;
    std::size_t at = 0;
};

std::size_t ReadMemory(void* target, std::size_t itemSize, std::size_t items, void* source)
{
    auto& file = *static_cast<MemoryFile*>(source);
    if (itemSize == 0)
        return 0;
    const std::size_t count = std::min(items, (file.size - file.at) / itemSize);
    std::memcpy(target, file.data + file.at, count * itemSize);
    file.at += count * itemSize;
    return count;
}

int SeekMemory(void* source, ogg_int64_t offset, int origin)
{
    auto& file = *static_cast<MemoryFile*>(source);
    const ogg_int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<ogg_int64_t>(file.at)
                                                                        : static_cast<ogg_int64_t>(file.size);
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file.size))
        return -1;
    file.at = static_cast<std::size_t>(target);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

constexpr ov_callbacks seekableCallbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
// For a file cut short, whose end holds no whole page: read front to back.
constexpr ov_callbacks streamCallbacks = {ReadMemory, nullptr, nullptr, nullptr};

// libvorbisfile checks every page and packet it reads, so a damaged file ends the
// sound instead of the program.
class OggDecoder final : public Decoder {
public:
    OggDecoder(const unsigned char* data, std::size_t size) : file{data, size} {}
    ~OggDecoder() override
    {
        if (opened)
            ov_clear(&vorbis);
    }
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    bool Open()
    {
        if (!OpenWith(seekableCallbacks) && !OpenWith(streamCallbacks))
            return false;
        const vorbis_info* info = ov_info(&vorbis, -1);
        if (!info)
            return false;
        channels = info->channels;
        rate = static_cast<int>(info->rate);
        const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
        frames = total > 0 ? total : 0;
        return channels >= 1 && channels <= 2 && rate > 0;
    }

    int Read(float* out, int count) override
    {
        int done = 0;
        while (done < count) {
            float** planes = nullptr;
            int section = 0;
            const long got = ov_read_float(&vorbis, &planes, count - done, &section);
            if (got == OV_HOLE)
                continue; // a gap in the data: decoding goes on behind it
            if (got <= 0)
                break;
            const vorbis_info* info = ov_info(&vorbis, section);
            if (!info || info->channels != channels)
                break; // a chained stream of another layout ends the sound
            for (long frame = 0; frame < got; ++frame)
                for (int channel = 0; channel < channels; ++channel)
                    *out++ = std::clamp(planes[channel][frame], -1.0f, 1.0f);
            done += static_cast<int>(got);
        }
        return done;
    }

    // A stream read front to back starts again from the file's first byte.
    bool Rewind() override
    {
        if (ov_seekable(&vorbis))
            return ov_pcm_seek(&vorbis, 0) == 0;
        return OpenWith(streamCallbacks);
    }

private:
    MemoryFile file;
    OggVorbis_File vorbis{};
    bool opened = false;

    bool OpenWith(const ov_callbacks& callbacks)
    {
        if (opened)
            ov_clear(&vorbis);
        file.at = 0;
        opened = ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) == 0;
        return opened;
    }
};

} // namespace

bool IsOgg(const unsigned char* data, std::size_t size)
{
    return size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

std::unique_ptr<Decoder> OpenOgg(const unsigned char* data, std::size_t size)
{
    if (!IsOgg(data, size))
        return nullptr;
    auto decoder = std::make_unique<OggDecoder>(data, size);
    if (!decoder->Open())
        return nullptr;
    return decoder;
}

} // namespace port::fmod
