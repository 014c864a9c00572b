/*
 * Plays generated sounds through the sound system without an audio device and checks what each
 * channel does. The scenario table drives one parameterised test, which steps the clock, notes the
 * state of one channel after each update and compares the marks with a timeline. The other tests
 * look at volumes, pan, channel allocation and bad arguments, often by mixing a frame and reading
 * its left and right values. The last one checks which outputs Init tries. A sound told to play is
 * not heard until the next update, so many tests call Update(0) first.
 */
#include "Strevan/Win32/fmodsound.h"

#include <cmath>
#include <functional>
#include <string>

#include "Port/fmod/fmod.h"
#include "Port/w32/clock.h"
#include "Strevan/Common/exception.h"
#include "support/dummyaudio.h"
#include "support/sound/silentsoundsystem.h"

using namespace soundtest;

namespace {

// The sounds the scenarios play.
struct Sounds {
    Sounds()
    {
        Load(shortTone, Tone(outputRate, 0.3));
        Load(shortStream, Tone(outputRate, 0.3), true);
        Load(longTone, Tone(11025, 4.0));
        // These 64 equal bytes are no sound file, so this sample fails to load.
        Load(broken, soundfiles::Bytes(64, 0x5A));
    }
    SoundSample shortTone{"sfx.short"};
    SoundSample shortStream{"music.short"};
    SoundSample longTone{"sfx.long"};
    SoundSample broken{"sfx.broken"};
};

// Sets a channel up for repeated plays of a sound and tells it to play.
int PlayRepeated(SoundSystem& sound, SoundSample& sample, int repeats, float delay)
{
    const int channel = sound.AllocChannel(2);
    sound.SetChannelSample(channel, &sample);
    // A repeat count of 0 means endless. The delay is the silent gap after a play, and the last
    // play has one too.
    sound.SetChannelRepeat(channel, repeats, delay);
    // No start delay, and -1 sets no maximum duration.
    sound.Play(channel, 0, -1);
    return channel;
}

// One update scenario, stepped by 0.125 s (exact in binary). The timeline has one mark
// per update: P playing, w told to play but silent (delay, gap), - stopped, ! a sound
// the channel no longer owns.
struct UpdateCase {
    const char* name;
    std::function<int(SoundSystem&, Sounds&)> start;
    // Its length also sets how many updates the scenario runs.
    std::string timeline;
    // Gets the number of the coming update, counted from 1, and runs before the clock moves.
    std::function<void(SoundSystem&, int channel, int update)> beforeUpdate = nullptr;
    // The channel volume expected after an update; when empty, the volume is not checked.
    std::function<float(int update)> volumeAfter = nullptr;
};

// The volume a linear fade should have reached after a number of updates. It stays at the target
// once the time is up: from 1 to 0 in 2 s, step 5 gives 0.6875 and step 16 or later gives 0.
float Fade(float from, float to, float seconds, int steps)
{
    const float done = std::min(steps * 0.125f / seconds, 1.0f);
    return from + (to - from) * done;
}

// With steps of 0.125 s, a delay of 1.5 s is reached at update 12, so eleven w marks come first. A
// 0.3 s tone shows three P marks: it is 0.25 s old at the third and would be 0.375 s old at the
// fourth. A limit of 3 s stops the long tone at update 24.
const UpdateCase updateCases[] = {
    {"DelayStartsAtTheUpdateThatReachesIt",
     [](SoundSystem& s, Sounds& x) { return s.PlaySample(&x.shortTone, 2, 1.5f, -1); },
     "wwwwwwwwwwwPPP---"},
    {"MaximumDurationStopsALongerSound",
     [](SoundSystem& s, Sounds& x) { return s.PlaySample(&x.longTone, 2, 0, 3); },
     "PPPPPPPPPPPPPPPPPPPPPPP--"},
    {"ThreePlaysWithGaps", [](SoundSystem& s, Sounds& x) { return PlayRepeated(s, x.shortTone, 3, 0.5f); },
     "PPPwwwPPPwwwPPPwww---"},
    // The channel handed out again keeps the half-second repeat delay of its last use: after
    // its one play it waits that long before it stops.
    {"AllocatedChannelKeepsItsRepeatDelay",
     [](SoundSystem& s, Sounds& x) {
         const int used = PlayRepeated(s, x.shortTone, 3, 0.5f);
         s.StopChannel(used);
         const int channel = s.AllocChannel(2);
         EXPECT_EQ(channel, used);
         s.SetChannelSample(channel, &x.shortTone);
         s.Play(channel, 0, -1);
         return channel;
     },
     "PPPwww---"},
    {"EndlessSampleLoopsInTheLibrary",
     [](SoundSystem& s, Sounds& x) { return PlayRepeated(s, x.shortTone, 0, 0.5f); },
     "PPPPPPPPPPPPPPPPPPPPPPPP"},
    {"EndlessStreamRestartsAfterTheDelay",
     [](SoundSystem& s, Sounds& x) { return PlayRepeated(s, x.shortStream, 0, 0.5f); },
     "PPPwwwPPPwwwPPPwwwPPPwww"},
    {"VolumeFadesLinearly",
     [](SoundSystem& s, Sounds& x) {
         const int channel = s.PlaySample(&x.longTone, 2, 0, -1);
         // The fade takes 16 updates; the marks after that show that a channel at volume 0 goes on
         // playing.
         s.SetChannelVolume(channel, 0, 2);
         return channel;
     },
     "PPPPPPPPPPPPPPPPPPPP", nullptr, [](int update) { return Fade(1, 0, 2, update); }},
    {"SecondFadeReplacesTheFirst",
     [](SoundSystem& s, Sounds& x) {
         const int channel = s.PlaySample(&x.longTone, 2, 0, -1);
         s.SetChannelVolume(channel, 0, 2);
         return channel;
     },
     "PPPPPPPPPPPPPPPP",
     [](SoundSystem& s, int channel, int update) {
         // Four updates have brought the volume to 0.75 by now, and the new fade starts from
         // there, with update 5 as its first step.
         if (update == 5)
             s.SetChannelVolume(channel, 1, 1);
     },
     [](int update) { return update <= 4 ? Fade(1, 0, 2, update) : Fade(0.75f, 1, 1, update - 4); }},
    {"PausedChannelKeepsItsFadeAndItsTime",
     [](SoundSystem& s, Sounds& x) {
         const int channel = s.PlaySample(&x.longTone, 2, 0, 2);
         s.SetChannelVolume(channel, 0, 2);
         return channel;
     },
     "PPPPPPPPPPPPPPPPPPP--",
     [](SoundSystem& s, int, int update) {
         // The pause covers updates 5 to 8. The fade stands at step 4 meanwhile and goes on with
         // step 5 at update 9, and the 2 s limit is met at update 20 instead of 16. A paused
         // channel still counts as playing, so the marks stay P.
         if (update == 5)
             s.PauseAll();
         if (update == 9)
             s.ResumeAll();
     },
     [](int update) { return Fade(1, 0, 2, update <= 4 ? update : std::max(4, update - 4)); }},
    {"FailedSampleFreesItsChannel", [](SoundSystem& s, Sounds& x) { return s.PlaySample(&x.broken, 2, 0, -1); },
     "---"},
    {"FailedSampleFreesItsChannelAfterTheDelay",
     [](SoundSystem& s, Sounds& x) { return s.PlaySample(&x.broken, 2, 0.5f, -1); }, "www--"},
};

// GoogleTest finds this function by its parameter type and prints the name, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const UpdateCase& scenario, std::ostream* out) { *out << scenario.name; }

class SoundSystemUpdate : public SilentSoundSystem, public ::testing::WithParamInterface<UpdateCase> {
protected:
    // Combines what the sound system believes with what the library reports, so a disagreement
    // between them gets a mark of its own.
    char Observe(int channel) const
    {
        const bool told = sound.IsChannelPlaying(channel);
        const bool heard = FSOUND_IsPlaying(channel);
        return told ? (heard ? 'P' : 'w') : (heard ? '!' : '-');
    }

