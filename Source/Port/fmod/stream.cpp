/*
 * Fills a stream's block from its decoder and sends a looping sound back to its start.
 */
#include "Port/fmod/stream.h"

// The class declares block before decoder, so block is sized from source before the move empties
// it; swapping the two members would break this.
FSOUND_STREAM::FSOUND_STREAM(std::unique_ptr<port::fmod::Decoder> source, bool looping)
    : block(static_cast<std::size_t>(1 + blockFrames) * source->Channels()), decoder(std::move(source)), loop(looping)
{
}

int FSOUND_STREAM::Decode(float* out, int count)
{
    const int got = decoder->Read(out, count);
    // Rewinds only once, so a looping sound with no frames gives 0 instead of looping here
    // forever.
    if (got == 0 && loop && decoder->Rewind())
        return decoder->Read(out, count);
    return got;
}
