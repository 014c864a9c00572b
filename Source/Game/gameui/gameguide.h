#pragma once
// The strategy guide: a modal book with two tabs. The strategy tab lists the objectives
// active when it opened, each with its open tasks; a click on a task unfolds its
// description letter by letter while the list glides to make room. The help tab shows a
// fixed picture. Objectives come from the game definition's "objectives" element.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/gameui/buttonview.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;
class XmlNode;

// One open task of an objective.
struct GameGuideEntry {
    static constexpr std::int32_t modeNew = 0;
    static constexpr std::int32_t modeFolded = 1;
    static constexpr std::int32_t modeUnfolded = 2;

    WideString name; // the task element's name
    TextBox8 tagText;
    TextBox8 descText;
    float targetX = 0;
    float targetY = 0;
    std::int32_t mode = modeNew;
    float timer = 0; // since the last fold change
};

// One objective: its title and open tasks.
struct GameGuideItem {
    MemObjPoolFixed<GameGuideEntry> entries;
    TextBox8 titleText;
    float x = 0; // the title's target
    float y = 0;

    bool HasTask(const char16_t* name) const;
};

class GameGuide : public IEffect {
public:
    static constexpr std::int32_t stateClosed = -1;
    static constexpr std::int32_t stateOpening = 0;
    static constexpr std::int32_t stateOpen = 1;
    static constexpr std::int32_t stateSwitching = 2;
    static constexpr std::int32_t stateClosing = 10;
    static constexpr std::int32_t tabHelp = 0;
    static constexpr std::int32_t tabStrategy = 1;
    static constexpr float fadeSeconds = 0.2f;
    static constexpr float switchWait = 0.05f;
    static constexpr float switchSeconds = 0.1f;
    static constexpr float revealSeconds = 0.6f;
    // A task's title not pointed at is dimmed, yet stays legible on the paper.
    static constexpr float restingTagAlpha = 0.8f;
    static constexpr float outsideReach = 384; // from the book's centre line
    static constexpr float slowestGlide = 40;  // pixels per second

    MemObjPoolFixed<GameGuideItem> pages;
    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    ParticleEmitter emitter; // sparks round the current tab
    ParticleShader0 sparkShader;
    Sprite backdrop;
    Sprite leftStrip;
    Sprite rightStrip;
    Sprite book; // its position is the guide's reference point
    Sprite helpImage;
    TextBox8 titleText;
    TextBox8 headerText;
    MemObjPoolFixed<ButtonView> tabs; // 0 help, 1 strategy
    ButtonView closeButton;
    std::int32_t state = stateClosed;
    float timer = 0;
    float alpha = 0; // of the book, its frame and the buttons
    float fade = 0;  // of the tab contents
    std::int32_t currentTab = tabStrategy;
    std::int32_t hoverRow = -1; // page x 100 + task
    std::int32_t expandedPage = -1;
    std::int32_t expandedRow = -1;

    GameGuide();
    GameGuide(const GameGuide&) = delete;
    GameGuide& operator=(const GameGuide&) = delete;

    void Open();
    void HandleInput();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void BuildPages();
    void AddObjective(XmlNode* objective);
    void SetupSparks();
    void LayOutBook();
    void SetupTabs();
    void HoverTasks();
    bool StepStates(float seconds);
    void PlacePieces();
    void LayOutList(float seconds);
};

// Moves the text toward the target at ten times the distance per second, at least the
// slowest glide; a move that crosses the target's height stops on the target.
void GlideText(TextBox8& text, float targetX, float targetY, float seconds);
