#pragma once
// The black screen that covers a scene change: it fades in over the old scene, stays
// black while the new scene's resources load and fades out over the new scene. The
// fade times depend on the scenes changed from and to.
#include "Engine/ieffect.h"
#include "Engine/renderpresets.h"
#include "Engine/sprite.h"

#include <cstdint>

struct SceneRef;

class LoadEffect : public IEffect {
public:
    // state
    static constexpr std::int32_t idle = -1;
    static constexpr std::int32_t fadingOut = 0;
    static constexpr std::int32_t black = 2;
    static constexpr std::int32_t fadeInStarting = 6;
    static constexpr std::int32_t fadingIn = 7;
    // fadeOutDone
    static constexpr std::int32_t fadeOutRunning = -1;
    static constexpr std::int32_t fadeOutComplete = 0;
    static constexpr std::int32_t fadeOutSeen = 1;

    static constexpr std::int32_t blackPreset = vertexColourBlend;
    static constexpr float defaultFadeSeconds = 0.16f;

    Sprite blackScreen; // covers the virtual screen
    std::int32_t fadeOutDone = fadeOutRunning;
    std::int32_t state = idle;
    float timer = 0; // seconds in the current state
    float fadeOutSeconds = defaultFadeSeconds;
    float fadeInSeconds = defaultFadeSeconds;

    // Starts fading out with the times of the change; a change to the title stops every
    // voice line.
    void Start(const SceneRef& from, const SceneRef& to);
    // From black (or while still fading out) to fading in.
    void BeginFadeIn();

    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override { state = idle; }
    void Render() override;

private:
    void ChooseFadeTimes(const SceneRef& from, const SceneRef& to);
};
