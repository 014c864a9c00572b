#include "Port/fmod/nullsink.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "silentlibrary.h"
#include "support/dummyaudio.h"

namespace {

using Samples = std::vector<std::int16_t>;
constexpr std::int64_t millisecond = 1000000;

const soundfiles::Bytes& OneSecond()
{
    static const soundfiles::Bytes file = soundfiles::Wav(soundfiles::Sine(22050, 1, 22050, 441, 0.5), 1, 22050, 16);
    return file;
}

} // namespace

using NullSink = SilentLibrary;

// Without a device, voices move on by the clock: a 1 s sound plays at 0.9 s and has
// ended at 1.1 s, whether sample or stream; pausing stops its time.
TEST_F(NullSink, EndsSoundsWhenTheClockSays)
{
    using port::TestClock;
    FSOUND_PlaySound(0, LoadSample(OneSecond()));
    FSOUND_Stream_Play(1, OpenStream(OneSecond()));
    FSOUND_PlaySound(2, LoadSample(OneSecond()));
    TestClock::Advance(500 * millisecond);
    FSOUND_SetPaused(2, true);

    TestClock::Advance(400 * millisecond);
    FSOUND_Update();
    EXPECT_TRUE(FSOUND_IsPlaying(0));
    EXPECT_TRUE(FSOUND_IsPlaying(1));
    TestClock::Advance(200 * millisecond);
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    EXPECT_FALSE(FSOUND_IsPlaying(1));

    TestClock::Advance(5000 * millisecond);
    EXPECT_TRUE(FSOUND_IsPlaying(2));
    FSOUND_SetPaused(2, false);
    TestClock::Advance(400 * millisecond);
    EXPECT_TRUE(FSOUND_IsPlaying(2));
    TestClock::Advance(200 * millisecond);
    EXPECT_FALSE(FSOUND_IsPlaying(2));
}

namespace {

// Opens the library on an output of its own, SDL's dummy device.
class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override { UseDummyAudioDriver(); }
    void TearDown() override
    {
        FSOUND_Close();
        port::fmod::SetFailingOutputs(0);
        port::fmod::KeepToTheClock(false);
        port::TestClock::Disable();
    }

    static bool Open(int output)
    {
        return FSOUND_SetOutput(output) && FSOUND_Init(44100, 48, 0);
    }
};

} // namespace

// Outputs 2 and 1 open the device, whose audio thread plays a short sound to its end.
TEST_F(AudioDevice, PlaysOnTheDeviceThread)
{
    const soundfiles::Bytes file = soundfiles::Wav(soundfiles::Sine(44100, 2, 2205, 441, 0.5), 2, 44100, 16);
    FSOUND_SAMPLE* sample =
        FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(file.data()), FSOUND_LOADMEMORY, 0,
                           static_cast<int>(file.size()));
    for (int output : {FSOUND_OUTPUT_DSOUND, FSOUND_OUTPUT_WINMM}) {
        SCOPED_TRACE(output);
        ASSERT_TRUE(Open(output));
        EXPECT_FALSE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
        EXPECT_FALSE(FSOUND_Init(44100, 48, 0));
        ASSERT_EQ(FSOUND_PlaySound(0, sample), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (FSOUND_IsPlaying(0) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(FSOUND_IsPlaying(0));
        FSOUND_Close();
    }
    FSOUND_Sample_Free(sample);
}

// Freeing a sample or closing a stream while the device thread mixes them returns only
// when no voice reads them any more (the address sanitizer watches).
TEST_F(AudioDevice, FreesWhatPlaysWhileTheDeviceMixes)
{
    ASSERT_TRUE(Open(FSOUND_OUTPUT_DSOUND));
    const soundfiles::Bytes file = soundfiles::Wav(soundfiles::Sine(44100, 2, 44100, 441, 0.5), 2, 44100, 16);
    const auto data = reinterpret_cast<const char*>(file.data());
    const int size = static_cast<int>(file.size());
    for (int round = 0; round < 20; ++round) {
        FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, data, FSOUND_LOADMEMORY, 0, size);
        FSOUND_STREAM* stream = FSOUND_Stream_Open(data, FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL, 0, size);
        FSOUND_PlaySound(0, sample);
        FSOUND_PlaySound(1, sample);
        FSOUND_Stream_Play(2, stream);
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 4));
        FSOUND_Sample_Free(sample);
        EXPECT_FALSE(FSOUND_IsPlaying(0));
        EXPECT_FALSE(FSOUND_IsPlaying(1));
        FSOUND_Stream_Close(stream);
        EXPECT_FALSE(FSOUND_IsPlaying(2));
    }
}

// Kept to the clock, the device outputs open no device: on a test clock that stands
// still a 1 s sound plays on however long the machine takes, and ends once the clock
// has moved on by its length. Off again, they open the device.
TEST_F(AudioDevice, KeptToTheClockTheOutputsFollowThePortClock)
{
    port::TestClock::Enable();
    port::fmod::KeepToTheClock(true);
    const soundfiles::Bytes file = soundfiles::Wav(soundfiles::Sine(44100, 2, 2205, 441, 0.5), 2, 44100, 16);
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(file.data()),
                                               FSOUND_LOADMEMORY, 0, static_cast<int>(file.size()));
    for (int output : {FSOUND_OUTPUT_DSOUND, FSOUND_OUTPUT_WINMM}) {
        SCOPED_TRACE(output);
        ASSERT_TRUE(Open(output));
        ASSERT_EQ(FSOUND_PlaySound(0, sample), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(FSOUND_IsPlaying(0)) << "the 50 ms sound waits for the clock";
        port::TestClock::Advance(60 * millisecond);
        EXPECT_FALSE(FSOUND_IsPlaying(0));
        FSOUND_Close();
    }
    FSOUND_Sample_Free(sample);
}

// An output that cannot open fails FSOUND_Init, and the next one can still be tried.
TEST_F(AudioDevice, FailedOutputFailsInit)
{
    port::fmod::SetFailingOutputs(1u << FSOUND_OUTPUT_DSOUND);
    EXPECT_FALSE(Open(FSOUND_OUTPUT_DSOUND));
    EXPECT_TRUE(Open(FSOUND_OUTPUT_WINMM));
    FSOUND_Close();
    port::fmod::SetFailingOutputs(0b111);
    for (int output : {FSOUND_OUTPUT_DSOUND, FSOUND_OUTPUT_WINMM, FSOUND_OUTPUT_NOSOUND})
        EXPECT_FALSE(Open(output));
    EXPECT_EQ(FSOUND_GetMaxChannels(), 0);
    EXPECT_FALSE(FSOUND_IsPlaying(FSOUND_ALL));
}

// ALSA asked for a card no machine has: its own complaints stay off the console, and
// one line, once, says the game plays on without sound. Once a run: a fresh copy of the
// program tries, as this run may have said it already.
TEST_F(AudioDevice, WithoutACardOneLineTellsTheGamePlaysSilently)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "alsa", 1);
            setenv("AUDIODEV", "hw:97,0", 1);
            testing::internal::CaptureStdout();
            const bool opened = Open(FSOUND_OUTPUT_DSOUND) || Open(FSOUND_OUTPUT_WINMM);
            const std::string printed = testing::internal::GetCapturedStdout();
            std::fprintf(stderr, "opened: %d\nprinted: %s\n", opened, printed.c_str());
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "^no audio device \\([^\n]*\\): the game plays without sound\nopened: 0\nprinted: \n$");
}