    Sounds sounds;
};

TEST_P(SoundSystemUpdate, FollowsTheTimeline)
{
    const UpdateCase& scenario = GetParam();
    const int channel = scenario.start(sound, sounds);
    ASSERT_NE(channel, -1);
    std::string seen;
    for (int update = 1; update <= static_cast<int>(scenario.timeline.size()); ++update) {
        // The hook runs first, then the step, then the observation; the update numbers in the
        // table count on this order.
        if (scenario.beforeUpdate)
            scenario.beforeUpdate(sound, channel, update);
        Step(0.125f);
        seen += Observe(channel);
        if (scenario.volumeAfter) {
            EXPECT_FLOAT_EQ(sound.GetChannelVolume(channel), scenario.volumeAfter(update)) << "update " << update;
        }
    }
    EXPECT_EQ(seen, scenario.timeline);
}

// Reads the table during static initialisation, so the table must be defined above it. The names
// become test names and must be unique, with letters and digits.
INSTANTIATE_TEST_SUITE_P(Scenarios, SoundSystemUpdate, ::testing::ValuesIn(updateCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SoundSystemTest : public SilentSoundSystem {
protected:
    void SetUp() override
    {
        SilentSoundSystem::SetUp();
        // 16384 is half of full scale, the 0.5 in Heard.
        Load(level, Level(16384, 4000));
    }

    // The left or right output of a full-scale half level through library volume and
    // pan, as the mixer gives it.
    static long Heard(int libraryVolume, float sideGain = 1)
    {
        // Volume 255 gives 16384 and volume 178 gives 11436. The tests allow a difference of 1 for
        // the mixer's rounding.
        return std::lrint(0.5 * libraryVolume / 255.0 * sideGain * 32767.0);
    }

    SoundSample level{"sfx.level"};
};

// Library volume: group volume x channel volume x 255, but x 178.5 for music (group
// 0), applied when the play starts and again when the group volume changes.
TEST_F(SoundSystemTest, LibraryVolumeByGroup)
{
    struct Case {
        int group;
        int channel;
        float groupVolume;
        float channelVolume;
        int libraryVolume;
    };
    // Fractions are dropped: music at full volume is 178.5 and gives 178, and 0.5 x 0.5 x 255 is
    // 63.75 and gives 63.
    const Case cases[] = {
        {0, musicChannel, 1, 1, 178},       {1, ambienceChannel, 1, 1, 255}, {2, effectChannel, 1, 1, 255},
        {3, voiceChannel, 1, 1, 255},       {0, musicChannel, 0.5f, 1, 89},  {2, effectChannel, 0.5f, 0.5f, 63},
        {1, ambienceChannel, 1, 0.25f, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.group << " at " << c.groupVolume << " x " << c.channelVolume);
        sound.SetGroupVolume(c.group, c.groupVolume);
        ASSERT_EQ(sound.PlaySample(&level, c.group, 0, -1), c.channel);
        sound.SetChannelVolume(c.channel, c.channelVolume, 0);
        EXPECT_EQ(sound.ChannelVolume(c.channel), c.libraryVolume);
        sound.Update(0);
        EXPECT_NEAR(MixFrame()[0], Heard(c.libraryVolume), 1);
        // The sound is playing now, so silence in the next frame shows that a group change reaches
        // channels already in use.
        sound.SetGroupVolume(c.group, 0);
        EXPECT_EQ(MixFrame()[0], 0);
        // Frees the channel and restores the group, since later cases expect the same channel
        // number and a full group volume.
        sound.StopChannel(c.channel);
        sound.SetGroupVolume(c.group, 1);
    }
}

TEST_F(SoundSystemTest, GroupVolumeIsClampedAndGroupsKeepTheirChannels)
{
    sound.SetGroupVolume(1, 1.5f);
    EXPECT_EQ(sound.GetGroupVolume(1), 1);
    sound.SetGroupVolume(1, -1);
    EXPECT_EQ(sound.GetGroupVolume(1), 0);
    EXPECT_EQ(sound.GetGroupVolume(0), 1);
    // Together these make 48 channels. Group 2 holds channels 11 to 47, which are its 37.
    const int counts[] = {2, 7, 37, 2};
    for (int group = 0; group < 4; ++group)
        EXPECT_EQ(sound.CountGroupChannels(group), counts[group]);
    EXPECT_EQ(sound.GetChannelGroup(8), 1);
    EXPECT_EQ(sound.GetChannelGroup(47), 2);
}

// AllocChannel hands out the first channel of the group that is not playing, fresh
// but for its group, and sets the library to volume 255 and pan 127 at once.
TEST_F(SoundSystemTest, AllocChannelResetsTheChannelAndTheLibraryLevels)
{
    // Goes straight to the library, so the sound system still takes the channel for free. The low
    // volume and the left pan would be heard below if AllocChannel did not reset them.
    FSOUND_PlaySound(effectChannel, level.sample);
    FSOUND_SetVolume(effectChannel, 10);
    FSOUND_SetPan(effectChannel, 0);
    ASSERT_EQ(sound.AllocChannel(2), effectChannel);
    const auto frame = MixFrame();
    EXPECT_NEAR(frame[0], Heard(255), 1);
    // Pan 127 is just left of the middle: the left side is at full level, the right side at 2 x
    // 127 / 255.
    EXPECT_NEAR(frame[1], Heard(255, 254 / 255.0f), 1);

    sound.PlaySample(&level, 3, 1, 5);
    sound.SetChannelVolume(voiceChannel, 0.2f, 0);
    sound.StopChannel(voiceChannel);
    ASSERT_EQ(sound.AllocChannel(3), voiceChannel);
    EXPECT_EQ(sound.GetChannelVolume(voiceChannel), 1);
    EXPECT_EQ(sound.GetChannelGroup(voiceChannel), 3);
    EXPECT_EQ(sound.GetChannelSample(voiceChannel), nullptr);

    EXPECT_EQ(sound.PlaySample(&level, 0, 0, -1), 0);
    EXPECT_EQ(sound.PlaySample(&level, 0, 0, -1), 1);
    // Group 0 has two channels and both are taken, so the third play finds none.
    EXPECT_EQ(sound.PlaySample(&level, 0, 0, -1), -1);
}

// Pan at once and faded: 0 is all left, 1 all right.
TEST_F(SoundSystemTest, PanMovesTheSoundBetweenTheSides)
{
    const int channel = sound.PlaySample(&level, 2, 0, -1);
    sound.Update(0);
    sound.SetChannelPan(channel, 0, 0);
    auto frame = MixFrame();
    EXPECT_NEAR(frame[0], Heard(255), 1);
    EXPECT_EQ(frame[1], 0);
    // Two updates of 0.125 s complete this fade of 0.25 s.
    sound.SetChannelPan(channel, 1, 0.25f);
    sound.Update(0.125f);
    sound.Update(0.125f);
    frame = MixFrame();
    EXPECT_EQ(frame[0], 0);
    EXPECT_NEAR(frame[1], Heard(255), 1);
}

TEST_F(SoundSystemTest, SetChannelSampleAppliesTheSampleFrequency)
{
    SoundSample slow("sfx.slow"), stream("music.slow");
    Load(slow, Tone(22050, 0.1));
    Load(stream, Tone(22050, 0.1), true);
    // The result is the frequency taken from the sample; a stream or no sample gives 0.
    EXPECT_EQ(sound.SetChannelSample(effectChannel, &slow), 22050);
    EXPECT_EQ(sound.SetChannelSample(effectChannel + 1, &stream), 0);
    EXPECT_EQ(sound.SetChannelSample(effectChannel + 2, nullptr), 0);
    EXPECT_EQ(sound.GetChannelSample(effectChannel), &slow);
    EXPECT_EQ(sound.FindChannel(&slow), effectChannel);
    EXPECT_EQ(sound.FindChannel(&stream), effectChannel + 1);
    EXPECT_EQ(sound.FindChannel(&level), -1);
}

// A stream has one play position: playing it on a second channel says so and moves it.
TEST_F(SoundSystemTest, StreamPlayedOnASecondChannelMovesThere)
{
    SoundSample music("music.theme");
    Load(music, Tone(outputRate, 1.0), true);
    ASSERT_EQ(sound.PlaySample(&music, 2, 0, -1), effectChannel);
    sound.Update(0);
    // The first channel is playing, so this is the next one of the group, 12.
    const int second = sound.AllocChannel(2);
    sound.SetChannelSample(second, &music);
    ::testing::internal::CaptureStdout();
    sound.Play(second, 0, -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "SoundSystem::Play stream = music.theme channel = 12  > already playing in channel = 11\n");
    sound.Update(0);
    EXPECT_TRUE(FSOUND_IsPlaying(second));
    EXPECT_FALSE(FSOUND_IsPlaying(effectChannel));
}

TEST_F(SoundSystemTest, StopAllPauseAllAndResumeAll)
{
    const int first = sound.PlaySample(&level, 2, 0, -1);
    const int second = sound.PlaySample(&level, 1, 0, -1);
    sound.Update(0);
    sound.PauseAll();
    EXPECT_EQ(MixFrame()[0], 0);
    sound.ResumeAll();
    EXPECT_NE(MixFrame()[0], 0);
    sound.StopAll();
    for (int channel : {first, second}) {
        EXPECT_FALSE(sound.IsChannelPlaying(channel));
        // StopAll also takes the sample off the channel.
        EXPECT_EQ(sound.GetChannelSample(channel), nullptr);
    }
    EXPECT_FALSE(FSOUND_IsPlaying(FSOUND_ALL));
}

// Channels and groups out of range are ignored; getters give 0, false, null or -1.
TEST_F(SoundSystemTest, ArgumentsOutOfRangeAreIgnored)
{
    // 48 is the first number past the end, as the channels run from 0 to 47.
    for (int channel : {-1, 48, 1000}) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(sound.SetChannelSample(channel, &level), 0);
        sound.SetChannelRepeat(channel, 2, 1);
        sound.Play(channel, 0, -1);
        sound.SetChannelVolume(channel, 0.5f, 1);
        sound.SetChannelVolume(channel, 0.5f, 0);
        sound.SetChannelPan(channel, 0.5f, 1);
        sound.StopChannel(channel);
        EXPECT_EQ(sound.GetChannelTime(channel), 0);
        EXPECT_FALSE(sound.IsChannelPlaying(channel));
        EXPECT_EQ(sound.GetChannelSample(channel), nullptr);
        EXPECT_EQ(sound.GetChannelVolume(channel), 0);
        EXPECT_EQ(sound.GetChannelGroup(channel), -1);
        EXPECT_EQ(sound.ChannelVolume(channel), 0);
    }
    for (int group : {-1, 4}) {
        sound.SetGroupVolume(group, 0.5f);
        sound.SetChannelGroup(group, 0, 47);
        EXPECT_EQ(sound.GetGroupVolume(group), 0);
        EXPECT_EQ(sound.AllocChannel(group), -1);
        EXPECT_EQ(sound.CountGroupChannels(group), 0);
    }
    sound.SetChannelGroup(1, 40, 100);
    // The range is cut at the last channel: 40 to 47 adds 8 to the 7 that group 1 had. It also
    // shows that the calls with a bad group moved no channel.
    EXPECT_EQ(sound.CountGroupChannels(1), 15);
    sound.Update(0.125f);
}

// Without a device a sound still ends when it would: a 1 s sound plays at 0.9 s of the
// clock and has ended at 1.1 s.
TEST_F(SoundSystemTest, SilentOutputEndsSoundsOnTime)
{
    SoundSample second("sfx.second");
    Load(second, Tone(22050, 1.0));
    const int channel = sound.PlaySample(&second, 2, 0, -1);
    sound.Update(0);
    Step(0.9f);
    EXPECT_TRUE(sound.IsChannelPlaying(channel));
    EXPECT_TRUE(FSOUND_IsPlaying(channel));
    EXPECT_FLOAT_EQ(sound.GetChannelTime(channel), 0.9f);
    // The clock is now at 1.1 s, past the end of the sound.
    Step(0.2f);
    EXPECT_FALSE(sound.IsChannelPlaying(channel));
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
}

// With a window the device outputs come first, then no sound; without one only no
// sound. Each failure waits 50 ms; when all fail, Init throws.
TEST(SoundSystemInit, TriesTheOutputsInOrder)
{
    struct Case {
        bool window;
        // A bit mask of outputs made to fail: bit 0 is no sound, bits 1 and 2 are the device
        // outputs. With 0b110 and a window both devices fail, 2 x 50 ms, and no sound opens;
        // without a window they are not tried and nothing is waited for.
        unsigned failingOutputs;
        bool opens;
        int sleptMs;
    };
    const Case cases[] = {
        {true, 0, true, 0},        {true, 0b100, true, 50},  {true, 0b110, true, 100},
        {true, 0b111, false, 150}, {false, 0b001, false, 50}, {false, 0b110, true, 0},
    };
    UseDummyAudioDriver();
    // Its address serves as a window handle that is not null.
    int window = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "window " << c.window << " failing " << c.failingOutputs);
        ScopedTestClock clock;
        port::fmod::SetFailingOutputs(c.failingOutputs);
        SoundSystem sound;
        try {
            sound.Init(c.window ? &window : nullptr, 48, outputRate);
            // Reached when Init returns. The catch block expects the opposite, so either way out
            // is checked against the case.
            EXPECT_TRUE(c.opens);
            // After Init the channels all belong to group 2 until SetChannelGroup moves them.
            EXPECT_EQ(sound.CountGroupChannels(2), 48);
            EXPECT_EQ(sound.GetGroupVolume(3), 1);
        } catch (const Exception& error) {
            EXPECT_FALSE(c.opens);
            EXPECT_STREQ(error.message, "Sound system initialization failed.");
            EXPECT_STREQ(error.sourceFile, "Source/Strevan/Win32/fmodsound");
            EXPECT_EQ(error.line, 60);
            EXPECT_EQ(sound.CountGroupChannels(2), 0);
        }
        EXPECT_EQ(port::TestClock::SleptMilliseconds(), c.sleptMs);
        // Runs after a failed Init as well, so Shutdown must cope with a system that never opened.
        sound.Shutdown();
    }

    SoundSystem sound;
    sound.Init(nullptr, 1000, outputRate);
    // A request for more channels than the library has is cut to its maximum.
    EXPECT_EQ(sound.CountGroupChannels(2), FSOUND_GetMaxChannels());
    EXPECT_LT(FSOUND_GetMaxChannels(), 1000);
    sound.Shutdown();
}

} // namespace
