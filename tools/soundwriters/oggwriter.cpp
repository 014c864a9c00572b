/*
 * Encodes 16-bit samples to Ogg Vorbis in memory. Samples enter the analysis state in chunks,
 * drain carries finished blocks as packets into the Ogg stream, and AppendPage collects the pages
 * that come out. The header packets go first, and a zero-length write marks the end before the
 * last drain.
 */
#include "soundwriters.h"

#include <algorithm>

#include <vorbis/vorbisenc.h>

namespace soundfiles {
namespace {

// Copies the bytes at once, because the page only points into the stream's own buffers, which
// later calls reuse.
void AppendPage(Bytes& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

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
    // Flushing forces out even a part-filled page, so the audio starts on a fresh page, as Vorbis
    // requires.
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
        // 2500 frames go in as 1024, 1024 and 452.
        const int n = std::min(chunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        // Splits the interleaved samples into one float array per channel; -32768 becomes -1.0.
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

    // Cleared in reverse order of set-up, as the later objects refer to the earlier ones.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace soundfiles
