/*
 * Decodes an MPEG audio file held in memory by giving libmpg123 read and seek callbacks over the
 * bytes. OpenMp3 looks at the first bytes, builds the decoder and opens it; Open must settle rate,
 * channel count and length before Read or Rewind use the same handle. The decoder points at the
 * file's bytes without copying them, so they must outlive it.
 */
#include "Port/fmod/mp3decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <mpg123.h>

namespace port::fmod {
namespace {

// The file in memory, read through mpg123's handle reader.
struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t at = 0;

    // Gives fewer bytes near the end and 0 at the end, which mpg123 takes as the end of the file.
    // The position stays within the size, so the subtraction cannot wrap.
    static mpg123_ssize_t Read(void* handle, void* buffer, std::size_t bytes)
    {
        auto* reader = static_cast<MemoryReader*>(handle);
        const std::size_t n = std::min(bytes, reader->size - reader->at);
        std::memcpy(buffer, reader->data + reader->at, n);
        reader->at += n;
        return static_cast<mpg123_ssize_t>(n);
    }

    // Offset -128 from the end of a 1000-byte file gives 872. A target equal to the size is
    // allowed, as in a real file, and a refused seek leaves the position as it was.
    static off_t Seek(void* handle, off_t offset, int whence)
    {
        auto* reader = static_cast<MemoryReader*>(handle);
        const off_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<off_t>(reader->at)
                                                : static_cast<off_t>(reader->size);
        const off_t target = base + offset;
        if (target < 0 || target > static_cast<off_t>(reader->size))
            return -1;
        reader->at = static_cast<std::size_t>(target);
        return target;
    }
};

class Mp3Decoder final : public Decoder {
public:
    Mp3Decoder(const unsigned char* data, std::size_t size) : reader{data, size}
    {
        // The flag is shared by all decoders, so the library is set up once even when two threads
        // build the first ones together.
        static std::once_flag libraryReady;
        std::call_once(libraryReady, [] { mpg123_init(); });
        handle = mpg123_new(nullptr, nullptr);
    }

    ~Mp3Decoder() override { mpg123_delete(handle); }

    // Opens the file for float output at its own rate and channel count.
    bool Open()
    {
        if (handle == nullptr)
            return false;
        // Adding flags keeps gapless decoding on; setting MPG123_FLAGS would turn it off.
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
        // Drops the formats accepted by default, so only the 32-bit float ones added below remain;
        // Read counts its frames in floats and depends on that.
        mpg123_format_none(handle);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (std::size_t i = 0; i < rateCount; ++i)
            mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        // mpg123 keeps the address of the reader member, so the decoder must not move in memory
        // while the handle is open.
        if (mpg123_replace_reader_handle(handle, MemoryReader::Read, MemoryReader::Seek, nullptr) != MPG123_OK ||
            mpg123_open_handle(handle, &reader) != MPG123_OK)
            return false;
        long fileRate = 0;
        int encoding = 0;
        if (mpg123_getformat(handle, &fileRate, &channels, &encoding) != MPG123_OK || fileRate <= 0)
            return false;
        rate = static_cast<int>(fileRate);
        // Without a tag only a scan of every frame gives the exact length.
        if (mpg123_scan(handle) != MPG123_OK)
            return false;
        // A negative length means that mpg123 could not tell it, and is stored as 0.
        frames = std::max<off_t>(mpg123_length(handle), 0);
        return true;
    }

    int Read(float* out, int count) override
    {
        const std::size_t frameBytes = sizeof(float) * channels;
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        std::size_t filled = 0;
        const std::size_t wanted = frameBytes * count;
        while (filled < wanted) {
            std::size_t done = 0;
            const int result = mpg123_read(handle, bytes + filled, wanted - filled, &done);
            // Counted before the result is looked at, because a call that reports the end or a new
            // format can still have delivered bytes.
            filled += done;
            if (result == MPG123_NEW_FORMAT && SameFormat())
                continue;
            if (result != MPG123_OK)
                break;
        }
        // The result is in frames, not bytes or floats: 4096 bytes of stereo are 512 frames of 8
        // bytes.
        return static_cast<int>(filled / frameBytes);
    }

    bool Rewind() override { return mpg123_seek(handle, 0, SEEK_SET) >= 0; }

private:
    // A file whose rate or channel count changes midway ends at the change.
    bool SameFormat()
    {
        long fileRate = 0;
        int fileChannels = 0;
        int encoding = 0;
        return mpg123_getformat(handle, &fileRate, &fileChannels, &encoding) == MPG123_OK &&
               fileRate == rate && fileChannels == channels;
    }

    MemoryReader reader;
    mpg123_handle* handle = nullptr;
};

} // namespace

bool IsMp3(const unsigned char* data, std::size_t size)
{
    const bool id3Tag = size >= 3 && std::memcmp(data, "ID3", 3) == 0;
    // A frame starts with eleven set bits: 0xFF, then the top three bits of the next byte, so 0xFF
    // 0xFB passes. This is only a first look, and Open can still refuse the file.
    const bool frameSync = size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0;
    return id3Tag || frameSync;
}

std::unique_ptr<Decoder> OpenMp3(const unsigned char* data, std::size_t size)
{
    if (!IsMp3(data, size))
        return nullptr;
    auto decoder = std::make_unique<Mp3Decoder>(data, size);
    if (!decoder->Open())
        return nullptr;
    return decoder;
}

} // namespace port::fmod
