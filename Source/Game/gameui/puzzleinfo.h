#pragma once
// The instructions overlay of puzzles and battles: a slowly spinning emblem in a round
// button near the top right corner of the visible screen. A click on the button darkens
// the screen and shows the instructions with a line asking for a click; a click anywhere
// (or on the button) hides them again. The owner keeps its own input away from the
// puzzle while IsOpen or IsBusy, and updates and draws the overlay after its own drawing.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/gameui/buttonview.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class MouseDevice;

class PuzzleInfo : public IEffect {
public:
    static constexpr std::int32_t stateOff = -1;
    static constexpr std::int32_t stateClosed = 0; // the button only
    static constexpr std::int32_t stateOpening = 1;
    static constexpr std::int32_t stateOpen = 2;
    static constexpr std::int32_t stateClosing = 3;
    static constexpr float openSeconds = 0.3f;
    static constexpr float closeSeconds = 0.15f;
    static constexpr float darkness = 0.75f;    // of the backdrop when open
    static constexpr float cornerDistance = 74; // of the emblem's centre from the visible corner
    static constexpr float hoverSpin = 1.25664f; // radians per second, pointer over the button
    static constexpr float idleSpin = 0.251327f;

    MouseDevice* mouse;
    ButtonView button;
    Sprite backdrop;
    Sprite emblem;
    TextBox8 instructionText;
    TextBox8 continueText;
    std::int32_t state = stateOff;
    float timer = 0;
    float totalTime = 0; // since Setup

    PuzzleInfo();
    PuzzleInfo(const PuzzleInfo&) = delete;
    PuzzleInfo& operator=(const PuzzleInfo&) = delete;

    // Lays the overlay out with the instructions; closed, the button shown.
    void Setup(const WideString& text);
    // Starts opening when closed; otherwise nothing.
    void Open();
    // The input step of the frame.
    void HandleInput();
    // Opening, open or closing.
    bool IsOpen() const { return state > stateClosed; }
    // The button is held, or the instructions are fading out.
    bool IsBusy() const { return (state >= stateClosed && button.IsHeld()) || state == stateClosing; }

    void Render() override;
    bool IsActive() override { return state >= stateClosed; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void StepFade();
    void PlaceEmblem(float seconds);
};
