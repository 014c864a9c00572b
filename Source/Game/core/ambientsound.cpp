/*
 * Plays ambient loops and one piece of music at a time, both driven by timers. SetScene fills
 * loops, sounds and playlist from the settings, and Update then advances them by the frame's
 * seconds. A loop counts its timer down to 0 and acts; the music counts musicTimer up and acts
 * once it is above 0, so a negative value is a wait. A missing sample is requested in the
 * background and looked for again on later updates. Stop leaves the loop records in place, so a
 * scene entered again finds its loops.
 */
#include "Game/core/ambientsound.h"

#include "Game/core/dynamicresources.h"
#include "Game/core/recentpicks.h"
#include "Game/core/soundeffects.h"
#include "Game/core/startupconfig.h"
#include "Game/core/voices.h"
#include "Game/core/xmlattributes.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/shufflearray.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/soundsample.h"

namespace {

constexpr float quietChannelVolume = 0.005f;
constexpr float loopFadeOutSeconds = 4;
constexpr float loopTakeOverSeconds = 0.8f;
constexpr float loopFadeInSeconds = 1.5f;
constexpr float loopLoadGiveUpSeconds = 3;
constexpr float trackLoadGiveUpSeconds = 3;
constexpr float trackTailSeconds = 5;
constexpr SoundRange noRange{0, 0};
constexpr SoundRange fullVolume{100, 100};

SoundSample* FindSample(const WideString& name)
{
    return dynamic_cast<SoundSample*>(ResourceLoader::Instance()->FindByWideName(name.data));
}

// The attribute's range in percent, as 0..1.
SoundRange VolumeRange(const XmlNode& element)
{
    const SoundRange percent = ParseSoundRange(element.GetAttribute(u"volume"), fullVolume);
    return {percent.minimum / 100, percent.maximum / 100};
}

// The "name" attribute trimmed; empty when absent.
WideString TrimmedName(const XmlNode& element)
{
    WideString name(element.GetAttribute(u"name"));
    name.TrimLeft();
    name.TrimRight();
    return name;
}

} // namespace

// Loops are named after the scene and their order among its ambient elements: the second one of
// "forest" is "forest1". That name is what AddLoop uses to recognise a loop from an earlier visit.
void AmbientSound::SetScene(const WideString& name)
{
    WideString path;
    path.Format(u"Settings/sound/%ls", name.data);
    if (const XmlNode* settings = GetSettingsXml().FindPath(path.data)) {
        std::int32_t ambientCount = 0;
        for (std::int32_t i = 0; i < settings->GetChildCount(); ++i) {
            const XmlNode& element = *settings->GetChild(i);
            if (element.name.Equals(u"music")) {
                AddMusic(element);
            } else if (element.name.Equals(u"ambient")) {
                WideString loopName;
                loopName.Format(u"%ls%d", name.data, ambientCount++);
                AddLoop(element, loopName);
            }
        }
    }
    SoundSystem* sound = SoundSystem::Instance();
    // Ends ambience channels that are practically silent. UpdateLoop fades an inactive loop's
    // channel and then forgets its number, so it cannot stop the channel itself.
    for (int channel = firstAmbienceChannel; channel <= lastAmbienceChannel; ++channel)
        if (sound->IsChannelPlaying(channel) && sound->GetChannelVolume(channel) <= quietChannelVolume)
            sound->StopChannel(channel);
}

void AmbientSound::AddMusic(const XmlNode& element)
{
    const SoundRange delay = ParseSoundRange(element.GetAttribute(u"delay"), noRange);
    for (std::int32_t i = 0; i < element.GetChildCount(); ++i) {
        const XmlNode& entry = *element.GetChild(i);
        WideString trackName = TrimmedName(entry);
        if (trackName.count == 0)
            continue;
        AmbientSoundItemB* track = playlist.Add();
        track->name = trackName;
        track->duration = ParseSoundRange(entry.GetAttribute(u"duration"), noRange);
        track->delay = delay;
        track->volume = VolumeRange(entry);
    }
}

void AmbientSound::AddLoop(const XmlNode& element, const WideString& loopName)
{
    // A known loop is switched back on with its sounds, timer and shuffled order as they were;
    // adding it again would double its sounds.
    for (std::int32_t i = 0; i < loops.count; ++i) {
        if (loops[i].name.Equals(loopName)) {
            loops[i].active = true;
            return;
        }
    }
    AmbientSoundItemA* loop = loops.Add();
    loop->name = loopName;
    loop->duration = ParseSoundRange(element.GetAttribute(u"duration"), noRange);
    loop->delay = ParseSoundRange(element.GetAttribute(u"delay"), noRange);
    loop->looping = WideString(AttributeText(&element, u"loop")).Equals(u"true");
    // With a delay of 8 to 20 s the first sound comes after 2 to 20 s, so a new scene need not
    // wait for a full delay.
    loop->timer = globalRng.RandomFloat(loop->delay.minimum / 4, loop->delay.maximum);
    for (std::int32_t i = 0; i < element.GetChildCount(); ++i) {
        const XmlNode& entry = *element.GetChild(i);
        WideString soundName = TrimmedName(entry);
        soundName.ToLower();
        if (soundName.count == 0)
            continue;
        AmbientSoundItemC* sound = sounds.Add();
        sound->name = soundName;
        sound->volume = VolumeRange(entry);
        sound->loopIndex = loops.count - 1;
        loop->sounds.PushBack(sounds.count - 1);
    }
    ShuffleArray(globalRng, loop->sounds, soundShufflePasses);
}

