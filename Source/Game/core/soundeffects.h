#pragma once
// How the game uses the sound channels, and the small calls that play sound effects
// by resource name.
//
// group  channels  use
//   0     0-1      music (two channels for cross-fades)
//   1     2-8      ambience
//   3     9-10     voice lines
//   2     11-47    sound effects
#include <cstdint>

class SoundSample;

inline constexpr int soundGroupMusic = 0;
inline constexpr int soundGroupAmbience = 1;
inline constexpr int soundGroupEffects = 2;
inline constexpr int soundGroupVoice = 3;
inline constexpr int firstAmbienceChannel = 2;
inline constexpr int lastAmbienceChannel = 8;
inline constexpr int firstVoiceChannel = 9;
inline constexpr int lastVoiceChannel = 10;
inline constexpr float centrePan = 0.5f;

// The music channel of the current track, 0 at start.
extern std::int32_t currentMusicChannel;

// Plays the sample once on a free channel of the group after the delay, with the
// volume and pan set at once; the channel, or -1 when the group has none free.
int PlaySampleOnGroup(SoundSample* sample, int group, float volume, float pan, float delay);
// The same for the sound resource of that name; -1 when there is none.
int PlaySoundOnGroup(const char* name, int group, float volume, float pan, float delay);
// An effect at full volume, centred.
int PlaySfx(const char* name, float delay);
int PlaySfxEx(const char* name, float volume, float pan, float delay);
// Channels playing the sound that began at most the given seconds ago.
int CountPlayingSample(const char* name, float seconds);
// Fades the current music channel, when it plays, to the volume.
void FadeMusic(float volume, float seconds);
