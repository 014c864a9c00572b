#pragma once
// The title screen: the cinematic flies in, then the main menu shows over it. Play and
// Extras start the standard game or the extras screen for the current player, asking
// for a player first when there is none; the player corner opens the profile screens.
// Coming back after the ending records the finished game in the high scores once, and
// damaged save data is reported once the menu is reached.
#include "Engine/effectmanager.h"
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/core/igamescene.h"
#include "Game/gameui/profiles.h"
#include "Game/scenes/titleintro.h"
#include "Game/scenes/titleui.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;
class ResourceLoader;
class SoundSystem;

class SceneTitle : public IGameScene {
public:
    // state
    static constexpr std::int32_t stateFadeIn = 0;
    static constexpr std::int32_t stateFlight = 1;
    static constexpr std::int32_t stateMenu = 3;
    static constexpr std::int32_t statePlayChosen = 5;
    static constexpr std::int32_t stateExtrasChosen = 6;
    static constexpr std::int32_t stateLeaving = 10;

    static constexpr float fadeInSeconds = 0.3f;
    static constexpr float coverDepth = 45;
    static constexpr float versionDepth = 100;
    static constexpr float badgeDepth = 100;
    static constexpr float profilesDepth = 500;
    static constexpr float noticeDepth = 1000;
    static constexpr float badgeY = 607;

    ResourceLoader* loader;
    SoundSystem* sound;
    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    EffectManager effects; // drawn through the layers
    LayerManager layers;   // all the scene draws
    TitleIntro cinematic;
    TitleUI menu;
    Profiles profiles;
    TextBox8 versionText;
    Sprite notice;
    Sprite cover;
    Sprite badge;
    std::int32_t state = stateFadeIn;
    float timer = 0; // seconds in the state

    SceneTitle();

    void SceneEnter() override;
    void SceneExit() override {}
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

private:
    // A player in use, the first one stored when the current one is not.
    static void ChooseStoredPlayer();
    // The finished game, and the finished bonus chapter, are recorded once.
    static void RecordCompletion();
    void SetupVersionText();
    // Play or Extras chosen: back to the menu when the profile screens closed without
    // a player; true once a player is in use and no dialog is open.
    bool ReadyToLeave();
    void StartGame();
    // The menu's buttons, in order; the first one clicked acts.
    void HandleMenuClick();
    void Choose(std::int32_t chosenState);
};
