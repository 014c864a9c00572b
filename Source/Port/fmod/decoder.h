#pragma once
// Sound file decoders. Each reads one file held in memory (the caller keeps it alive)
// and hands out frames of interleaved float samples in -1 .. 1, mono or stereo.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace port::fmod {

class Decoder {
public:
    virtual ~Decoder() = default;

    int Channels() const { return channels; }
    int Rate() const { return rate; }
    // Length in frames, as the file tells it.
    std::int64_t Frames() const { return frames; }

    // Decodes up to count frames into out; fewer only at the end (0 there).
    virtual int Read(float* out, int count) = 0;
    // Back to the first frame; false when the file cannot go back.
    virtual bool Rewind() = 0;

protected:
    int channels = 0;
    int rate = 0;
    std::int64_t frames = 0;
};

// Picks the decoder by the data itself: WAV, Ogg Vorbis or MP3. Null for anything else
// and for a file whose header it cannot read.
std::unique_ptr<Decoder> OpenDecoder(const unsigned char* data, std::size_t size);

// A whole sound decoded in memory.
struct Pcm {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples; // interleaved

    std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size()) / channels; }
};

// Decodes every frame; false when the file is not a sound we can read or holds none.
bool DecodeWhole(const unsigned char* data, std::size_t size, Pcm& pcm);

} // namespace port::fmod
