#pragma once
// The objectives banner of the navigation scene: when an objective's event becomes set, a
// header and the objective's text fade in at the top of the screen, stand a few seconds
// and fade out. Each objective is announced once per profile; one whose disable event is
// already set is never announced. The scene says each frame whether it may show.
#include "Engine/ieffect.h"
#include "Engine/textbox8.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class Objectives : public IEffect {
public:
    static constexpr std::int32_t stateStopped = -1;
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateShowing = 1;
    static constexpr std::int32_t stateFading = 2;
    static constexpr std::int32_t maxObjectives = 128; // the profile keeps a state for each
    static constexpr std::uint32_t layoutFlags = 0xc;
    static constexpr float headerY = 160;
    static constexpr float bodyY = 190;
    static constexpr float openingPause = 0.3f; // after the event, before the banner shows
    static constexpr float bodyDelay = 0.8f;    // the text follows the header
    static constexpr float fadeSeconds = 2;
    static constexpr float standSeconds = 7;    // of the text, once faded in

    struct Record {
        WideString event;   // announces it
        WideString disable; // retires it
        WideString text;
    };

    MemObjPoolFixed<Record> list; // in the order of the game definition
    TextBox8 header;
    TextBox8 body;
    std::int32_t state = stateStopped;
    float timer = 0; // seconds in the state
    bool allowed = true; // whether the banner may show now; the scene writes it
    std::int32_t current = -1; // the objective shown

    Objectives();

    // Reads the game definition's objectives; without any the banner stays stopped.
    void Setup();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void Wait();
    void Show();
    void FadeOut();
};
