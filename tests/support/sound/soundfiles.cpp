#include "support/sound/soundfiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

namespace soundfiles {
namespace {

void PutLe(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutTag(Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

void AppendPage(Bytes& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<std::int16_t> Sine(int rate, int channels, int frames, double hertz, double amplitude)
{
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate);
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
    }
    return samples;
}

Bytes Wav(const std::vector<std::int16_t>& samples, int channels, int rate, int bits)
{
    const int bytesPerSample = bits / 8;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    Bytes out;
    PutTag(out, "RIFF");
    PutLe(out, 36 + dataSize + (dataSize & 1), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * bytesPerSample, 4);
    PutLe(out, channels * bytesPerSample, 2);
    PutLe(out, bits, 2);
    PutTag(out, "data");
    PutLe(out, dataSize, 4);
    for (std::int16_t s : samples) {
        if (bits == 8)
            out.push_back(static_cast<unsigned char>((s >> 8) + 128));
        else
            PutLe(out, static_cast<std::uint16_t>(s), 2);
    }
    if (dataSize & 1)
        out.push_back(0);
    return out;
}

Bytes Ogg(const std::vector<std::int16_t>& samples, int channels, int rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    Bytes out;
    ogg_page page;
    ogg_packet headers[3];
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers)
        ogg_stream_packetin(&stream, &header);
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    AppendPage(out, page);
            }
        }
    };
    const int frames = static_cast<int>(samples.size()) / channels;
    constexpr int chunk = 1024;
    for (int at = 0; at < frames; at += chunk) {
        const int n = std::min(chunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[static_cast<std::size_t>(at + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&dsp, n);
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0); // the end
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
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
    lame_set_write_id3tag_automatic(lame, 0);
    lame_init_params(lame);

    const int frames = static_cast<int>(samples.size()) / channels;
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
    const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    std::memcpy(out.data(), tag, std::min(tagSize, out.size()));
    lame_close(lame);
    return out;
}

} // namespace soundfiles
