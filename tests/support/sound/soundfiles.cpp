/*
 * Synthesises 16-bit test tones and encodes such samples to MP3, all in memory. Samples are
 * interleaved, so a vector holds frames times channels values, and a tone can go straight to the
 * encoder with the same channel count and rate. The encoder depends on LAME's call order:
 * settings, parameters, encode, flush, tag, close.
 */
#include "support/sound/soundfiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <lame/lame.h>

namespace soundfiles {

std::vector<std::int16_t> Sine(int rate, int channels, int frames, double hertz, double amplitude)
{
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        // An amplitude of at most 1 keeps samples within 16 bits: 1 peaks at 32767, 0.5 at about
        // 16384.
        const double value = amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate);
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
    }
    return samples;
}

Bytes Mp3(const std::vector<std::int16_t>& samples, int channels, int rate)
{
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_bWriteVbrTag(lame, 1);
    // An automatic ID3v2 tag would sit ahead of the first frame, where the copy to offset 0 below
    // would overwrite it.
    lame_set_write_id3tag_automatic(lame, 0);
    lame_init_params(lame);

    const int frames = static_cast<int>(samples.size()) / channels;
    // LAME's worst case is 1.25 bytes a sample plus 7200, with 7200 more for the flush: 44100
    // frames give 55125 + 14400 = 69525.
    Bytes out(static_cast<std::size_t>(frames) * 5 / 4 + 7200 * 2);
    std::vector<short> left(static_cast<std::size_t>(frames));
    int size = 0;
    if (channels == 1) {
        std::memcpy(left.data(), samples.data(), left.size() * sizeof(short));
        size = lame_encode_buffer(lame, left.data(), left.data(), frames, out.data(), static_cast<int>(out.size()));
    } else {
        std::vector<short> interleaved(samples.begin(), samples.end());
        size = lame_encode_buffer_interleaved(lame, interleaved.data(), frames, out.data(),
                                              static_cast<int>(out.size()));
    }
    size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
    out.resize(static_cast<std::size_t>(size));
    // The first frame was written empty; the tag with the delay and padding goes there.
    unsigned char tag[2880];
    // The tag holds stream totals, so it is fetched after the flush but before the encoder closes.
    const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    std::memcpy(out.data(), tag, std::min(tagSize, out.size()));
    lame_close(lame);
    return out;
}

} // namespace soundfiles
