#pragma once
// The process-wide overlay above the scene: at most one dialog at a time (a dimmed
// screen, a framed band with drifting clouds and turning gears, and one menu in it,
// which may hand over to another menu while the frame glides to its height), and the
// voice-over subtitle lines. It is the game core's subtitle display while it exists.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/core/sceneref.h"
#include "Game/core/subtitles.h"
#include "Game/effects/subtitle.h"
#include "Game/gameui/basicmenu.h"
#include "Game/gameui/confirmexitmenu.h"
#include "Game/gameui/confirmtitlemenu.h"
#include "Game/gameui/developerselectmenu.h"
#include "Game/gameui/menugears.h"
#include "Game/gameui/optionsmenu.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/singleton.h"

#include <cstdint>
#include <vector>

class MenuSystem : public Singleton<MenuSystem>, public ISubtitleDisplay {
public:
    static constexpr std::int32_t stateNone = -1;
    static constexpr std::int32_t stateFrameOpening = 0;
    static constexpr std::int32_t stateMenuOpening = 2;
    static constexpr std::int32_t stateMenuShown = 99;
    static constexpr std::int32_t stateFrameMoving = 20;
    static constexpr std::int32_t stateMenuOpeningAfterMove = 21;
    static constexpr std::int32_t stateFrameClosing = 10;
    static constexpr float frameOpenSeconds = 0.2f;
    static constexpr float menuOpenSeconds = 0.15f;
    static constexpr float frameCloseSeconds = 0.25f;
    static constexpr float dimAlpha = 0.65f;
    static constexpr float startAnchor = 78;
    static constexpr std::int32_t subtitleSlots = 6;
    static constexpr std::int32_t framePieceCount = 7;

    // The frame's pieces, in the order of framePieces.
    enum FramePiece { leftTopCorner, rightTopCorner, leftBand, rightBand, titleBanner, titlePlate, borderTile };

    Sprite dim;
    Sprite framePieces[framePieceCount];
    std::int32_t borderTiles = 0; // instances of the border tile drawn
    ParticleEmitter clouds;          // group 0 a placeholder, 1 rising and 2 sinking clouds
    ParticleShader0 cloudCarrier;    // group 0's
    ParticleShader0 cloudShaders[2]; // groups 1 and 2
    MenuGears gears;
    OptionsMenu optionsMenu{u"Options"};
    ConfirmTitleMenu confirmTitleMenu{u"ConfirmMainMenu"};
    ConfirmExitMenu confirmExitMenu{u"ConfirmExit"};
    MiniGameSelectMenu miniGameSelectMenu{u"MiniGameSelect"};
    HobSelectMenu hobSelectMenu{u"HobSelect"};
    BasicMenu corruptProfileMenu{u"CorruptProfile"};
    // The other notices of damaged saves.
    BasicMenu rebuiltPlayerListMenu{u"RebuiltPlayerList"};
    BasicMenu corruptOptionsMenu{u"CorruptOptions"};
    BasicMenu corruptHighScoresMenu{u"CorruptHighScores"};
    std::vector<IMenu*> menus; // the nine, in the order above
    std::vector<IMenu*> stack; // first the menu shown or about to be; then those to return to
    MemObjPoolFixed<Subtitle> subtitles;
    std::int32_t newSubtitleSlot = -1; // the slot that took a line in this frame
    IMenu* currentMenu = nullptr;
    std::int32_t state = stateNone;
    float timer = 0;
    bool drawn = false; // Update ran since the last Render
    float top = BasicMenu::defaultTop;
    float moveDistance = 0;
    float moveDuration = 0;
    float moveAcceleration = 2000; // pixels per second squared
    float emissionCarry = 0;
    float cloudAlpha = 0;
    float gearAlpha = 0;
    SceneRef subtitleScene;
    SceneRef exitScene; // requested once the dialog has closed

    MenuSystem();
    ~MenuSystem() override;

    // A dialog is in any state but none.
    bool IsActive() const { return state != stateNone; }
    bool IsDialogActive() const override { return IsActive(); }
    // The set-up before a dialog opens.
    void ResetDialog();
    // Opens the named menu, or hands the open dialog over to it.
    void OpenDialog(const char16_t* name);
    // While a menu is shown, closing it ends the dialog instead of returning.
    void DropQueuedMenus();
    // Ends the dialog at once: no animation, no scene request.
    void CloseAll();
    // The frame's input goes to the shown menu.
    void HandleInput();
    // Advances subtitles, the dialog and its menu.
    void Update(float seconds);
    // In canvas pixels over the scene: the subtitles, then the dialog.
    void Render();
    // The scene requested when the dialog has closed.
    void SetExitScene(const SceneRef& scene);

    // The core's display slot: at the current subtitle anchor.
    void ShowSubtitle(const char16_t* text, float delay) override;
    void ShowSubtitle(const char16_t* text, float anchorY, float delay);
    // Dismisses every active line.
    void HideSubtitles();

private:
    IMenu* FindMenu(const char16_t* name) const;
    bool IsStacked(const IMenu* menu) const;
    void ResetFramePieces();
    void ResetClouds();
    // What ResetDialog sets besides the pictures: the menu list, the state and the timers.
    void ResetDialogState();
    // The cloud groups' emission boxes follow the frame's top.
    void PlaceClouds(float y);
    void PrefillClouds();
    void EmitClouds(float seconds, float y);
    void UpdateSubtitles(float seconds);
    // The dialog's states; y is the frame's top for this frame.
    void StepDialog(float& y);
    void PlaceFrame(float y);
    void RenderDialog();
};

void OpenDialog(const char16_t* name);
void HideSubtitles();
// The height at which the next subtitle line is placed; 78 at start.
void SetSubtitleAnchor(float y);
float GetSubtitleAnchor();
