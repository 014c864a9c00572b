#pragma once
// The silent sound system on the test clock, with short tones registered by name, and
// a log of what PlaySfx and PlaySfxEx started on the effects channels.
#include "Game/core/soundeffects.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/sound/silentsoundsystem.h"

#include <string>
#include <vector>

class SoundLog {
public:
    struct Play {
        std::string name;
        float volume;
        float pan = 0.5f;
    };

    ScopedTestClock clock;
    soundtest::OwnSoundSystem sound;

    SoundLog()
    {
        sound.Init(nullptr, 48, soundtest::outputRate);
        sound.SetChannelGroup(soundGroupMusic, 0, 1);
        sound.SetChannelGroup(soundGroupAmbience, firstAmbienceChannel, lastAmbienceChannel);
        sound.SetChannelGroup(soundGroupVoice, firstVoiceChannel, lastVoiceChannel);
    }
    ~SoundLog()
    {
        sound.StopAll();
        sound.Shutdown();
    }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    // A tone of that many seconds under the name; the loader deletes it.
    void AddSound(ResourceLoader& loader, const char* name, double seconds = 0.5)
    {
        auto* sample = new SoundSample(name);
        soundtest::Load(*sample, soundtest::Tone(soundtest::outputRate, seconds));
        loader.AddResource(sample);
    }

    // The sounds on the effects channels now, in channel order.
    std::vector<Play> Playing() const
    {
        std::vector<Play> plays;
        for (int channel = 0; channel < sound.ChannelCount(); ++channel)
            if (sound.GetChannelGroup(channel) == soundGroupEffects && sound.IsChannelPlaying(channel))
                plays.push_back({sound.GetChannelSample(channel)->GetName(), sound.GetChannelVolume(channel),
                                 sound.GetChannelPan(channel)});
        return plays;
    }

    // Moves the clock and the sound system on together.
    void Step(float seconds)
    {
        clock.Advance(static_cast<std::int64_t>(seconds * 1e9));
        sound.Update(seconds);
    }
};
