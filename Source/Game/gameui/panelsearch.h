#pragma once
// The hidden-object list of the in-game panel: a bar with a title and one clue line per
// kind of object still to find, in a grid of at most four columns. A complete clue is
// struck through and pulses; the line under the pointer is highlighted, and its first
// unfound object can be previewed. ShowHint points the hint streaks at a random unfound
// object. The owner calls Initialize, then every frame HandleInput (while its bar is
// open), Update, RenderBar and Render.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/effects/foundobjectpanel.h"
#include "Game/effects/hintzoneeffect.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class Font;
class HobSearch;
class ITexture;
class KeyboardDevice;
class MouseDevice;
class SceneBuilder;
class WideString;

class PanelSearch : public IEffect {
public:
    static constexpr std::int32_t maxColumns = 4;
    static constexpr std::int32_t lineWidth = 174;
    static constexpr std::int32_t lineHeight = 26;
    static constexpr float lineDepth = 20;
    static constexpr std::uint32_t hiddenObjectFlag = 1;
    static constexpr std::uint32_t noHintFlag = 0x400;
    static constexpr const char* noSearchMessage = "PanelSearch::Initialize > No search data.";

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    SceneBuilder* sceneObjects = nullptr; // not owned
    Sprite bar;
    TextBox8 title;
    Font* clueFont = nullptr;
    Font* highlightFont = nullptr;
    LayerManager linesLayer;
    MemObjPoolFixed<TextBox8> clueLines;
    MemObjPoolFixed<FoundObject_Panel> foundEffects;
    HintZoneEffect hint;
    std::int32_t state = -1; // -1 off, 0 initialised, 1 running
    float clock = 0;
    Vector2 position;
    std::int32_t columns = 0;
    float margin = 0;
    std::int32_t pressedLine = -1;
    std::int32_t hoverLine = -1;

    PanelSearch();
    PanelSearch(const PanelSearch&) = delete;
    PanelSearch& operator=(const PanelSearch&) = delete;

    // The found effects' stars.
    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

    void Initialize(SceneBuilder* objects);
    void HandleInput();
    // The hint streaks, the bar, the title, the found effects' overlays and the lines.
    void RenderBar();
    bool IsBusy() const { return state >= 0 && pressedLine >= 0; }
    // The clue line under the pointer, -1 none.
    std::int32_t GetHoverLine();
    // The first unfound object of the hovered clue: its picture, and its source
    // rectangle in out; null when no open clue is hovered.
    ITexture* GetHoveredObject(FRect& out);
    // False when no hint could be started.
    bool ShowHint();

private:
    // The search of the current scene when its entries match the lines; else null.
    HobSearch* MatchingSearch() const;
    std::int32_t HoverTest(float x, float y);
    static void ClueText(const HobSearch& search, std::int32_t entry, WideString& out);
};
