/*
 * Plays spoken lines with subtitles on one tracked channel, fed by lines that wait for a game
 * event and by requests queued against named sets. PlayRandom and Queue just add entries; Update
 * settles the volumes from the channel's state, plays the due entries, reloads the event lines
 * when profile or mode changed, and walks them last. The sets load in the first Update, so a
 * request made before it finds none. Queue entries hold set indices, which stay valid because the
 * sets load only while the list is empty.
 */
#include "Game/core/voices.h"

#include "Game/core/dynamicresources.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/recentpicks.h"
#include "Game/core/soundeffects.h"
#include "Game/core/startupconfig.h"
#include "Game/core/subtitles.h"
#include "Game/core/voiceallowance.h"
#include "Game/core/xmlattributes.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/soundsample.h"

namespace {

constexpr float duckedShare = 0.7f;

// Glides the group's volume toward the target, faster when lowering, never past it.
void Duck(int group, float target, float seconds)
{
    SoundSystem* sound = SoundSystem::Instance();
    const float volume = sound->GetGroupVolume(group);
    const float gap = target - volume;
    const float speed = volume >= target ? 2.0f : 1.0f;
    // The fixed 0.4 keeps the glide from crawling as the gap closes. Lowering from 1 to 0.7 gives
    // -0.4 + 2 * -0.3 = -1 per second, so a frame of 0.1 s brings the volume to 0.9.
    const float rate = 0.4f * SignOf(gap) + speed * gap;
    float glided = volume + rate * seconds;
    if (SignOf(target - glided) != SignOf(rate))
        glided = target;
    sound->SetGroupVolume(group, glided);
}

// The attribute trimmed and lower-cased is "true".
bool IsTrueFlag(const XmlNode& element, const char16_t* attribute)
{
    WideString value(AttributeText(&element, attribute));
    value.TrimLeft();
    value.TrimRight();
    value.ToLower();
    return value.Equals(u"true");
}

WideString SubtitleOf(const WideString& line)
{
    WideString text;
    ExpandStringVar(line.data, text);
    return text;
}

} // namespace

void Voices::Update(float seconds)
{
    silenceTime += seconds;
    Players* players = Players::Instance();
    float musicTarget = players->GetMusicVolume();
    float ambientTarget = players->GetAmbientVolume();
    if (voiceChannel != -1) {
        // Also reset in the frame that finds the line over, so silence counts from the frame
        // after, while the ducking is lifted at once.
        silenceTime = 0;
        if (!SoundSystem::Instance()->IsChannelPlaying(voiceChannel)) {
            voiceChannel = -1;
        } else {
            musicTarget *= duckedShare;
            ambientTarget *= duckedShare;
        }
    }
    Duck(soundGroupMusic, musicTarget, seconds);
    Duck(soundGroupAmbience, ambientTarget, seconds);

    for (std::int32_t i = 0; i < sets.count; ++i)
        sets[i].replayTimer += seconds;

    // A due entry leaves the queue whether or not PlayQueued played it, so a refused request is
    // not tried again.
    for (std::int32_t i = queue.head; i != -1;) {
        VoiceQueueEntry& entry = queue[i];
        entry.delay -= seconds;
        if (entry.delay > 0) {
            i = queue.node(i).next;
            continue;
        }
        PlayQueued(entry);
        i = queue.Remove(i);
    }

    const PlayerProfile* profile = GetCurrentProfile();
    if (!profileName.Equals(profile->current->name) || gameMode != profile->GetMode()) {
        profileName.Assign(profile->current->name);
        gameMode = profile->GetMode();
        LoadEventLines();
    }
    if (sets.count == 0)
        LoadSets();
    if (eventLines.count == 0)
        LoadEventLines();

    // A reload replaces the lines this loop walks, so the pass stops there and starts over in the
    // next frame.
    for (std::int32_t i = 0; i < eventLines.count; ++i)
        if (!UpdateEventLine(eventLines[i], seconds))
            return;
}

bool Voices::UpdateEventLine(VoiceEventLine& line, float seconds)
{
    GameState* state = GetGameState();
    // A cancelled line stays done, whatever becomes of its own event.
    if (line.disable.count > 0 && state->IsEventSet(line.disable)) {
        // Returning before the next check matters: a cancelled line is marked triggered though its
        // event may not be set, which would reload the list in each frame and keep the lines after
        // it from being reached.
        line.triggered = true;
        line.played = true;
        return true;
    }
    // A triggered line whose event is no longer set means the game state went back, so the whole
    // list is rebuilt and its flags are taken from the state again.
    if (line.triggered && !state->IsEventSet(line.event)) {
        LoadEventLines();
        return false;
    }
    // Tried again in each frame until it holds, so an event set in another scene triggers the line
    // later, on entering its own.
    if (!line.triggered && state->IsEventSet(line.event))
        line.triggered = line.scene.count == 0 || line.scene.Equals(state->GetCurrentScene());
    if (!line.triggered)
        return true;
    line.timer += seconds;
    // The timer runs on while a playing line blocks one that may not interrupt: with a delay of 2
    // s and a channel that falls free at 5 s, the line starts at about 5 s, not 7.
    if (line.played || line.timer < line.delay || (IsLinePlaying() && !line.interrupt))
        return true;
    // Set before the attempt, so a line without sound or permission is used up as well.
    line.played = true;
    const WideString text = SubtitleOf(line.name);
    if (text.count > 0)
        ShowSubtitle(text.data, 0);
    if (text.count > 0 || line.languageSupport || IsAllVoiceAllowed()) {
        StopLine();
        voiceChannel = PlayLine(line.name);
    }
    return true;
}

