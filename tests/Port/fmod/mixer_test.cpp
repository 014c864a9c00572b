#include "Port/fmod/mixer.h"

#include <algorithm>
#include <cmath>

#include "silentlibrary.h"

namespace {

using Samples = std::vector<std::int16_t>;

// Where each side of a voice sits for a pan: full level up to the centre, then
// linearly down to 0 at the far side.
double LeftGain(int pan) { return std::min(1.0, 2 * (1 - pan / 255.0)); }
double RightGain(int pan) { return std::min(1.0, 2 * pan / 255.0); }

// A voice as the reference sees it: its 16-bit source and how it is played.
struct ReferenceVoice {
    Samples source;
    int channels;
    int sourceRate;
    int frequency;
    int volume;
    int pan;

    // The voice's level on one side at output frame k, by linear interpolation.
    double At(int k, int side) const
    {
        const double at = k * static_cast<double>(frequency) / 44100;
        const auto i = static_cast<std::size_t>(at);
        const int c = channels == 2 ? side : 0;
        const std::size_t frames = source.size() / channels;
        const auto value = [&](std::size_t f) { return f < frames ? source[f * channels + c] / 32768.0 : 0.0; };
        const double s = value(i) + (value(i + 1) - value(i)) * (at - i);
        return s * volume / 255 * (side == 0 ? LeftGain(pan) : RightGain(pan));
    }
};

std::int16_t ToSample(double level)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(level, -1.0, 1.0) * 32767));
}

} // namespace

using Mixer = SilentLibrary;

// Two tones at their own volume, pan and frequency (one resampled down, one up, one
// mono, one stereo), summed, equal a reference computed here to within 1 LSB.
TEST_F(Mixer, MixesResampledPannedVoicesAsTheReference)
{
    struct Case {
        int panA, panB, master;
    };
    for (const Case c : {Case{0, 255, 255}, Case{127, 127, 255}, Case{255, 0, 255}, Case{127, 64, 128}}) {
        SCOPED_TRACE(testing::Message() << "pans " << c.panA << ", " << c.panB << " master " << c.master);
        const ReferenceVoice a{soundfiles::Sine(22050, 1, 4000, 500, 0.6), 1, 22050, 33075, 200, c.panA};
        const ReferenceVoice b{soundfiles::Sine(44100, 2, 4000, 1200, 0.7), 2, 44100, 55125, 100, c.panB};
        int channel = 0;
        for (const ReferenceVoice* v : {&a, &b}) {
            FSOUND_SAMPLE* sample = LoadSample(soundfiles::Wav(v->source, v->channels, v->sourceRate, 16));
            ASSERT_EQ(FSOUND_PlaySound(channel, sample), channel);
            FSOUND_SetVolume(channel, v->volume);
            FSOUND_SetPan(channel, v->pan);
            FSOUND_SetFrequency(channel, v->frequency);
            ++channel;
        }
        FSOUND_SetSFXMasterVolume(c.master);
        const int frames = 3000;
        const Samples out = Mix(frames);
        int worst = 0;
        for (int k = 0; k < frames; ++k)
            for (int side = 0; side < 2; ++side) {
                const double level = (a.At(k, side) + b.At(k, side)) * c.master / 255;
                worst = std::max(worst, std::abs(out[2 * k + side] - ToSample(level)));
            }
        EXPECT_LE(worst, 1);
        FSOUND_StopSound(FSOUND_ALL);
    }
}

// A 22050 Hz sample at its own frequency on a 44100 Hz output: every other frame is a
// source frame, the ones between are the midpoints, and the last one leads to silence.
TEST_F(Mixer, PlaysAtTheSampleRateWithMidpointsBetween)
{
    const Samples source = {0, 1000, -3000, 8000, 8000, -32768};
    FSOUND_SAMPLE* sample = LoadSample(soundfiles::Wav(source, 1, 22050, 16));
    int frequency = 0;
    ASSERT_TRUE(FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr));
    EXPECT_EQ(frequency, 22050);
    FSOUND_PlaySound(0, sample);
    FSOUND_SetPan(0, 0);
    const Samples left = Side(Mix(14), 0);
    const Samples expected = {0, 500, 1000, -1000, -3000, 2500, 8000, 8000, 8000, -12384, -32768, -16384, 0, 0};
    ASSERT_EQ(left.size(), expected.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_NEAR(left[i], expected[i] * 32767.0 / 32768, 1) << "frame " << i;
    EXPECT_FALSE(FSOUND_IsPlaying(0));
}

