#pragma once
// The music and ambience of the current location. A scene names its sound settings;
// the playlist's tracks then cross-fade between the two music channels, never
// repeating the most recent ones, and each ambient loop starts its sounds on the
// ambience channels at random delays, one after the other or as an endless loop.
#include "Game/core/soundrange.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/singleton.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class SoundSample;
class XmlNode;

// A music track.
struct AmbientSoundItemB {
    WideString name;      // a sound resource
    SoundRange duration;  // seconds; a maximum of 0 plays the sample's length
    SoundRange delay;     // between the previous track's fade-out and this one
    SoundRange volume;    // 0..1
};

// An ambient loop: its sounds play in shuffled order.
struct AmbientSoundItemA {
    enum ChannelState { channelNone = -1, channelEndless = 0, channelTimed = 1, channelFading = 2 };

    WideString name;
    MemPodPool<std::int32_t> sounds; // indices of its ambient sounds, in play order
    SoundRange duration;
    SoundRange delay;
    std::int32_t channel = -1;
    std::int32_t channelState = channelNone;
    std::int32_t nextPosition = -1; // -1: to be chosen
    std::int32_t lastPosition = -1;
    float timer = 0;
    bool looping = false;
    bool active = true;
};

// An ambient sound of a loop.
struct AmbientSoundItemC {
    WideString name; // a sound resource, lower case
    SoundRange volume;
    std::int32_t loopIndex = 0;
};

class AmbientSound : public Singleton<AmbientSound> {
public:
    enum MusicState {
        musicPlaying = 0,
        musicChangeRequested = 1,
        musicFadingOut = 2,
        musicStarting = 3,
        musicNoPlaylist = 10
    };

    MemObjPoolFixed<AmbientSoundItemA> loops;
    MemObjPoolFixed<AmbientSoundItemC> sounds;
    MemObjPoolFixed<AmbientSoundItemB> playlist;
    MemPodPool<std::int32_t> history; // playlist positions recently started, oldest first
    std::int32_t musicState = musicNoPlaylist;
    float musicTimer = 0;
    float playTime = 0;
    float targetLength = 0; // 0: not yet chosen
    float fadeOutTime = 0;
    float fadeInTime = 0;
    SoundRange changeDelay;
    std::int32_t currentPosition = -1;
    std::int32_t nextPosition = -1;

    AmbientSound() = default;
    ~AmbientSound() override = default;

    // Adds the music and ambient loops of Settings/sound/<name>. Callers Stop first.
    void SetScene(const WideString& name);
    // Changes the track at once, with that fade-out and fade-in and no delay.
    void StartMusic(float fade);
    // The loops fade out, unused dynamic sounds are released and the playlist empties;
    // the music that plays goes on.
    void Stop();
    // Once per frame: the voices, then the ambient loops, then the music.
    void Update(float seconds);

private:
    static constexpr int soundShufflePasses = 7;

    void AddMusic(const XmlNode& element);
    void AddLoop(const XmlNode& element, const WideString& loopName);
    void UpdateLoop(AmbientSoundItemA& loop, float seconds);
    // Plays the loop's sound; false when it is not loaded yet.
    bool StartLoopSound(AmbientSoundItemA& loop, const AmbientSoundItemC& sound);
    void UpdateMusic(float seconds);
    void RequestChange(float fadeOut, float fadeIn, SoundRange delay);
    void ChooseTrack();
    void StartTrack();
    void DrawTargetLength(const AmbientSoundItemB& track, const SoundSample& sample);
};
