/*
 * Keeps a record for each library channel and drives the library from those records, mostly once
 * per frame. Init must come first, since it sizes the channel, fade and group tables; until then
 * channel lookups find nothing. Play only arms a record, and Update later starts the sound. Each
 * Update moves the fades, then steps every channel through start delay, plays, repeat waits and
 * maximum duration, and last lets the library update. StopChannel is the common end of a play: it
 * frees the record and drops its fades.
 */
#include "Strevan/Win32/fmodsound.h"

#include <algorithm>

#include "Port/fmod/fmod.h"
#include "Port/w32/clock.h"
#include "Port/w32/lasterror.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Resources/loaderhooks.h"
#include "Strevan/Win32/soundsample.h"

namespace {
constexpr const char* fmodSoundSource = "Source/Strevan/Win32/fmodsound";
// A stored frequency at or below this is not applied at a start, so a record still at 0 leaves the
// library's choice alone.
constexpr int minimumFrequency = 100;
}

SoundSystem::SoundSystem() { GetLoaderHooks().stopChannelsPlaying = StopChannelsPlayingSound; }

// Clears the hook so the loader is not left with a call into a sound system that is gone. The
// library itself is closed only by Shutdown.
SoundSystem::~SoundSystem() { GetLoaderHooks().stopChannelsPlaying = nullptr; }

void SoundSystem::Init(void* window, int channelCount, int mixRate)
{
    // Window, driver and mixer are chosen before FSOUND_Init, which opens the library with them.
    FSOUND_SetHWND(window);
    FSOUND_SetDriver(0);
    FSOUND_SetMixer(FSOUND_MIXER_AUTODETECT);
    static constexpr int withWindow[] = {FSOUND_OUTPUT_DSOUND, FSOUND_OUTPUT_WINMM, FSOUND_OUTPUT_NOSOUND};
    static constexpr int withoutWindow[] = {FSOUND_OUTPUT_NOSOUND};
    const int* const outputs = window != nullptr ? withWindow : withoutWindow;
    const int outputCount = window != nullptr ? 3 : 1;
    for (int i = 0; i < outputCount; ++i) {
        FSOUND_SetOutput(outputs[i]);
        if (FSOUND_Init(mixRate, channelCount, 0)) {
            FSOUND_SetLoopMode(FSOUND_ALL, FSOUND_LOOP_OFF);
            // The library may offer fewer channels than asked for, and a record without a library
            // channel could not sound.
            channelCount = std::min(channelCount, FSOUND_GetMaxChannels());
            groupVolumes.assign(groupCount, 1.0f);
            channels.assign(static_cast<std::size_t>(std::max(channelCount, 0)), Channel{});
            // Channel n owns the tweens from n * 4 to n * 4 + 3, so channel 2 has 8 to 11.
            // StartTween and StopChannel rely on this layout.
            tweens.assign(channels.size() * tweensPerChannel, Tween{});
            return;
        }
        // Gives the failed output a moment before the next one is tried.
        Sleep(50);
    }
    throw Exception{"Sound system initialization failed.", fmodSoundSource, 60, GetLastError()};
}

void SoundSystem::Shutdown() { FSOUND_Close(); }

SoundSystem::Channel* SoundSystem::ChannelAt(int channel)
{
    // The range check behind the public channel methods: a bad number, or any number before Init,
    // gives null, which callers turn into a neutral result.
    return channel >= 0 && channel < static_cast<int>(channels.size()) ? &channels[channel] : nullptr;
}

const SoundSystem::Channel* SoundSystem::ChannelAt(int channel) const
{
    return const_cast<SoundSystem*>(this)->ChannelAt(channel);
}

int SoundSystem::ChannelVolume(int channel) const
{
    const Channel* record = ChannelAt(channel);
    if (record == nullptr || !IsGroup(record->group) || groupVolumes.empty())
        return 0;
    // In group 0 a full group volume and a channel volume of 0.5 give 89.25, cut to 89; in the
    // other groups the same volumes give 127.
    const float scale = record->group == 0 ? 178.5f : 255.0f;
    return static_cast<int>(groupVolumes[record->group] * record->volume * scale);
}

void SoundSystem::ApplyVolume(int channel) const { FSOUND_SetVolume(channel, ChannelVolume(channel)); }

