#pragma once
// The first scene of every run: the distributor's logo when the build carries one, the
// portal brand's logo and the game's splash, then a fade to black. Meanwhile it loads the
// start-up configuration and the players, and the title's resources in the background;
// the title is requested once the show has ended and they are loaded. Nothing skips it.
#include "Engine/sprite.h"
#include "Game/core/igamescene.h"
#include "Game/scenes/lumenwaylogo.h"
#include "Strevan/Resources/iloadcallback.h"

#include <atomic>
#include <cstdint>

class SceneIntro : public IGameScene, public ILoadCallback {
public:
    // state
    static constexpr std::int32_t stateDone = -1;
    static constexpr std::int32_t stateVendorLogo = 0;
    static constexpr std::int32_t stateStartLogo = 1;
    static constexpr std::int32_t stateLogo = 2;
    static constexpr std::int32_t stateSplash = 3;
    static constexpr std::int32_t stateCover = 4;

    static constexpr float vendorFadeSeconds = 0.5f;
    static constexpr float vendorSeconds = 1.5f;
    static constexpr float splashWait = 3.0f; // after the logo's text has begun
    static constexpr float splashFadeSeconds = 1.2f;
    static constexpr float splashSeconds = 3.0f;
    static constexpr float coverFadeSeconds = 1.5f;

    Sprite splash;
    Sprite vendorLogo;
    Sprite cover;
    LumenwayLogo logo;
    std::atomic<std::int32_t> loadPercent = 0; // written on the loader's thread
    std::int32_t state = stateDone;
    float timer = 0;

    void SceneEnter() override;
    void SceneExit() override {}
    void HandleInput() override {}
    void Update(const Timer& frame) override;
    void Render() override;

    void OnProgress(int percent, const char* message) override;
    void OnError(const char*) override {}
    void OnWarning(const char*) override {}

private:
    // The title's resources start loading on the loader's thread.
    void LoadTitleGroup();
};
