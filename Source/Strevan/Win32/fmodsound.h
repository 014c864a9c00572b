#pragma once
// The game's sound: numbered channels in four groups, each group with its volume, that
// start delayed and repeated plays, stop plays after a maximum duration and fade their
// volume and pan, all through the sound library's channels of the same numbers.
#include <vector>

#include "Strevan/Common/singleton.h"

class SoundSample;

class SoundSystem : public Singleton<SoundSystem> {
public:
    static constexpr int groupCount = 4;
    static constexpr int tweensPerChannel = 4;

    struct Channel {
        SoundSample* sample = nullptr; // null when free
        int group = 2;
        bool playing = false;    // told to play
        bool paused = false;     // by PauseAll
        int plays = 0;           // plays started since Play
        int repeats = 1;         // plays to make; 0: without end
        float time = 0;          // since Play; negative during the start delay
        float maxDuration = -1;  // stop when time reaches it; -1: unlimited
        float repeatTimer = 0;   // negative while waiting between plays
        float repeatDelay = 0;   // between the end of one play and the next
        float volume = 1;
        float pan = 0.5f;        // 0 left, 0.5 centre, 1 right
        int frequency = 0;       // Hz, applied at each start when above 100
    };

    enum TweenKind { tweenFree = -1, tweenVolume = 0, tweenPan = 1 };

    struct Tween {
        int kind = tweenFree;
        int channel = 0;
        float start = 0;
        float change = 0; // end minus start
        float elapsed = 0;
        float duration = 0;
    };

    // The sound system stops a sound's channels before the loader deletes it.
    SoundSystem();
    ~SoundSystem() override;

    // Opens the library on the first output that works (with a window the device, then
    // no sound; without one no sound only) and makes the channels; throws "Sound system
    // initialization failed." when none opens.
    void Init(void* window, int channels, int mixRate);
    void Shutdown();

    // The first channel of the group that is not playing, reset for a new play; -1.
    int AllocChannel(int group);
    // For a sample (not a stream) applies and returns its default frequency, else 0.
    int SetChannelSample(int channel, SoundSample* sample);
    void SetChannelRepeat(int channel, int repeats, float delay);
    // The next updates start the channel once delay seconds have passed.
    void Play(int channel, float delay, float maxDuration);
    // A channel of the group set up for one play; -1 when the group has none free.
    int PlaySample(SoundSample* sample, int group, float delay, float maxDuration);

    // With a fade time above 0 the value is reached over that many seconds of updates.
    void SetChannelVolume(int channel, float volume, float fadeTime);
    void SetChannelPan(int channel, float pan, float fadeTime);

    void SetGroupVolume(int group, float volume); // clamped to 0..1
    float GetGroupVolume(int group) const;
    // Puts channels first to last (inclusive) into the group.
    void SetChannelGroup(int group, int first, int last);
    int CountGroupChannels(int group) const;
    int ChannelCount() const { return static_cast<int>(channels.size()); }
    int GetChannelGroup(int channel) const;

    void StopChannel(int channel);
    void StopAll();
    void PauseAll();
    void ResumeAll();

    float GetChannelTime(int channel) const; // 0 unless playing
    bool IsChannelPlaying(int channel) const;
    SoundSample* GetChannelSample(int channel) const;
    float GetChannelVolume(int channel) const;
    float GetChannelPan(int channel) const;
    // The first channel holding the sample, playing or not; -1.
    int FindChannel(const SoundSample* sample) const;

    // The library volume 0..255: group volume x channel volume x 255, or x 178.5 in
    // group 0.
    int ChannelVolume(int channel) const;

    // Once per frame: fades, starts, repeats and stops.
    void Update(float seconds);

private:
    Channel* ChannelAt(int channel);
    const Channel* ChannelAt(int channel) const;
    static bool IsGroup(int group) { return group >= 0 && group < groupCount; }

    void StartTween(int channel, int kind, float target, float fadeTime);
    void UpdateTweens(float seconds);
    void UpdateChannel(int channel, float seconds);
    // Starts the next play; false when the channel stopped instead.
    bool StartPlay(int channel);
    void ApplyVolume(int channel) const;
    void ApplyPan(int channel) const;

    std::vector<float> groupVolumes;
    std::vector<Channel> channels;
    std::vector<Tween> tweens;
};
