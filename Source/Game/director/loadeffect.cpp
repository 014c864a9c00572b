/*
 * Runs the black cover of a scene change as a small state machine driven by Update. Start picks
 * the fade times and begins darkening; when the screen is fully black the state rests there until
 * BeginFadeIn is called, after which the cover clears and the effect goes idle. The timer restarts
 * at each change of state, and the fade times come from the first matching rule, then the zeppelin
 * crossing, then the defaults.
 */
#include "Game/director/loadeffect.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/sceneref.h"
#include "Game/core/voices.h"
#include "Game/effects/canvaspixels.h"

namespace {

constexpr std::int32_t anyScene = -1;

// A change from one of two scenes to one of two scenes; anyScene matches every scene.
struct FadeRule {
    // The destination stands first in each row, while Matches takes the scene left first.
    std::int32_t to[2];
    std::int32_t from[2];
    float fadeOutSeconds;
    float fadeInSeconds;

    bool Matches(std::int32_t fromScene, std::int32_t toScene) const
    {
        const auto among = [](const std::int32_t (&scenes)[2], std::int32_t scene) {
            // Only the first slot is tested for the wildcard. A rule for a single scene repeats it
            // in both slots.
            return scenes[0] == anyScene || scene == scenes[0] || scene == scenes[1];
        };
        return among(to, toScene) && among(from, fromScene);
    }
};

// The first matching rule wins.
constexpr FadeRule fadeRules[] = {
    {{sceneTitle, sceneTitle}, {sceneConclusion, sceneConclusion}, 0.75f, 0.75f},
    {{sceneTitle, sceneTitle}, {sceneIntro, sceneIntro}, 2.0f, 1.0f},
    {{sceneTitle, sceneTitle}, {anyScene, anyScene}, 0.75f, 0.16f},
    {{sceneUpsell, sceneConclusion}, {anyScene, anyScene}, 1.5f, 1.5f},
    {{sceneCutscene, sceneCutscene}, {anyScene, anyScene}, 1.0f, 2.0f},
    {{sceneHiddenObject, scenePuzzle}, {anyScene, anyScene}, 0.3f, 0.16f},
    {{anyScene, anyScene}, {sceneCutscene, sceneCutscene}, 1.0f, 1.0f},
    {{anyScene, anyScene}, {sceneTitle, sceneTitle}, 0.3f, 0.75f},
    {{anyScene, anyScene}, {sceneHiddenObject, scenePuzzle}, 0.3f, 0.16f},
};

constexpr const char16_t* cliffPath = u"Resources/Game/Nav/Cliff";
constexpr const char16_t* castleGroundsPath = u"Resources/Game/Nav/CastleGrounds";
constexpr const char16_t* zeppelinScene = u"zeppelinscene";

// The long fade between the cliff and the castle grounds lasts until the zeppelin
// scene is complete.
bool IsZeppelinCrossing(const SceneRef& from, const SceneRef& to)
{
    const bool crossing = (from.path.Equals(cliffPath) && to.path.Equals(castleGroundsPath)) ||
                          (from.path.Equals(castleGroundsPath) && to.path.Equals(cliffPath));
    if (!crossing)
        return false;
    const SceneInfo* zeppelin = GetGameState()->FindScene(WideString(zeppelinScene));
    // A scene that can't be found counts as no crossing, so the usual times apply.
    return zeppelin && !zeppelin->complete;
}

} // namespace

void LoadEffect::Start(const SceneRef& from, const SceneRef& to)
{
    Stop();
    blackScreen.SetImageRect(nullptr, 0, 0, static_cast<float>(GameProcess::GetScreenWidth()),
                             static_cast<float>(GameProcess::GetScreenHeight()));
    blackScreen.SetBlend(0, blackPreset);
    blackScreen.SetColor(0xFF000000);
    blackScreen.SetAlpha(0, 0);
    state = fadingOut;
    timer = 0;
    fadeOutDone = fadeOutRunning;
    // Set before ChooseFadeTimes, which leaves them alone when nothing matches.
    fadeOutSeconds = defaultFadeSeconds;
    fadeInSeconds = defaultFadeSeconds;
    if (to.scene == sceneTitle)
        Voices::Instance()->StopAll();
    ChooseFadeTimes(from, to);
}

void LoadEffect::ChooseFadeTimes(const SceneRef& from, const SceneRef& to)
{
    for (const FadeRule& rule : fadeRules) {
        // Order decides between overlapping rows: from a cutscene to the title, the title row
        // gives 0.75 and 0.16 before the cutscene row could give 1.0 and 1.0.
        if (rule.Matches(from.scene, to.scene)) {
            fadeOutSeconds = rule.fadeOutSeconds;
            fadeInSeconds = rule.fadeInSeconds;
            return;
        }
    }
    if (IsZeppelinCrossing(from, to)) {
        fadeOutSeconds = 1.0f;
        fadeInSeconds = 2.0f;
    }
}

void LoadEffect::BeginFadeIn()
{
    // Ignored when idle or already fading in, so a repeated call can't restart the fade.
    if (state >= fadingOut && state <= 4) {
        timer = 0;
        state = fadeInStarting;
    }
}

void LoadEffect::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == fadingOut && timer > 0) {
        // Alpha rises linearly: 0.15 s into a 0.3 s fade gives 0.5.
        float fade = timer / fadeOutSeconds;
        if (fade >= 1) {
            fade = 1;
            timer = 0;
            fadeOutDone = fadeOutComplete;
            state = black;
        }
        blackScreen.SetAlpha(0, fade);
    }
    if (state == fadeInStarting && timer > 0) {
        // Drops this frame's seconds, so a long frame spent loading doesn't eat into the fade.
        // With the timer at 0 the next block waits for the following Update, and this frame shows
        // full black.
        timer = 0;
        state = fadingIn;
        blackScreen.SetAlpha(0, 1);
    }
    if (state == fadingIn && timer > 0) {
        float fade = 1 - timer / fadeInSeconds;
        if (fade <= 0) {
            fade = 0;
            // Render skips an idle effect, so the cover is no longer drawn from here on.
            state = idle;
            timer = 0;
        }
        blackScreen.SetAlpha(0, fade);
    }
    blackScreen.Commit();
}

void LoadEffect::Render()
{
    if (!IsActive())
        return;
    const CanvasPixels pixels;
    blackScreen.Render();
}
