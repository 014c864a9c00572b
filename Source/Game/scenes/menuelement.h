#pragma once
// A page of the extras screen: an effect with its own layers, a heading that the screen
// shows while the page is open, and a fade in and out of 0.3 s. The pages supply Open,
// HandleInput and Update.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;
class Sprite;

class MenuElement : public IEffect {
public:
    static constexpr std::int32_t stateStopped = -1;
    static constexpr std::int32_t stateOpening = 0;
    static constexpr std::int32_t stateOpen = 1;
    static constexpr std::int32_t stateClosing = 2;
    static constexpr float fadeSeconds = 0.3f;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    LayerManager layers;
    WideString title;
    std::int32_t state = stateStopped;
    float timer = 0;     // seconds in the state
    float openClock = 0; // seconds since Open

    MenuElement();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Stop() override;
    // Rebuilds the page; shown skips the fade in.
    virtual void Open(bool shown) = 0;
    // From opening or open to closing; nothing in other states.
    virtual void Close();
    virtual void HandleInput() = 0;
    virtual bool IsClosing() { return state > stateOpen; }

protected:
    // The timers and the states of the fade; returns the page's alpha, starting from
    // the one it had.
    float Fade(float seconds, float alpha);
    // The input of an open page: Escape closes it, and the default cursor is requested
    // when nobody asked for one.
    void HandleCommonInput();
    // The dark strip behind the page's text: black, screen wide, transparent at first.
    static void SetupBand(Sprite& band, float height, float anchorX, float x, float y);
};
