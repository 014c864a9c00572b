/*
 * Checks that whole-file decoding returns what was encoded, and how it treats broken input. The
 * first test encodes a generated tone in each format, decodes it and compares count, position and
 * level. The second pins the exact scaling of WAV samples. The third builds WAV files chunk by
 * chunk from small byte helpers, so that one field at a time can be wrong, and cuts real Ogg and
 * MP3 files short.
 */
#include "Port/fmod/decoder.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/sound/soundfiles.h"

namespace {

using port::fmod::Pcm;
using soundfiles::Bytes;

// One signature for encoders with and without a bit depth lets the same loop run lossless and
// lossy formats, which then differ just by tolerance.
struct Format {
    std::string name;
    std::function<Bytes(const std::vector<std::int16_t>&, int channels, int rate)> encode;
    double tolerance; // largest RMS difference from the tone the codec may leave
};

// An 8-bit step is 1/128, about 0.008, and dropping the low byte errs by less than one step, so
// 0.01 holds. 16-bit samples survive unchanged, hence the far tighter bound.
const Format formats[] = {
    {"wav8", [](auto& s, int c, int r) { return soundfiles::Wav(s, c, r, 8); }, 0.01},
    {"wav16", [](auto& s, int c, int r) { return soundfiles::Wav(s, c, r, 16); }, 0.0001},
    {"ogg", soundfiles::Ogg, 0.02},
    {"mp3", soundfiles::Mp3, 0.02},
};

// Walks the interleaved samples by the tone's length, so the caller must first check that pcm
// holds as many. A shift of one frame in a 441 Hz tone of amplitude 0.5 at 44100 Hz already gives
// about 0.022, more than the lossy formats may leave.
double RmsDifference(const Pcm& pcm, const std::vector<std::int16_t>& tone)
{
    double sum = 0;
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const double d = pcm.samples[i] - tone[i] / 32768.0;
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(tone.size()));
}

bool Decode(const Bytes& file, Pcm& pcm) { return port::fmod::DecodeWhole(file.data(), file.size(), pcm); }

} // namespace

// Every codec gives back exactly the frames that went in, in place: a codec that
// keeps its encoder delay or padding shows as a different count or a shifted tone.
TEST(DecodeWhole, GivesEveryFrameOfTheToneInPlace)
{
    struct Shape {
        int channels, rate, frames;
    };
    // 66150 frames are 1.5 s and 15435 are 0.7 s. Neither is a multiple of MP3's 1152 or 576
    // samples per frame, so the encoder has to pad and a decoder that keeps the padding is caught.
    for (const Shape shape : {Shape{2, 44100, 66150}, Shape{1, 44100, 66150}, Shape{1, 22050, 15435}}) {
        const auto tone = soundfiles::Sine(shape.rate, shape.channels, shape.frames, 441, 0.5);
        for (const Format& format : formats) {
            SCOPED_TRACE(format.name + " channels " + std::to_string(shape.channels) + " rate " +
                         std::to_string(shape.rate));
            const Bytes file = format.encode(tone, shape.channels, shape.rate);
            Pcm pcm;
            ASSERT_TRUE(Decode(file, pcm));
            EXPECT_EQ(pcm.channels, shape.channels);
            EXPECT_EQ(pcm.rate, shape.rate);
            // Fatal on a mismatch, because the comparison below indexes pcm by the tone's size.
            ASSERT_EQ(pcm.Frames(), shape.frames);
            EXPECT_LT(RmsDifference(pcm, tone), format.tolerance);
            // A newly opened decoder must know the length before anything is read from it.
            const auto decoder = port::fmod::OpenDecoder(file.data(), file.size());
            EXPECT_EQ(decoder->Frames(), shape.frames);
        }
    }
}

TEST(DecodeWhole, ReadsWavSamplesExactly)
{
    // The values sit at the ends of the range and on both sides of a step of the high byte, where
    // rounding and truncation give different results.
    const std::vector<std::int16_t> samples = {-32768, -256, 0, 255, 256, 32767};
    Pcm pcm;
    ASSERT_TRUE(Decode(soundfiles::Wav(samples, 2, 8000, 16), pcm));
    // Dividing by 32768 is exact in float, so equality is fair here: -32768 gives -1.0, while
    // 32767 stays just below 1.
    EXPECT_EQ(pcm.samples, (std::vector<float>{-1.0f, -256 / 32768.0f, 0, 255 / 32768.0f, 256 / 32768.0f,
                                               32767 / 32768.0f}));
    ASSERT_TRUE(Decode(soundfiles::Wav(samples, 1, 8000, 8), pcm));
    // 8-bit samples keep the high byte: -256 becomes -1/128, 255 falls to 0, and 32767 becomes
    // 127/128.
    EXPECT_EQ(pcm.samples, (std::vector<float>{-1.0f, -1 / 128.0f, 0, 0, 1 / 128.0f, 127 / 128.0f}));
}

