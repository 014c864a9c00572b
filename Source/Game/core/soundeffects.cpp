/*
 * Plays effects by resource name: the name calls look the sample up, then PlaySampleOnGroup starts
 * it and sets volume and pan on the channel it got. A missing sound and a full group both give -1,
 * so the caller cannot tell them apart. Music is only faded here, through the shared channel
 * number.
 */
#include "Game/core/soundeffects.h"

#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/soundsample.h"

std::int32_t currentMusicChannel = 0;

namespace {

SoundSample* FindSound(const char* name)
{
    // The cast gives null both for an unknown name and for a resource of another type, and the
    // callers test for that.
    return dynamic_cast<SoundSample*>(ResourceLoader::Instance()->Find(name));
}

} // namespace

int PlaySampleOnGroup(SoundSample* sample, int group, float volume, float pan, float delay)
{
    SoundSystem* sound = SoundSystem::Instance();
    const int channel = sound->PlaySample(sample, group, delay, -1);
    if (channel == -1)
        return -1;
    sound->SetChannelVolume(channel, volume, 0);
    sound->SetChannelPan(channel, pan, 0);
    return channel;
}

int PlaySoundOnGroup(const char* name, int group, float volume, float pan, float delay)
{
    SoundSample* sample = FindSound(name);
    return sample ? PlaySampleOnGroup(sample, group, volume, pan, delay) : -1;
}

int PlaySfx(const char* name, float delay) { return PlaySoundOnGroup(name, soundGroupEffects, 1, centrePan, delay); }

int PlaySfxEx(const char* name, float volume, float pan, float delay)
{
    return PlaySoundOnGroup(name, soundGroupEffects, volume, pan, delay);
}

int CountPlayingSample(const char* name, float seconds)
{
    const SoundSample* sample = FindSound(name);
    if (!sample)
        return 0;
    const SoundSystem* sound = SoundSystem::Instance();
    int playing = 0;
    // Walks the channels of all groups, so the sample counts wherever it was started; a start
    // exactly the given seconds ago still counts.
    for (int channel = 0; channel < sound->ChannelCount(); ++channel)
        if (sound->IsChannelPlaying(channel) && sound->GetChannelSample(channel) == sample &&
            sound->GetChannelTime(channel) <= seconds)
            ++playing;
    return playing;
}

void FadeMusic(float volume, float seconds)
{
    SoundSystem* sound = SoundSystem::Instance();
    if (sound->IsChannelPlaying(currentMusicChannel))
        sound->SetChannelVolume(currentMusicChannel, volume, seconds);
}