void AmbientSound::StartMusic(float fade)
{
    if (playlist.count == 0)
        return;
    RequestChange(fade, fade, noRange);
    // Cancels a wait that a negative musicTimer may still hold, so the next update carries out the
    // change.
    musicTimer = 0;
}

void AmbientSound::Stop()
{
    for (std::int32_t i = 0; i < loops.count; ++i)
        loops[i].active = false;
    // The loops have not begun to fade here, as UpdateLoop does that on the next update, so sounds
    // still on a channel survive this release.
    ReleaseDynamicResources();
    playlist.Clear();
}

void AmbientSound::Update(float seconds)
{
    Voices::Instance()->Update(seconds);
    for (std::int32_t i = 0; i < loops.count; ++i)
        if (loops[i].sounds.count > 0)
            UpdateLoop(loops[i], seconds);
    UpdateMusic(seconds);
}

// The next sound is chosen and requested before the channel states are looked at, so it can load
// while the current one fades.
void AmbientSound::UpdateLoop(AmbientSoundItemA& loop, float seconds)
{
    SoundSystem* sound = SoundSystem::Instance();
    if (!loop.active) {
        if (loop.channel != -1) {
            sound->SetChannelRepeat(loop.channel, 1, 0);
            sound->SetChannelVolume(loop.channel, 0, loopFadeOutSeconds);
            loop.channel = -1;
            loop.channelState = AmbientSoundItemA::channelNone;
        }
        return;
    }
    if (loop.looping || loop.channel == -1 || !sound->IsChannelPlaying(loop.channel))
        loop.timer -= seconds;
    if (loop.timer > 0)
        return;

    if (loop.nextPosition == -1) {
        // Walks the shuffled list from the position last played and reshuffles at its end: with
        // three sounds, positions 0, 1, 2, then a new order from 0.
        loop.nextPosition = loop.lastPosition + 1;
        if (loop.nextPosition >= loop.sounds.count) {
            loop.nextPosition = 0;
            ShuffleArray(globalRng, loop.sounds, soundShufflePasses);
        }
        // From 0 downwards the timer now measures how long this choice has been waiting for its
        // sample.
        loop.timer = 0;
    }
    const AmbientSoundItemC& next = sounds[loop.sounds[loop.nextPosition]];
    SoundSample* sample = FindSample(next.name);
    if (!sample) {
        GetDynamicResource(next.name, true);
        if (loop.timer < -loopLoadGiveUpSeconds)
            loop.nextPosition = -1;
    }

    if (!loop.looping || loop.channel == -1) {
        if (!sample)
            return;
        const float volume = next.volume.Draw();
        loop.lastPosition = loop.nextPosition;
        loop.nextPosition = -1;
        if (!loop.looping) {
            // Counted from the end of the sound: the timer only runs while nothing plays.
            loop.timer = loop.delay.Draw();
            loop.channel = PlaySampleOnGroup(sample, soundGroupAmbience, volume, centrePan, 0);
            return;
        }
        if (loop.duration.maximum > 0) {
            loop.timer = loop.duration.Draw();
            loop.channelState = AmbientSoundItemA::channelTimed;
        } else {
            loop.timer = 0;
            loop.channelState = AmbientSoundItemA::channelEndless;
        }
        // The sample may still be on a channel, for example fading out for a loop of the last
        // scene. Taking that channel over avoids a second copy playing on top.
        loop.channel = sound->FindChannel(sample);
        if (loop.channel != -1) {
            sound->SetChannelRepeat(loop.channel, 0, 0);
            sound->SetChannelVolume(loop.channel, volume, loopTakeOverSeconds);
            return;
        }
        loop.channel = sound->AllocChannel(soundGroupAmbience);
        if (loop.channel == -1)
            return;
        sound->SetChannelSample(loop.channel, sample);
        sound->SetChannelRepeat(loop.channel, 0, 0);
        sound->SetChannelVolume(loop.channel, 0, 0);
        sound->Play(loop.channel, 0, -1);
        sound->SetChannelVolume(loop.channel, volume, loopFadeInSeconds);
        return;
    }
    // channelTimed becomes channelFading for 4 s, then the channel is stopped and a drawn delay
    // runs before the next sound. channelEndless matches neither branch and plays on.
    if (loop.channelState == AmbientSoundItemA::channelTimed) {
        sound->SetChannelVolume(loop.channel, 0, loopFadeOutSeconds);
        loop.timer = loopFadeOutSeconds;
        loop.channelState = AmbientSoundItemA::channelFading;
    } else if (loop.channelState == AmbientSoundItemA::channelFading) {
        sound->StopChannel(loop.channel);
        loop.channel = -1;
        loop.channelState = AmbientSoundItemA::channelNone;
        loop.timer = loop.delay.Draw();
    }
}

