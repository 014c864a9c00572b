#include "Port/fmod/stream.h"

#include <cmath>
#include <string>

#include "Port/fmod/decoder.h"
#include "silentlibrary.h"

namespace {

using Samples = std::vector<std::int16_t>;

// What a file plays as at full volume, centred on pan 0's left side: its decoded frames
// turned into 16-bit output, times the given number of passes.
Samples Expected(const soundfiles::Bytes& file, int passes)
{
    port::fmod::Pcm pcm;
    EXPECT_TRUE(port::fmod::DecodeWhole(file.data(), file.size(), pcm));
    Samples out;
    for (int pass = 0; pass < passes; ++pass)
        for (std::int64_t f = 0; f < pcm.Frames(); ++f)
            out.push_back(static_cast<std::int16_t>(std::lrint(pcm.samples[f * pcm.channels] * 32767.0f)));
    return out;
}

int MaxDifference(const Samples& a, const Samples& b)
{
    int worst = a.size() == b.size() ? 0 : 65536;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

} // namespace

using Stream = SilentLibrary;

// A stream decodes block by block as it plays; what it plays is the file's frames in
// order, across block ends, and a looping stream goes on from its start with no gap.
TEST_F(Stream, PlaysEveryFrameAndLoopsWithoutAGap)
{
    const Samples tone = soundfiles::Sine(44100, 1, 5000, 441, 0.5);
    const struct {
        std::string name;
        soundfiles::Bytes file;
    } formats[] = {{"wav", soundfiles::Wav(tone, 1, 44100, 16)},
                   {"ogg", soundfiles::Ogg(tone, 1, 44100)},
                   {"mp3", soundfiles::Mp3(tone, 1, 44100)}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        FSOUND_STREAM* once = OpenStream(format.file);
        ASSERT_NE(once, nullptr);
        ASSERT_EQ(FSOUND_Stream_Play(0, once), 0);
        FSOUND_SetPan(0, 0);
        EXPECT_LE(MaxDifference(Side(Mix(5000), 0), Expected(format.file, 1)), 1);
        EXPECT_TRUE(FSOUND_IsPlaying(0));
        EXPECT_EQ(Side(Mix(2), 0), (Samples{0, 0}));
        EXPECT_FALSE(FSOUND_IsPlaying(0));

        FSOUND_STREAM* looping = OpenStream(format.file, FSOUND_LOOP_NORMAL);
        FSOUND_Stream_Play(1, looping);
        FSOUND_SetPan(1, 0);
        EXPECT_LE(MaxDifference(Side(Mix(15000), 0), Expected(format.file, 3)), 1);
        EXPECT_TRUE(FSOUND_IsPlaying(1));
        FSOUND_StopSound(1);
    }
}

// Half speed across the loop point interpolates from the last frame to the first.
TEST_F(Stream, InterpolatesAcrossTheLoopPoint)
{
    const Samples source = {2000, 4000, 6000, 8000, 10000};
    const soundfiles::Bytes file = soundfiles::Wav(source, 1, 22050, 16);
    FSOUND_Stream_Play(0, OpenStream(file, FSOUND_LOOP_NORMAL));
    FSOUND_SetPan(0, 0);
    Samples left = Side(Mix(14), 0);
    for (std::int16_t& s : left)
        s = static_cast<std::int16_t>(std::lround(s * 32768.0 / 32767));
    EXPECT_EQ(left, (Samples{2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 6000, 2000, 3000, 4000, 5000}));
}

// A stream has one play position: playing it again moves it, from its start.
TEST_F(Stream, PlaysOnOneChannelAtATime)
{
    const Samples ramp = {1000, 2000, 3000, 4000, 5000, 6000};
    const soundfiles::Bytes file = soundfiles::Wav(ramp, 1, 44100, 16);
    FSOUND_STREAM* stream = OpenStream(file);
    FSOUND_Stream_Play(3, stream);
    FSOUND_SetPan(3, 0);
    Mix(3);
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    EXPECT_FALSE(FSOUND_IsPlaying(3));
    EXPECT_TRUE(FSOUND_IsPlaying(0));
    FSOUND_SetPan(0, 0);
    EXPECT_NEAR(Mix(1)[0], 1000, 1);

    EXPECT_TRUE(FSOUND_Stream_Stop(stream));
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    // Playing a sample on its channel takes the channel from the stream.
    FSOUND_Stream_Play(5, stream);
    FSOUND_PlaySound(5, LoadSample(file));
    EXPECT_EQ(FSOUND_Stream_Play(6, stream), 6);
    EXPECT_TRUE(FSOUND_IsPlaying(5));
}

TEST_F(Stream, OpensAtOnceAndTellsItsLength)
{
    const soundfiles::Bytes file = soundfiles::Ogg(soundfiles::Sine(44100, 2, 66150, 441, 0.5), 2, 44100);
    FSOUND_STREAM* stream = OpenStream(file);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(FSOUND_Stream_GetOpenState(stream), 0);
    EXPECT_EQ(FSOUND_Stream_GetLengthMs(stream), 1500);
    EXPECT_EQ(FSOUND_Stream_GetOpenState(nullptr), -1);
    EXPECT_EQ(FSOUND_Stream_GetLengthMs(nullptr), 0);
    EXPECT_EQ(FSOUND_Stream_Play(0, nullptr), -1);
    EXPECT_EQ(OpenStream(soundfiles::Bytes(100, 7)), nullptr);
    const std::string text = "not a sound";
    EXPECT_EQ(FSOUND_Stream_Open(text.data(), FSOUND_LOADMEMORY, 0, 0), nullptr);
}

// Closing a playing stream stops its channel first.
TEST_F(Stream, ClosesWhilePlaying)
{
    const soundfiles::Bytes file = soundfiles::Wav(soundfiles::Sine(44100, 2, 9000, 441, 0.5), 2, 44100, 16);
    FSOUND_STREAM* stream = FSOUND_Stream_Open(reinterpret_cast<const char*>(file.data()),
                                               FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL, 0, static_cast<int>(file.size()));
    FSOUND_Stream_Play(0, stream);
    Mix(3000);
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    EXPECT_EQ(Mix(10), Samples(20, 0));
}