void SoundSystem::ApplyPan(int channel) const
{
    // Indexes without a check, so callers pass only channels already validated. The centre, 0.5,
    // becomes 127.
    FSOUND_SetPan(channel, static_cast<int>(channels[channel].pan * 255));
}

int SoundSystem::AllocChannel(int group)
{
    for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
        Channel& record = channels[i];
        if (record.group != group || record.playing)
            continue;
        // Everything from the last play is dropped except the group and the repeat delay. The
        // sample becomes null, so a caller must set one before the next Update, which stops
        // channels without a sample.
        Channel fresh;
        fresh.group = record.group;
        fresh.repeatDelay = record.repeatDelay;
        record = fresh;
        FSOUND_SetVolume(i, 255);
        FSOUND_SetPan(i, 127);
        return i;
    }
    return -1;
}

int SoundSystem::SetChannelSample(int channel, SoundSample* sample)
{
    Channel* record = ChannelAt(channel);
    if (record == nullptr)
        return 0;
    // Stored before the checks, so a null sample empties the channel and a stream is kept although
    // 0 is returned.
    record->sample = sample;
    if (sample == nullptr || sample->sample == nullptr)
        return 0;
    int frequency = 0;
    FSOUND_Sample_GetDefaults(sample->sample, &frequency, nullptr, nullptr, nullptr);
    FSOUND_SetFrequency(channel, frequency);
    record->frequency = frequency;
    return frequency;
}

void SoundSystem::SetChannelRepeat(int channel, int repeats, float delay)
{
    if (Channel* record = ChannelAt(channel)) {
        record->plays = 0;
        record->repeats = repeats;
        record->repeatDelay = delay;
    }
}

void SoundSystem::Play(int channel, float delay, float maxDuration)
{
    Channel* record = ChannelAt(channel);
    if (record == nullptr)
        return;
    // Time runs up from minus the delay: with a delay of 0.5 and updates of 0.25 seconds, the
    // sound starts in the second update, when time reaches 0.
    record->time = -delay;
    record->plays = 0;
    record->playing = true;
    record->paused = false;
    // Zero means no wait between plays is pending, so the first play starts as soon as the delay
    // is over.
    record->repeatTimer = 0;
    record->maxDuration = maxDuration;
    SoundSample* sample = record->sample;
    if (sample == nullptr || sample->stream == nullptr)
        return;
    // Two channels sharing one stream are only reported, for the first such channel found; the
    // play stays armed either way.
    for (int other = 0; other < static_cast<int>(channels.size()); ++other) {
        if (other != channel && channels[other].sample == sample && FSOUND_IsPlaying(other)) {
            DebugPrint("SoundSystem::Play stream = %s channel = %d  > already playing in channel = %d\n",
                       sample->GetName(), channel, other);
            break;
        }
    }
}

int SoundSystem::PlaySample(SoundSample* sample, int group, float delay, float maxDuration)
{
    const int channel = AllocChannel(group);
    if (channel == -1)
        return -1;
    SetChannelSample(channel, sample);
    // AllocChannel keeps the old repeat delay, so it is set back to 0 here along with a single
    // play.
    SetChannelRepeat(channel, 1, 0);
    SetChannelVolume(channel, 1, 0);
    Play(channel, delay, maxDuration);
    return channel;
}

void SoundSystem::StartTween(int channel, int kind, float target, float fadeTime)
{
    // The search covers only this channel's own slots. The caller has checked the channel number.
    Tween* const first = &tweens[static_cast<std::size_t>(channel) * tweensPerChannel];
    Tween* const last = first + tweensPerChannel;
    // A new fade of the same kind replaces the running one.
    Tween* tween = std::find_if(first, last, [&](const Tween& t) { return t.kind == kind; });
    if (tween == last)
        tween = std::find_if(first, last, [](const Tween& t) { return t.kind == tweenFree; });
    if (tween == last)
        return;
    const Channel& record = channels[channel];
    // Starts from the present value, so a fade that replaces a running one goes on from where that
    // one stood. A change from 0.8 to 0.2 is stored as start 0.8 and change -0.6.
    const float start = kind == tweenVolume ? record.volume : record.pan;
    *tween = Tween{kind, channel, start, target - start, 0, fadeTime};
}

