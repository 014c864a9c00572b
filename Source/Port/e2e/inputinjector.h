#pragma once
// Script input as SDL events on SDL's queue, aimed at the foreground window, so that the
// window layer turns them into the very messages a player's input gives: WM_MOUSEMOVE,
// WM_xBUTTONDOWN/UP with the pointer's client position (and the pointer GetCursorPos
// reports), WM_KEYDOWN/UP, WM_CHAR where the key types a character on the US layout
// without modifiers, and WM_CLOSE from SDL's quit event.
namespace port::e2e {

class InputInjector {
public:
    void Move(int x, int y);
    void Button(bool right, bool down);
    void Key(int virtualKey, bool down);
    void Close();

private:
    int x_ = 0, y_ = 0; // where the last move left the pointer
};

} // namespace port::e2e