// Full level up to the centre, linearly down to nothing at the far side.
TEST_F(Mixer, PansWithCentreAtFullLevel)
{
    FSOUND_SAMPLE* half = LoadSample(soundfiles::Wav(Samples(64, 16384), 1, 44100, 16));
    struct Case {
        int pan;
        int left, right; // 0.5 x 32767 x side gain
    };
    const Case cases[] = {{0, 16384, 0}, {64, 16384, 8224}, {127, 16384, 16320}, {128, 16320, 16384},
                          {255, 0, 16384}, {-40, 16384, 0}, {300, 0, 16384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        FSOUND_PlaySound(0, half);
        FSOUND_SetPan(0, c.pan);
        const Samples out = Mix(1);
        EXPECT_NEAR(out[0], c.left, 1);
        EXPECT_NEAR(out[1], c.right, 1);
    }
}

// A sample ends after its last frame unless it loops; a loop goes on from the first
// frame, interpolating across the seam.
TEST_F(Mixer, EndsOrLoopsAtTheLastFrame)
{
    const Samples source = {4000, 8000, 12000, 16000};
    FSOUND_SAMPLE* sample = LoadSample(soundfiles::Wav(source, 1, 44100, 16));
    const auto left = [](const Samples& out) {
        Samples side = Side(out, 0);
        for (std::int16_t& s : side)
            s = static_cast<std::int16_t>(std::lround(s * 32768.0 / 32767 / 1000) * 1000);
        return side;
    };

    FSOUND_PlaySound(0, sample);
    FSOUND_SetPan(0, 0);
    EXPECT_EQ(left(Mix(6)), (Samples{4000, 8000, 12000, 16000, 0, 0}));
    EXPECT_FALSE(FSOUND_IsPlaying(0));

    FSOUND_PlaySound(0, sample);
    FSOUND_SetPan(0, 0);
    FSOUND_SetLoopMode(0, FSOUND_LOOP_NORMAL);
    EXPECT_EQ(left(Mix(9)), (Samples{4000, 8000, 12000, 16000, 4000, 8000, 12000, 16000, 4000}));
    FSOUND_SetFrequency(0, 22050);
    EXPECT_EQ(left(Mix(8)), (Samples{8000, 10000, 12000, 14000, 16000, 10000, 4000, 6000}));
    EXPECT_TRUE(FSOUND_IsPlaying(0));

    // A sample loaded looping starts looping.
    FSOUND_SAMPLE* looping = LoadSample(soundfiles::Wav(source, 1, 44100, 16), FSOUND_LOOP_NORMAL);
    FSOUND_PlaySound(1, looping);
    FSOUND_StopSound(0);
    FSOUND_SetPan(1, 0);
    EXPECT_EQ(left(Mix(6)), (Samples{4000, 8000, 12000, 16000, 4000, 8000}));
}

TEST_F(Mixer, PausesStopsAndClamps)
{
    const Samples source = {10000, 20000, 30000, 32767, 32767, 32767, 32767, 32767};
    FSOUND_SAMPLE* sample = LoadSample(soundfiles::Wav(source, 1, 44100, 16));
    FSOUND_PlaySound(0, sample);
    FSOUND_SetPan(0, 0);
    Mix(1);
    EXPECT_TRUE(FSOUND_SetPaused(0, true));
    EXPECT_EQ(Mix(3), Samples(6, 0));
    EXPECT_TRUE(FSOUND_IsPlaying(0));
    FSOUND_SetPaused(FSOUND_ALL, false);
    EXPECT_NEAR(Mix(1)[0], 20000, 1);

    // A second voice of the same sample drives the sum past full scale.
    FSOUND_PlaySound(1, sample);
    FSOUND_SetPan(1, 0);
    const Samples loud = Side(Mix(3), 0);
    EXPECT_EQ(loud[1], 32767);
    EXPECT_EQ(loud[2], 32767);

    EXPECT_TRUE(FSOUND_StopSound(FSOUND_ALL));
    EXPECT_FALSE(FSOUND_IsPlaying(FSOUND_ALL));
    EXPECT_EQ(Mix(2), Samples(4, 0));
}

// Calls on channels that do not exist fail and touch nothing; FSOUND_FREE plays on the
// first idle channel until none is left.
TEST_F(Mixer, RefusesChannelsOutOfRange)
{
    FSOUND_SAMPLE* sample = LoadSample(soundfiles::Wav(Samples(100, 1000), 1, 44100, 16));
    EXPECT_EQ(FSOUND_GetMaxChannels(), 48);
    EXPECT_EQ(FSOUND_GetOutputRate(), 44100);
    for (int channel : {-2, 48, 1000}) {
        EXPECT_EQ(FSOUND_PlaySound(channel, sample), -1);
        EXPECT_FALSE(FSOUND_SetVolume(channel, 10));
        EXPECT_FALSE(FSOUND_IsPlaying(channel));
        EXPECT_FALSE(FSOUND_StopSound(channel));
    }
    EXPECT_EQ(FSOUND_PlaySound(0, nullptr), -1);
    FSOUND_PlaySound(1, sample);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), 0);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), 2);
    for (int channel = 3; channel < 48; ++channel)
        FSOUND_PlaySound(channel, sample);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), -1);
}
