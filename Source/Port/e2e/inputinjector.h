#pragma once
// Script input as SDL events on SDL's queue, aimed at the foreground window, so that the
// window layer turns them into the very messages a player's input gives: WM_MOUSEMOVE,
// WM_xBUTTONDOWN/UP with the pointer's client position (and the pointer GetCursorPos
// reports), WM_MOUSEWHEEL, WM_KEYDOWN/UP, WM_CHAR where the key types a character on the
// US layout (shifted while shift is held) and for typed text, and WM_CLOSE from SDL's
// quit event.
#include <string_view>

namespace port::e2e {

class InputInjector {
public:
    InputInjector() = default;
    // Lets go of a shift still held.
    ~InputInjector();
    InputInjector(const InputInjector&) = delete;
    InputInjector& operator=(const InputInjector&) = delete;

    void Move(int x, int y);
    void Button(bool right, bool down);
    // Whole notches; positive turns away from the player.
    void Wheel(int notches);
    void Key(int virtualKey, bool down);
    // The shift key goes down or up; while it is down the modifier state holds it, and
    // keys carry it and type their shifted characters.
    void Shift(bool down);
    // One character, in UTF-8, as the keyboard types it.
    void Type(std::string_view character);
    void Close();

private:
    int x_ = 0, y_ = 0; // where the last move left the pointer
    bool shift_ = false;
};

} // namespace port::e2e
