// Sound files (WAV, Ogg Vorbis, MP3) as the port's mixer loads them: decoded whole for a
// sample, and read frame by frame, with a rewind, for a stream.
#include "fuzztarget.h"

#include "Port/fmod/decoder.h"

#include <vector>

FUZZ_TARGET(sound)
{
    port::fmod::Pcm pcm;
    if (port::fmod::DecodeWhole(input.data(), input.size(), pcm))
        fuzz::Require(pcm.channels > 0 && pcm.samples.size() % static_cast<std::size_t>(pcm.channels) == 0,
                      "whole frames are decoded");
    const auto decoder = port::fmod::OpenDecoder(input.data(), input.size());
    if (!decoder)
        return;
    std::vector<float> frames(static_cast<std::size_t>(256 * decoder->Channels()));
    for (int pass = 0; pass < 2; ++pass) {
        std::int64_t total = 0;
        for (int read; (read = decoder->Read(frames.data(), 256)) > 0 && total < (1 << 22);)
            total += read;
        if (!decoder->Rewind())
            break;
    }
}
