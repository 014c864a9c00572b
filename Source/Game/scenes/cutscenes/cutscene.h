#pragma once
// A story cutscene: the story's panels on one clock, the voice lines of its voice set
// queued at their times, a skip text in the upper right corner and a fade to black at the
// end, then back from black with nothing under it. The panels' and lines' times come from
// the settings' "Settings/Cutscenes/Story<n>"; what each panel shows is its frame's own.
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/scenes/cutscenes/bonusintroframe1.h"
#include "Game/scenes/cutscenes/canopyframe1.h"
#include "Game/scenes/cutscenes/canopyframe2.h"
#include "Game/scenes/cutscenes/canopyframe3.h"
#include "Game/scenes/cutscenes/canopyframe4.h"
#include "Game/scenes/cutscenes/canopyframe5.h"
#include "Game/scenes/cutscenes/canopyframe6.h"
#include "Game/scenes/cutscenes/canopyframe7.h"
#include "Game/scenes/cutscenes/canopyframe8.h"
#include "Game/scenes/cutscenes/gameintroframe1.h"
#include "Game/scenes/cutscenes/gameintroframe2.h"
#include "Game/scenes/cutscenes/gameintroframe3.h"
#include "Game/scenes/cutscenes/icutscene.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class MouseDevice;
class XmlNode;

// A voice line of the story, queued once the clock passes its start.
struct CutsceneSubtitle {
    WideString text;              // the expanded string variable of the line
    std::int32_t voiceLine = -1;  // in the story's voice set; -1 none
    float start = 0;              // on the story clock
    bool played = true;
};

class Cutscene : public ICutscene {
public:
    // state
    static constexpr std::int32_t stateStopped = -1;
    static constexpr std::int32_t stateLoaded = 0;
    static constexpr std::int32_t statePlaying = 1;
    static constexpr std::int32_t stateFadingOut = 3;
    static constexpr std::int32_t stateBlack = 4;
    static constexpr std::int32_t stateFadingIn = 5;

    static constexpr std::int32_t storyCount = 3;
    static constexpr float defaultPanelSeconds = 4;
    // Subtitle records a story holds: far more lines than any story speaks, few enough
    // that a wild index costs no memory.
    static constexpr std::int32_t maxSubtitles = 1024;
    static constexpr float fadeOutSeconds = 2; // also how long before the last panel's end it starts
    static constexpr float subtitlesHiddenFrom = 1.25f;
    static constexpr float blackSeconds = 0.5f;
    static constexpr float fadeInSeconds = 1.5f;
    static constexpr float playingSubtitleAnchor = 670;
    static constexpr float endSubtitleAnchor = 78;
    static constexpr float skipHoverAlpha = 1;
    static constexpr float skipAlpha = 0.65f;
    static constexpr std::int32_t skipCursor = 4;
    static constexpr float skipCursorPriority = 10000;

    GameIntroFrame1 gameIntroFrame1;
    GameIntroFrame2 gameIntroFrame2;
    GameIntroFrame3 gameIntroFrame3;
    CanopyFrame1 canopyFrame1;
    CanopyFrame2 canopyFrame2;
    CanopyFrame3 canopyFrame3;
    CanopyFrame4 canopyFrame4;
    CanopyFrame5 canopyFrame5;
    CanopyFrame6 canopyFrame6;
    CanopyFrame7 canopyFrame7;
    CanopyFrame8 canopyFrame8;
    BonusIntroFrame1 bonusIntroFrame1;
    MemPodPool<ICutsceneFrame*> frames; // of the loaded story, in panel order; not owned
    MemObjPoolFixed<CutsceneSubtitle> subtitles;
    Sprite fade;
    TextBox8 skipText;
    WideString voiceSet;
    std::int32_t state = stateStopped;
    float timer = 0; // seconds in the state
    float clock = 0; // seconds since playing began
    float lastEnd = 0; // of the last panel read: the story ends there
    std::int32_t hover = -1; // 0 while the pointer is over the skip text
    MouseDevice* mouse;

    Cutscene();
    Cutscene(const Cutscene&) = delete;
    Cutscene& operator=(const Cutscene&) = delete;
    ~Cutscene() override = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsEnding() override { return state > stateFadingOut; }

    // Reads the story's definition (story 0, 1 or 2) and arms it; without one the
    // cutscene stays stopped.
    void Load(std::int32_t story);

private:
    void AddStoryFrames(std::int32_t story);
    void ReadPanel(const XmlNode& element, std::int32_t index);
    void ReadSubtitle(const XmlNode& element, std::int32_t index, std::int32_t story);
    void QueueDueLines();
    bool PointerOverSkipText() const;
    void Skip();
};