namespace {

// Low byte first, as RIFF stores numbers: Le(44100, 4) gives 44 AC 00 00. Bytes may be at most 4,
// the width of value.
Bytes Le(std::uint32_t value, int bytes)
{
    Bytes out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Leaves out the terminating zero, so a chunk id takes exactly four bytes.
Bytes Text(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); }

// A format chunk: tag, channels, rate, block align, bits.
Bytes FormatChunk(unsigned tag, unsigned channels, std::uint32_t rate, unsigned align, unsigned bits)
{
    // 16 is the length of the fields after it, 2+2+4+4+2+2, which makes the whole chunk 24 bytes.
    return Cat({Text("fmt "), Le(16, 4), Le(tag, 2), Le(channels, 2), Le(rate, 4), Le(rate * align, 4), Le(align, 2),
                Le(bits, 2)});
}

// The RIFF size counts the "WAVE" tag and the chunks but not the first eight bytes.
Bytes Riff(const Bytes& chunks) { return Cat({Text("RIFF"), Le(4 + chunks.size(), 4), Text("WAVE"), chunks}); }

// The declared length and the bytes present are separate so that a chunk can lie about its size.
// No pad byte is added; a caller that wants one counts it in present.
Bytes Chunk(const char* id, std::uint32_t declared, std::size_t present)
{
    return Cat({Text(id), Le(declared, 4), Bytes(present, 0x40)});
}

// Size must not exceed the file's, as the end iterator is not checked.
Bytes Prefix(const Bytes& file, std::size_t size) { return Bytes(file.begin(), file.begin() + size); }

} // namespace

// Damaged or foreign files load as nothing or as what they hold; never a crash or a
// read past the data (the sanitizers watch).
TEST(DecodeWhole, HandlesDamagedFiles)
{
    // Long enough for several Ogg pages: a page cut short is lost whole.
    constexpr int toneFrames = 8 * 44100;
    const auto tone = soundfiles::Sine(44100, 2, toneFrames, 441, 0.5);
    const Bytes ogg = soundfiles::Ogg(tone, 2, 44100);
    const Bytes mp3 = soundfiles::Mp3(tone, 2, 44100);
    const Bytes pcm16 = FormatChunk(1, 2, 44100, 4, 16);
    struct Case {
        const char* name;
        Bytes file;
        long frames; // -1: refused
    };
    // Frames follow from whole blocks of 4 bytes: 10 bytes present give 2, with the last 2 bytes
    // dropped. A LIST chunk of 3 bytes has a fourth as padding, which must be skipped to find the
    // data. The length 0xFFFFFFF0 would wrap a 32-bit offset if simply added. The format chunk cut
    // to 20 of its 24 bytes lacks block align and bits.
    const Case cases[] = {
        {"empty", {}, -1},
        {"text", Text("hello, world, this is not a sound"), -1},
        {"riff without chunks", Riff({}), -1},
        {"riff cut in its header", Prefix(Riff(pcm16), 10), -1},
        {"float samples", Riff(Cat({FormatChunk(3, 2, 44100, 8, 32), Chunk("data", 16, 16)})), -1},
        {"24-bit samples", Riff(Cat({FormatChunk(1, 2, 44100, 6, 24), Chunk("data", 12, 12)})), -1},
        {"three channels", Riff(Cat({FormatChunk(1, 3, 44100, 6, 16), Chunk("data", 12, 12)})), -1},
        {"block align off", Riff(Cat({FormatChunk(1, 2, 44100, 3, 16), Chunk("data", 12, 12)})), -1},
        {"rate 0", Riff(Cat({FormatChunk(1, 2, 0, 4, 16), Chunk("data", 12, 12)})), -1},
        {"format chunk cut", Riff(Prefix(pcm16, 20)), -1},
        {"data before format", Riff(Cat({Chunk("data", 12, 12), pcm16})), -1},
        {"no data chunk", Riff(pcm16), -1},
        {"empty data", Riff(Cat({pcm16, Chunk("data", 0, 0)})), -1},
        {"data longer than the file", Riff(Cat({pcm16, Chunk("data", 1000000, 10)})), 2},
        {"odd chunk padded before data", Riff(Cat({pcm16, Chunk("LIST", 3, 4), Chunk("data", 8, 8)})), 2},
        {"chunk length past the end", Riff(Cat({pcm16, Chunk("LIST", 0xFFFFFFF0u, 4)})), -1},
        {"ogg capture pattern only", Text("OggS"), -1},
        {"ogg headers cut", Prefix(ogg, 60), -1},
        {"mp3 id3 tag only", Cat({Text("ID3"), Bytes(7, 0)}), -1},
        {"mp3 sync then noise", Cat({Bytes{0xFF, 0xFB}, Text("not really a frame at all")}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pcm pcm;
        const bool loaded = Decode(c.file, pcm);
        EXPECT_EQ(loaded, c.frames >= 0);
        if (loaded) {
            EXPECT_EQ(pcm.Frames(), c.frames);
        }
    }
    // Cut after their headers, the compressed files give the frames before the cut.
    for (const Bytes* file : {&ogg, &mp3}) {
        Pcm pcm;
        ASSERT_TRUE(Decode(Prefix(*file, file->size() * 3 / 4), pcm));
        EXPECT_GT(pcm.Frames(), 0);
        // The count must be of frames really decoded; filling the lost part with silence up to the
        // full length would fail here.
        EXPECT_LT(pcm.Frames(), toneFrames);
    }
}
