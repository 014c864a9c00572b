#pragma once
// A stream: a sound decoded block by block while it plays, on one channel at a time.
#include "Port/fmod/decoder.h"

struct FSOUND_STREAM {
    FSOUND_STREAM(std::unique_ptr<port::fmod::Decoder> decoder, bool loop);

    // Decodes up to count frames; a looping stream goes on from its start after the end,
    // so only a stream that has ended (or cannot go back) gives 0.
    int Decode(float* out, int count);
    bool Rewind() { return decoder->Rewind(); }
    int Channels() const { return decoder->Channels(); }
    int Rate() const { return decoder->Rate(); }
    std::int64_t Frames() const { return decoder->Frames(); }

    // Frames decoded per block, and the block: one frame carried over from the block
    // before (so reading between blocks needs no copy of the stream), then the new ones.
    static constexpr int blockFrames = 2048;
    std::vector<float> block;

    const std::unique_ptr<port::fmod::Decoder> decoder;
    const bool loop;
    int channel = -1; // where it plays, -1 when it does not
};
