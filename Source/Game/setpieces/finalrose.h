#pragma once
// The throne room's ending: it waits for "ThroneVarrokRose", then hides the in-game panel,
// stops the music and ambience, plays the game's end and blocks the input; after a fade-in
// of 1 s, a hold of 7 s and a cross-fade of 5 s it asks for the conclusion. The rose
// itself is not drawn yet.
#include "Engine/ieffect.h"

#include <cstdint>

class UIPanel;

class FinalRose : public IEffect {
public:
    static constexpr std::int32_t stateIdle = -1;
    static constexpr std::int32_t stateFadeIn = 0;
    static constexpr std::int32_t stateCrossFade = 1; // after the hold
    static constexpr std::int32_t stateFinished = 5;
    static constexpr std::int32_t stateWaiting = 10;
    static constexpr float fadeInSeconds = 1;
    static constexpr float holdSeconds = 7;
    static constexpr float crossFadeSeconds = 5;

    UIPanel* hud = nullptr; // not owned; stopped when the rose starts
    std::int32_t state = stateIdle;
    float timer = 0; // seconds in the state

    void Setup(UIPanel* panel);

    void Render() override {}
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void Start();
};