// Records the change for UpdateMusic to carry out. musicTimer stays as it is, so a request made
// inside UpdateMusic, where the timer is above 0, takes effect in the same update.
void AmbientSound::RequestChange(float fadeOut, float fadeIn, SoundRange delay)
{
    musicState = musicChangeRequested;
    fadeOutTime = fadeOut;
    fadeInTime = fadeIn;
    changeDelay = delay;
}

// musicPlaying looks for a reason to change, musicChangeRequested fades out, musicFadingOut waits
// for the delay and musicStarting for the sample. The tests are separate ifs, so one update can
// pass through several states while musicTimer stays above 0.
void AmbientSound::UpdateMusic(float seconds)
{
    if (playlist.count == 0) {
        // The track that plays goes on.
        playTime = 0;
        targetLength = 0;
        if (musicState != musicNoPlaylist) {
            musicState = musicNoPlaylist;
            musicTimer = 0;
        }
        return;
    }
    if (musicState == musicNoPlaylist)
        musicState = musicPlaying;

    SoundSystem* sound = SoundSystem::Instance();
    SoundSample* playing =
        sound->IsChannelPlaying(currentMusicChannel) ? sound->GetChannelSample(currentMusicChannel) : nullptr;
    // Matched by name because the channel may hold a track that an earlier playlist started; a
    // track found in both goes on without a break.
    const AmbientSoundItemB* current = nullptr;
    if (playing) {
        WideString playingName;
        NarrowToWide(playing->name, playingName);
        for (std::int32_t i = 0; i < playlist.count && !current; ++i)
            if (playlist[i].name.Equals(playingName))
                current = &playlist[i];
    }
    musicTimer += seconds;

    if (musicState == musicPlaying && musicTimer > 0) {
        playTime += seconds;
        if (!playing)
            RequestChange(0, 1, noRange);
        else if (!current)
            RequestChange(1.5f, 2.5f, noRange);
        else if (!IsNearZero(targetLength)) {
            if (playTime >= targetLength && playlist.count > 1)
                RequestChange(5, 5, playlist[0].delay);
        } else
            DrawTargetLength(*current, *playing);
    }
    if (musicState == musicChangeRequested && musicTimer > 0) {
        FadeMusic(0, fadeOutTime);
        musicState = musicFadingOut;
        // A drawn delay of 10 becomes -10, and the count up to 0 takes 10 s. A delay of 0 passes
        // on the next update.
        musicTimer = -changeDelay.Draw();
    }
    if (musicState == musicFadingOut && musicTimer > 0)
        ChooseTrack();
    if (musicState == musicStarting && musicTimer > 0)
        StartTrack();
}

void AmbientSound::ChooseTrack()
{
    nextPosition = PickAvoidingRecent(history, playlist.count, globalRng);
    GetDynamicResource(playlist[nextPosition].name, true);
    musicTimer = 0;
    musicState = musicStarting;
}

void AmbientSound::StartTrack()
{
    const AmbientSoundItemB& track = playlist[nextPosition];
    SoundSample* sample = FindSample(track.name);
    if (!sample) {
        // Back in musicPlaying, the next update requests another change if nothing plays or the
        // playing track is not in the playlist.
        if (musicTimer > trackLoadGiveUpSeconds) {
            musicState = musicPlaying;
            musicTimer = 0;
        }
        return;
    }
    SoundSystem* sound = SoundSystem::Instance();
    // Entered only once the sample is there, so a track that never loaded does not count as
    // recent.
    history.PushBack(nextPosition);
    // With two music channels this alternates 0, 1, 0, which leaves the old track its own channel
    // to fade out on.
    currentMusicChannel = (currentMusicChannel + 1) % sound->CountGroupChannels(soundGroupMusic);
    currentPosition = nextPosition;
    const float volume = track.volume.Draw();
    sound->StopChannel(currentMusicChannel);
    sound->SetChannelSample(currentMusicChannel, sample);
    sound->SetChannelRepeat(currentMusicChannel, 0, 0);
    sound->SetChannelVolume(currentMusicChannel, 0, 0);
    sound->SetChannelVolume(currentMusicChannel, volume, fadeInTime);
    sound->Play(currentMusicChannel, 0, -1);
    playTime = 0;
    DrawTargetLength(track, *sample);
    musicState = musicPlaying;
    musicTimer = 0;
}

// Sets how long the track plays before UpdateMusic asks for the next one. Without a duration it is
// the sample's length less 5 s, which matches the 5 s fade-out: a 180 s sample changes at 175 s,
// while one of 4 s keeps its full 4 s.
void AmbientSound::DrawTargetLength(const AmbientSoundItemB& track, const SoundSample& sample)
{
    if (!IsNearZero(track.duration.maximum)) {
        targetLength = track.duration.Draw();
        return;
    }
    const float length = sample.GetLength();
    targetLength = length > trackTailSeconds ? length - trackTailSeconds : length;
}
