#pragma once
// The in-game panel along the bottom of the screen: the inventory bar or the
// hidden-object list, the hint mirror with its tooltip, the journal button with its glow
// and note, the Guide and Menu buttons with their gears, the puzzle skip meter, and the
// journal, map and guide that open over the game. It decides nothing: the owning scene
// asks it each frame what the player did and whether it holds the pointer. The owner
// calls a set-up, SetShown or Show, then every frame HandleInput, Update, and draws it.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Game/effects/helptext.h"
#include "Game/effects/journalhl.h"
#include "Game/effects/journalpage.h"
#include "Game/gameui/buttonview.h"
#include "Game/gameui/gameguide.h"
#include "Game/gameui/journal.h"
#include "Game/gameui/map.h"
#include "Game/gameui/panelgears.h"
#include "Game/gameui/panelinventory.h"
#include "Game/gameui/panelsearch.h"
#include "Game/gameui/skippuzzlemeter.h"
#include "Game/gameui/uimirror.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;
class SceneBuilder;

class UIPanel : public IEffect {
public:
    // Bar states.
    static constexpr std::int32_t barOff = -1;
    static constexpr std::int32_t barHidden = 0;
    static constexpr std::int32_t barOpening = 1;
    static constexpr std::int32_t barOpen = 2;
    static constexpr std::int32_t barClosing = 3;
    static constexpr float openingSeconds = 0.2f;
    static constexpr float closingSeconds = 0.4f;
    // Why the panel keeps the mouse while its button is down.
    static constexpr std::int32_t captureNone = -1;
    static constexpr std::int32_t captureGuide = 5; // + the button's index
    static constexpr std::int32_t captureInventory = 20;
    static constexpr std::int32_t captureClue = 80;
    static constexpr std::int32_t capturePanel = 100;
    // Buttons, as WasButtonClicked numbers them.
    static constexpr std::int32_t guideButton = 0;
    static constexpr std::int32_t menuButton = 1;
    static constexpr std::int32_t mirrorButton = 2;
    static constexpr std::int32_t skipButton = 3;
    static constexpr float skipPenaltySeconds = 1800;
    static constexpr float journalFadeSeconds = 0.15f;
    static constexpr float bottomStrip = 8; // pixels at the screen's bottom that are the panel's

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    PanelSearch searchPanel;
    PanelInventory inventoryPanel;
    PanelInventory* currentInventory = &inventoryPanel;
    SkipPuzzleMeter skipMeter;
    Journal journal;
    Map map;
    GameGuide guide;
    MemObjPoolFixed<ButtonView> buttons; // the Guide and the Menu button
    PanelGears gears;
    JournalPage journalNote;
    JournalHL journalGlow;
    ButtonView journalButton;
    UIMirror mirror;
    HelpText helpText;
    Rect hotZone; // a hidden bar opens when the pointer enters it
    Sprite leftEnd;
    Sprite rightEnd;
    Sprite middle; // two instances join the ends
    Sprite plate;
    std::int32_t barState = barOff;
    float barClock = 0;
    std::int32_t capture = captureNone;
    std::int32_t tooltipOwner = -1; // 0 the mirror, 1 the journal button
    bool pointerOver = false;
    bool skipRequested = false;
    bool enabled = false;

    UIPanel();
    ~UIPanel() override;
    UIPanel(const UIPanel&) = delete;
    UIPanel& operator=(const UIPanel&) = delete;

    // Lays the panel out with the hidden-object list of the scene's objects; the bar is off.
    void SetupSearch(SceneBuilder* objects);
    // Lays the panel out with the inventory bar; the bar is off.
    void SetupInventory();
    // True: open at once; false: hidden.
    void SetShown(bool shown);
    // Starts opening, or closing while neither the list nor the bar is in use.
    void Show(bool show);
    void SetEnabled(bool on) { enabled = on; }
    bool IsBusy();
    bool IsMouseOver() const { return pointerOver; }
    // 0 Guide, 1 Menu and 2 the mirror: clicked in this frame; 3: the skip was taken
    // since the last set-up.
    bool WasButtonClicked(std::int32_t index) const;
    void ShowSkipMeter(bool show);
    bool IsSkipMeterActive() { return skipMeter.IsActive(); }
    float GetSkipMeterCharge();
    void SetSkipMeterCharge(float charge);
    PanelInventory* GetInventoryPanel() { return currentInventory; }
    PanelSearch* GetSearchPanel() { return &searchPanel; }
    void ShowJournalNote();
    // The item flies from where it was taken into its slot, when the game knows it.
    void OnItemAcquired(const PanelInventorySlot& acquired);
    void HandleInput();

    // The buttons take the depth, the list and the bar one more.
    void SetDepth(float d) override;
    void Render() override;
    bool IsActive() override { return barState >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    // The set-up every scene shares; the pointer is free, the panel enabled.
    void Layout();
    void LayOutArt();
    void SetupJournalButton();
    void SetupButtons();
    void StepBar();
    void PreviewHoveredClue();
    // Each open book updates; one that closes makes the panel look at the input again.
    void UpdateBooks(float seconds);
    void FadeJournalButton(float seconds);
    void CommitArt();
    // Handles a book that is open; false when none is.
    bool HandleBookInput();
    void HandleBarInput(float x, float y);
    void HandleButtons();
    void HandleMirror(std::int32_t oldOwner);
    void HandleJournalButton(std::int32_t oldOwner);
    // Shows the string variable's text as the owner's tooltip once per hover; a different
    // text showing goes at once.
    void ShowTooltip(std::int32_t owner, const char16_t* variable, std::int32_t oldOwner);
    void TakeSkip();
    void UpdateCapture();
};