void SoundSystem::SetChannelVolume(int channel, float volume, float fadeTime)
{
    Channel* record = ChannelAt(channel);
    if (record == nullptr)
        return;
    if (fadeTime > 0) {
        StartTween(channel, tweenVolume, volume, fadeTime);
        return;
    }
    record->volume = volume;
    ApplyVolume(channel);
}

void SoundSystem::SetChannelPan(int channel, float pan, float fadeTime)
{
    Channel* record = ChannelAt(channel);
    if (record == nullptr)
        return;
    if (fadeTime > 0) {
        StartTween(channel, tweenPan, pan, fadeTime);
        return;
    }
    record->pan = pan;
    ApplyPan(channel);
}

void SoundSystem::SetGroupVolume(int group, float volume)
{
    if (!IsGroup(group) || groupVolumes.empty())
        return;
    groupVolumes[group] = std::clamp(volume, 0.0f, 1.0f);
    // Only sounding channels need the new volume now; the others get it from StartPlay.
    for (int i = 0; i < static_cast<int>(channels.size()); ++i)
        if (channels[i].group == group && FSOUND_IsPlaying(i))
            ApplyVolume(i);
}

float SoundSystem::GetGroupVolume(int group) const
{
    return IsGroup(group) && !groupVolumes.empty() ? groupVolumes[group] : 0;
}

void SoundSystem::SetChannelGroup(int group, int first, int last)
{
    if (!IsGroup(group))
        return;
    // Both ends are cut to the existing channels, so a range reaching past them is harmless and
    // one with last below first does nothing.
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(channels.size()); ++i)
        channels[i].group = group;
}

int SoundSystem::CountGroupChannels(int group) const
{
    return static_cast<int>(
        std::count_if(channels.begin(), channels.end(), [=](const Channel& c) { return c.group == group; }));
}

int SoundSystem::GetChannelGroup(int channel) const
{
    const Channel* record = ChannelAt(channel);
    return record != nullptr ? record->group : -1;
}

void SoundSystem::StopChannel(int channel)
{
    Channel* record = ChannelAt(channel);
    if (record == nullptr)
        return;
    FSOUND_StopSound(channel);
    // A stream is stopped through its own handle as well as through the channel.
    if (record->sample != nullptr && record->sample->stream != nullptr)
        FSOUND_Stream_Stop(record->sample->stream);
    // Forgetting the sample keeps FindChannel and later updates from reaching a sound that may be
    // deleted. The sample is not deleted here.
    record->sample = nullptr;
    record->playing = false;
    Tween* const first = &tweens[static_cast<std::size_t>(channel) * tweensPerChannel];
    // Fades left behind would otherwise act on the next sound played in this channel.
    std::fill(first, first + tweensPerChannel, Tween{});
}

void SoundSystem::StopAll()
{
    FSOUND_StopSound(FSOUND_ALL);
    // The call above silences the library; this pass also stops the streams and clears the records
    // and fades.
    for (int i = 0; i < static_cast<int>(channels.size()); ++i)
        StopChannel(i);
}

void SoundSystem::PauseAll()
{
    FSOUND_SetPaused(FSOUND_ALL, true);
    // The flag freezes each record's time, repeat wait and fades in Update, which covers channels
    // still in their start delay. Play clears it for its own channel.
    for (Channel& record : channels)
        record.paused = true;
}

void SoundSystem::ResumeAll()
{
    FSOUND_SetPaused(FSOUND_ALL, false);
    for (Channel& record : channels)
        record.paused = false;
}

float SoundSystem::GetChannelTime(int channel) const
{
    const Channel* record = ChannelAt(channel);
    return record != nullptr && record->playing ? record->time : 0;
}

bool SoundSystem::IsChannelPlaying(int channel) const
{
    const Channel* record = ChannelAt(channel);
    return record != nullptr && record->playing;
}

SoundSample* SoundSystem::GetChannelSample(int channel) const
{
    const Channel* record = ChannelAt(channel);
    return record != nullptr ? record->sample : nullptr;
}

float SoundSystem::GetChannelVolume(int channel) const
{
    const Channel* record = ChannelAt(channel);
    return record != nullptr ? record->volume : 0;
}

