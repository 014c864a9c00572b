#pragma once
// A sound system opened without a window (the silent output) at 44.1 kHz with the
// game's 48 channels in its four groups, on a test clock that only moves when told.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Port/fmod/testhooks.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/soundsample.h"
#include "support/sound/ownsoundsystem.h"
#include "support/sound/soundfiles.h"
#include "support/testclock.h"

namespace soundtest {

constexpr int outputRate = 44100;
constexpr std::int64_t millisecond = 1'000'000;

// Channels 0-1 music (group 0), 2-8 ambience (1), 9-10 voice (3), 11-47 effects (2).
constexpr int musicChannel = 0;
constexpr int ambienceChannel = 2;
constexpr int voiceChannel = 9;
constexpr int effectChannel = 11;

inline soundfiles::Bytes Tone(int rate, double seconds)
{
    const int frames = static_cast<int>(rate * seconds + 0.5);
    return soundfiles::Wav(soundfiles::Sine(rate, 1, frames, 441, 0.5), 1, rate, 16);
}

// A mono file holding one value, so that a mixed frame shows the gains.
inline soundfiles::Bytes Level(std::int16_t value, int frames)
{
    return soundfiles::Wav(std::vector<std::int16_t>(static_cast<std::size_t>(frames), value), 1, outputRate, 16);
}

inline void Load(SoundSample& sound, soundfiles::Bytes file, bool asStream = false, bool loop = false)
{
    MemoryStream in(file.data(), static_cast<std::int32_t>(file.size()), streamReadable);
    if (asStream)
        sound.LoadStream(&in, loop);
    else
        sound.LoadSample(&in);
}

// The next mixed frame, left and right, on the silent output.
inline std::vector<std::int16_t> MixFrame()
{
    std::vector<std::int16_t> frame(2);
    port::fmod::MixOffline(frame.data(), 1);
    return frame;
}

class SilentSoundSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_THROW(sound.Init(nullptr, 48, outputRate));
        sound.SetChannelGroup(0, 0, 1);
        sound.SetChannelGroup(1, 2, 8);
        sound.SetChannelGroup(3, 9, 10);
    }

    void TearDown() override
    {
        sound.StopAll();
        sound.Shutdown();
    }

    // Moves the clock and the sound system on together.
    void Step(float seconds)
    {
        clock.Advance(static_cast<std::int64_t>(seconds * 1e9));
        sound.Update(seconds);
    }

    ScopedTestClock clock;
    OwnSoundSystem sound;
};

} // namespace soundtest
