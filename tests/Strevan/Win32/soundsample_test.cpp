#include "Strevan/Win32/soundsample.h"

#include <cstring>

#include "Port/w32/clock.h"
#include "Strevan/Resources/loaderhooks.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/dummyaudio.h"
#include "support/sound/silentsoundsystem.h"

using namespace soundtest;

namespace {

using SoundSampleTest = SilentSoundSystem;

soundfiles::Bytes StereoOgg(int rate, double seconds)
{
    const int frames = static_cast<int>(rate * seconds + 0.5);
    return soundfiles::Ogg(soundfiles::Sine(rate, 2, frames, 441, 0.5), 2, rate);
}

// The length comes from the sound's own rate, whatever the output rate.
TEST_F(SoundSampleTest, LengthInSeconds)
{
    struct Case {
        const char* name;
        soundfiles::Bytes file;
        bool asStream;
        float seconds;
    };
    const Case cases[] = {
        {"22050 Hz sample", Tone(22050, 0.7), false, 0.7f},
        {"22050 Hz stream", Tone(22050, 0.7), true, 0.7f},
        {"44.1 kHz Ogg sample", StereoOgg(44100, 1.5), false, 1.5f},
        {"44.1 kHz Ogg stream", StereoOgg(44100, 1.5), true, 1.5f},
        {"damaged sample", soundfiles::Bytes(100, 0xEE), false, 0},
        {"damaged stream", soundfiles::Bytes(100, 0xEE), true, 0},
        {"empty sample", {}, false, 0},
        {"empty stream", {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundSample sample("sfx.length");
        ::testing::internal::CaptureStdout();
        Load(sample, c.file, c.asStream);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(sample.GetLength(), c.seconds);
        const bool loaded = c.seconds > 0;
        EXPECT_EQ(sample.sample != nullptr, loaded && !c.asStream);
        EXPECT_EQ(sample.stream != nullptr, loaded && c.asStream);
        EXPECT_EQ(printed, c.asStream && !loaded ? "FSOUND_Stream_Open() failed\n" : "");
    }
    SoundSample never("sfx.never");
    EXPECT_EQ(never.GetLength(), 0);
}

// A stream plays from its own copy of the file, opened at once.
TEST_F(SoundSampleTest, StreamKeepsTheFileAndOpensWithoutWaiting)
{
    soundfiles::Bytes file = Tone(outputRate, 0.2);
    SoundSample music("music.short");
    Load(music, file, true, true);
    ASSERT_NE(music.stream, nullptr);
    ASSERT_NE(music.streamData, nullptr);
    EXPECT_STREQ(music.streamData->GetName(), "music.short");
    ASSERT_EQ(music.streamData->size, static_cast<std::int32_t>(file.size()));
    EXPECT_EQ(std::memcmp(music.streamData->Data(), file.data(), file.size()), 0);
    EXPECT_EQ(port::TestClock::SleptMilliseconds(), 0);

    // Loading again drops the stream and its file.
    Load(music, file);
    EXPECT_NE(music.sample, nullptr);
    EXPECT_EQ(music.stream, nullptr);
    EXPECT_EQ(music.streamData, nullptr);
}

// A looping stream keeps playing past its end; one that does not loop ends.
TEST_F(SoundSampleTest, StreamLoopsWhenAsked)
{
    SoundSample looping("music.loop"), once("music.once");
    Load(looping, Tone(outputRate, 0.2), true, true);
    Load(once, Tone(outputRate, 0.2), true, false);
    FSOUND_Stream_Play(0, looping.stream);
    FSOUND_Stream_Play(1, once.stream);
    clock.AdvanceMilliseconds(500);
    EXPECT_TRUE(FSOUND_IsPlaying(0));
    EXPECT_FALSE(FSOUND_IsPlaying(1));
}

// Deleting a sound stops every channel that holds it before its handles go.
TEST_F(SoundSampleTest, DeletingStopsTheChannelsThatHoldIt)
{
    for (bool asStream : {false, true}) {
        SCOPED_TRACE(asStream);
        auto* sample = new SoundSample("sfx.twice");
        Load(*sample, Tone(outputRate, 1.0), asStream);
        const int first = sound.PlaySample(sample, 2, 0, -1);
        const int second = sound.PlaySample(sample, 2, 0.5f, -1);
        sound.Update(0);
        delete sample;
        for (int channel : {first, second}) {
            EXPECT_FALSE(sound.IsChannelPlaying(channel));
            EXPECT_EQ(sound.GetChannelSample(channel), nullptr);
            EXPECT_FALSE(FSOUND_IsPlaying(channel));
        }
        Step(0.125f);
    }
}

// A sound that notes, as it is deleted, whether a channel still holds it.
class WatchedSample : public SoundSample {
public:
    explicit WatchedSample(bool& heldAtDelete) : SoundSample("sfx.watched"), held(heldAtDelete) {}
    ~WatchedSample() override { held = SoundSystem::Instance()->FindChannel(this) != -1; }

private:
    bool& held;
};

// The loader's release stops every channel holding a sound before deleting it, while
// the device thread mixes (output 2 opens the SDL dummy device; the address sanitizer
// watches the freed sound and its handle).
TEST(StopChannelsPlaying, ReleaseStopsEveryChannelBeforeTheDelete)
{
    UseDummyAudioDriver();
    int window = 0;
    SoundSystem sound;
    ASSERT_NO_THROW(sound.Init(&window, 48, outputRate));
    ResourceLoader loader;
    const soundfiles::Bytes file = Tone(outputRate, 2.0);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        bool heldAtDelete = true;
        auto* sample = new WatchedSample(heldAtDelete);
        Load(*sample, file);
        loader.AddResource(sample);
        const int first = sound.PlaySample(sample, 2, 0, -1);
        const int second = sound.PlaySample(sample, 2, 0, -1);
        sound.Update(0.01f);
        EXPECT_TRUE(FSOUND_IsPlaying(first));
        EXPECT_TRUE(FSOUND_IsPlaying(second));

        loader.Release(sample);
        EXPECT_FALSE(heldAtDelete);
        EXPECT_EQ(loader.Find("sfx.watched"), nullptr);
        for (int channel : {first, second}) {
            EXPECT_FALSE(sound.IsChannelPlaying(channel));
            EXPECT_FALSE(FSOUND_IsPlaying(channel));
        }
        sound.Update(0.01f);
    }
    // Other resources are no concern of the sound system.
    auto* raw = new RawResource("raw.bytes", 16);
    loader.AddResource(raw);
    loader.Release(raw);
    EXPECT_EQ(loader.Find("raw.bytes"), nullptr);
    sound.Shutdown();
}

} // namespace