float SoundSystem::GetChannelPan(int channel) const
{
    const Channel* record = ChannelAt(channel);
    return record != nullptr ? record->pan : 0.5f;
}

int SoundSystem::FindChannel(const SoundSample* sample) const
{
    // A null sample matches the first channel that holds none.
    const auto found =
        std::find_if(channels.begin(), channels.end(), [=](const Channel& c) { return c.sample == sample; });
    return found != channels.end() ? static_cast<int>(found - channels.begin()) : -1;
}

void SoundSystem::Update(float seconds)
{
    // Fades move before the channels do, so a sound started in this update already uses the new
    // volume and pan.
    UpdateTweens(seconds);
    for (int i = 0; i < static_cast<int>(channels.size()); ++i)
        UpdateChannel(i, seconds);
    FSOUND_Update();
}

void SoundSystem::UpdateTweens(float seconds)
{
    for (Tween& tween : tweens) {
        if (tween.kind == tweenFree)
            continue;
        Channel& record = channels[tween.channel];
        // A fade lasts only while its channel is playing. The start delay counts as playing, so a
        // fade can progress before anything is heard.
        if (!record.playing) {
            tween = Tween{};
            continue;
        }
        if (record.paused)
            continue;
        tween.elapsed += seconds;
        // A fade from 1 with change -1 over 2 seconds stands at 0.75 after 0.5 seconds. Once the
        // duration is reached the exact end value is used, so a long frame cannot overshoot.
        float value = tween.start;
        if (tween.elapsed >= tween.duration)
            value = tween.start + tween.change;
        else if (tween.elapsed > 0)
            value = tween.start + tween.change * tween.elapsed / tween.duration;
        if (tween.kind == tweenVolume) {
            record.volume = value;
            ApplyVolume(tween.channel);
        } else {
            record.pan = value;
            ApplyPan(tween.channel);
        }
        if (tween.elapsed >= tween.duration)
            tween = Tween{};
    }
}

void SoundSystem::UpdateChannel(int channel, float seconds)
{
    Channel& record = channels[channel];
    // StartPlay follows the sample pointer, so a channel without one must not get past this point.
    if (record.sample == nullptr) {
        StopChannel(channel);
        return;
    }
    if (!record.playing || record.paused)
        return;
    record.time += seconds;
    // Reached when the library is silent and the start delay is over, that is before the first
    // play and after each finished one. The repeat wait therefore counts from the end of a play: a
    // delay of 1 with updates of 0.25 starts the next play in the fourth silent update.
    if (!FSOUND_IsPlaying(channel) && record.time >= 0) {
        record.repeatTimer += seconds;
        if (record.repeatTimer >= 0 && !StartPlay(channel))
            return;
    }
    // Time covers all plays and the waits between them, so the maximum limits the whole series and
    // not a single play.
    if (record.maxDuration >= 0 && record.time >= record.maxDuration)
        StopChannel(channel);
}

bool SoundSystem::StartPlay(int channel)
{
    Channel& record = channels[channel];
    // With 2 repeats the first two calls start plays and the third stops the channel. That call
    // also waits for the repeat delay, so the channel counts as playing until then.
    if (record.repeats != 0 && record.plays >= record.repeats) {
        StopChannel(channel);
        return false;
    }
    ++record.plays;
    record.repeatTimer = -record.repeatDelay;
    const SoundSample& sound = *record.sample;
    if (sound.sample != nullptr) {
        FSOUND_PlaySound(channel, sound.sample);
        // Paused while the loop mode is set, so the sound does not run on with the wrong one.
        // Endless samples are looped by the library without the repeat delay, while an endless
        // stream is started again by UpdateChannel each time it ends.
        FSOUND_SetPaused(channel, true);
        FSOUND_SetLoopMode(channel, record.repeats == 0 ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
        FSOUND_SetPaused(channel, false);
    } else if (sound.stream != nullptr) {
        FSOUND_Stream_Play(channel, sound.stream);
    } else {
        // Nothing loaded: the play ends as it starts, so the channel is free again.
        StopChannel(channel);
        return false;
    }
    // Applied after the start, so the record's values replace those the library gave the new
    // sound.
    ApplyVolume(channel);
    ApplyPan(channel);
    if (record.frequency > minimumFrequency)
        FSOUND_SetFrequency(channel, record.frequency);
    return true;
}
