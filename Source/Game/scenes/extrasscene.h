#pragma once
// The extras screen: three books in a row (high scores, the bonus chapter, the novel)
// that lift and glow under the pointer. The scores and the novel open as pages over the
// screen; the bonus book starts or continues the bonus chapter. The bonus and novel
// books stay locked until the standard game has been completed. Back and Escape close a
// page, or go back to the title.
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/ambient/snowtitle.h"
#include "Game/core/igamescene.h"
#include "Game/effects/distortion.h"
#include "Game/effects/helptext.h"
#include "Game/effects/puzzletransition.h"
#include "Game/gameui/buttonview.h"
#include "Game/scenes/menunovel.h"
#include "Game/scenes/menuscores.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;

struct ExtrasSceneItem {
    Sprite book;
    Sprite icon;
    Distortion ribbon;
    TextBox8 label;
    bool locked = false;
    bool highlighted = false; // the pointer has been over the book since it last was not
    float hoverClock = 0;     // seconds
    float highlight = 0;      // 0..1
    float restX = 0;
    float restY = 0;
};

class ExtrasScene : public IGameScene {
public:
    static constexpr std::int32_t stateBuilt = -1;
    static constexpr std::int32_t stateEntered = 0;
    static constexpr std::int32_t stateBooks = 2;
    static constexpr std::int32_t stateLeaving = 11;

    static constexpr std::int32_t scoresBook = 0;
    static constexpr std::int32_t bonusBook = 1;
    static constexpr std::int32_t novelBook = 2;
    static constexpr std::int32_t bookCount = 3;

    static constexpr float bookSize = 256;
    static constexpr float bookY = 420;
    static constexpr float highlightDelay = 0.08f;   // seconds over a book before it lifts
    static constexpr float highlightSeconds = 0.15f; // to lift fully
    static constexpr float lowerRate = 4;            // highlight lost per second
    static constexpr float liftedScale = 0.1f;       // added at full highlight
    static constexpr float lift = 8;                 // pixels at full highlight
    static constexpr float headerFadeSeconds = 0.3f;
    static constexpr float hoverSoundRecent = 0.2f;
    static constexpr float pageDepth = 70;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    LayerManager layers; // all the scene draws
    HelpText tip;
    Snow_Title snow;
    PuzzleTransition clouds; // clears from the screen as the scene is entered
    Menu_Scores scoresPage;
    Menu_Novel novelPage;
    MenuElement* openPage = nullptr; // one of the two, not owned
    MemObjPoolFixed<ExtrasSceneItem> books;
    Sprite background;
    Sprite head;
    TextBox8 header;
    ButtonView back;
    std::int32_t state = stateBuilt;
    float timer = 0;         // seconds in the state
    std::int32_t hover = -1; // the book under the pointer

    ExtrasScene();

    void SceneEnter() override;
    void SceneExit() override {}
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

private:
    void SetupBackButton();
    void AddBook(std::int32_t index);
    // The page the player had open when leaving for the bonus chapter; null for none.
    MenuElement* PageToReopen();
    void HandleBooks();
    void ClickBook(std::int32_t index);
    void StartBonusChapter();
    void UpdateBook(ExtrasSceneItem& item, float seconds, bool hovered);
    void UpdateHeader(float seconds);
};
