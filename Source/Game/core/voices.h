#pragma once
// Voice lines: sound resources named like their string-table entries, whose text is
// shown as a subtitle while they play. Event lines play once when a game-state event
// becomes set; voice sets are named groups from which the game asks for a random or a
// given line. While a line plays the music and ambience duck to 70 %.
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/singleton.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class XmlNode;

// A line that plays once its event is set.
struct VoiceEventLine {
    WideString event;
    WideString name;    // the line: a sound resource and a string-table key
    WideString scene;   // only in this scene; empty: anywhere
    WideString disable; // an event that cancels the line
    bool languageSupport = false;
    bool interrupt = true; // may cut a playing line
    bool triggered = false;
    bool played = false;
    float timer = 0; // seconds since triggered
    float delay = 0;
};

struct VoiceSet {
    WideString name;
    MemPodPool<std::int32_t> history; // line indices recently played, oldest first
    MemObjPoolFixed<WideString> lines;
    bool languageSupport = false;
    float replayDelay = 0;
    float replayTimer = 0; // seconds since the set last played a line
};

struct VoiceQueueEntry {
    std::int32_t set = -1;
    bool force = false;
    std::int32_t line = -1;
    float delay = 0; // seconds left
};

class Voices : public Singleton<Voices> {
public:
    WideString profileName; // the profile and mode the event lines were loaded for
    std::int32_t gameMode = 3;
    MemObjPoolFixed<VoiceEventLine> eventLines;
    MemObjPoolFixed<VoiceSet> sets;
    MemObjList<VoiceQueueEntry> queue; // in the order queued
    float silenceTime = 0;             // since the last line ended; 0 while one plays
    std::int32_t voiceChannel = -1;    // the line playing; -1 none

    Voices() = default;
    ~Voices() override = default;

    // Once per frame, before the ambience.
    void Update(float seconds);
    // Queues a line of the set not among its latest; false for an unknown or empty set.
    bool PlayRandom(const WideString& set, bool force, float delay);
    // False for an unknown set or a line index outside it.
    bool Queue(const WideString& set, std::int32_t line, bool force, float delay);
    // Requests every line of the set as a dynamic resource.
    void PreloadSet(const WideString& set, bool background);
    // Stops the voice channels, forgets the playing line and empties the queue.
    void StopAll();
    float GetSilenceTime() const { return silenceTime; }

private:
    std::int32_t FindSet(const WideString& name) const;
    bool IsLinePlaying() const;
    void StopLine();
    // Plays the sound of the line once on the voice group; the channel or -1.
    std::int32_t PlayLine(const WideString& name);
    void PlayQueued(const VoiceQueueEntry& entry);
    void LoadEventLines();
    void LoadSets();
    void AddEventLines(const XmlNode& group);
    // False when the lines were reloaded, which ends the update.
    bool UpdateEventLine(VoiceEventLine& line, float seconds);
};