void Voices::PlayQueued(const VoiceQueueEntry& entry)
{
    if (entry.set < 0 || entry.set >= sets.count)
        return;
    VoiceSet& set = sets[entry.set];
    // An unforced entry is dropped, not postponed, when its set played too recently or a line is
    // still playing; force passes both checks.
    if (entry.line < 0 || entry.line >= set.lines.count || (!entry.force && set.replayTimer < set.replayDelay))
        return;
    if (IsLinePlaying()) {
        if (!entry.force)
            return;
        StopLine();
    }
    const WideString& name = set.lines[entry.line];
    const WideString text = SubtitleOf(name);
    if (text.count == 0 && !set.languageSupport && !IsAllVoiceAllowed())
        return;
    voiceChannel = -1;
    if (text.count > 0) {
        ShowSubtitle(text.data, 0);
        set.replayTimer = 0;
    }
    voiceChannel = PlayLine(name);
    if (voiceChannel != -1) {
        // The history grows when a line starts to sound, not when it is queued, so two random
        // requests made before that choose against the same history.
        set.history.PushBack(entry.line);
        set.replayTimer = 0;
    }
}

std::int32_t Voices::PlayLine(const WideString& name)
{
    // A resource that is absent or is no SoundSample casts to null and gives -1.
    auto* sample = dynamic_cast<SoundSample*>(GetDynamicResource(name, false));
    return sample ? PlaySampleOnGroup(sample, soundGroupVoice, 1, centrePan, 0) : -1;
}

bool Voices::IsLinePlaying() const
{
    // A finished sound leaves its channel number here until the next Update, so the number alone
    // does not show that a line is playing.
    return voiceChannel != -1 && SoundSystem::Instance()->IsChannelPlaying(voiceChannel);
}

void Voices::StopLine()
{
    if (voiceChannel != -1)
        SoundSystem::Instance()->StopChannel(voiceChannel);
    voiceChannel = -1;
}

bool Voices::PlayRandom(const WideString& set, bool force, float delay)
{
    const std::int32_t index = FindSet(set);
    if (index == -1 || sets[index].lines.count == 0)
        return false;
    const std::int32_t line = PickAvoidingRecent(sets[index].history, sets[index].lines.count, globalRng);
    // Nothing plays yet: even with a delay of 0 the entry waits for the next Update.
    queue.PushBack({index, force, line, delay});
    return true;
}

bool Voices::Queue(const WideString& set, std::int32_t line, bool force, float delay)
{
    const std::int32_t index = FindSet(set);
    if (index == -1 || line < 0 || line >= sets[index].lines.count)
        return false;
    queue.PushBack({index, force, line, delay});
    return true;
}

void Voices::PreloadSet(const WideString& set, bool background)
{
    const std::int32_t index = FindSet(set);
    for (std::int32_t i = 0; index != -1 && i < sets[index].lines.count; ++i)
        GetDynamicResource(sets[index].lines[i], background);
}

void Voices::StopAll()
{
    SoundSystem* sound = SoundSystem::Instance();
    for (int channel = firstVoiceChannel; channel <= lastVoiceChannel; ++channel)
        sound->StopChannel(channel);
    voiceChannel = -1;
    queue.Clear();
}

std::int32_t Voices::FindSet(const WideString& name) const
{
    for (std::int32_t i = 0; i < sets.count; ++i)
        if (sets[i].name.Equals(name))
            return i;
    return -1;
}

void Voices::LoadEventLines()
{
    eventLines.Clear();
    const XmlNode* voice = GetSettingsXml().FindPath(u"Settings/Voice");
    for (std::int32_t i = 0; voice && i < voice->GetChildCount(); ++i)
        if (voice->GetChild(i)->name.Equals(u"VO_Event"))
            AddEventLines(*voice->GetChild(i));
}

void Voices::AddEventLines(const XmlNode& group)
{
    const bool languageSupport = IsTrueFlag(group, u"languageSupport");
    const GameState* state = GetGameState();
    for (std::int32_t i = 0; i < group.GetChildCount(); ++i) {
        const XmlNode* element = group.GetChild(i);
        VoiceEventLine* line = eventLines.Add();
        line->event.Assign(AttributeText(element, u"event"));
        line->name.Assign(AttributeText(element, u"name"));
        line->scene.Assign(AttributeText(element, u"scene"));
        line->disable.Assign(AttributeText(element, u"disable"));
        line->delay = AttributeFloat(element, u"delay", 0);
        const WideString interrupt(AttributeText(element, u"interrupt"));
        // An absent or empty attribute lets the line interrupt; any other text must be exactly
        // "true", in lower case and without spaces.
        line->interrupt = interrupt.count == 0 || interrupt.Equals(u"true");
        line->languageSupport = languageSupport;
        // Lines of events set already count as played: a reload never replays them.
        line->triggered = line->played = state->IsEventSet(line->event);
    }
}

void Voices::LoadSets()
{
    const XmlNode* voice = GetSettingsXml().FindPath(u"Settings/Voice");
    for (std::int32_t i = 0; voice && i < voice->GetChildCount(); ++i) {
        const XmlNode& element = *voice->GetChild(i);
        if (element.name.Equals(u"VO_Event"))
            continue;
        VoiceSet* set = sets.Add();
        set->name.Assign(element.GetName());
        set->replayDelay = AttributeFloat(&element, u"replayDelay", 0);
        // Starts as if the delay had run out: with a replayDelay of 30 the timer is 30, and 30 <
        // 30 is false, so the first request passes.
        set->replayTimer = set->replayDelay;
        set->languageSupport = IsTrueFlag(element, u"languageSupport");
        for (std::int32_t j = 0; j < element.GetChildCount(); ++j)
            set->lines.Add(AttributeText(element.GetChild(j), u"name"));
    }
}
