/*
 * Picks a decoder by asking each format's check in turn, and drains one to the end to decode a
 * sound whole. The first check that matches decides: if that decoder fails to open, no other is
 * tried.
 */
#include "Port/fmod/decoder.h"

#include "Port/fmod/mp3decoder.h"
#include "Port/fmod/oggdecoder.h"
#include "Port/fmod/wavdecoder.h"

namespace port::fmod {

std::unique_ptr<Decoder> OpenDecoder(const unsigned char* data, std::size_t size)
{
    if (data == nullptr)
        return nullptr;
    if (IsWav(data, size))
        return OpenWav(data, size);
    if (IsOgg(data, size))
        return OpenOgg(data, size);
    if (IsMp3(data, size))
        return OpenMp3(data, size);
    return nullptr;
}

bool DecodeWhole(const unsigned char* data, std::size_t size, Pcm& pcm)
{
    const std::unique_ptr<Decoder> decoder = OpenDecoder(data, size);
    if (!decoder)
        return false;
    constexpr int blockFrames = 4096;
    const int channels = decoder->Channels();
    pcm.samples.clear();
    for (;;) {
        const std::size_t at = pcm.samples.size();
        // Grows by a full block, then shrinks to what was read: for stereo, 8192 floats are added,
        // and a read of 100 frames keeps 200.
        pcm.samples.resize(at + static_cast<std::size_t>(blockFrames) * channels);
        const int got = decoder->Read(pcm.samples.data() + at, blockFrames);
        pcm.samples.resize(at + static_cast<std::size_t>(got) * channels);
        if (got == 0)
            break;
    }
    pcm.channels = channels;
    pcm.rate = decoder->Rate();
    return !pcm.samples.empty();
}

} // namespace port::fmod
