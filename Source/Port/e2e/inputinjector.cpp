#include "Port/e2e/inputinjector.h"

#include "Port/w32/keycodes.h"
#include "Port/w32/virtualkeys.h"
#include "Port/w32/window.h"
#include "Port/w32/windowrecord.h"

#include <SDL.h>

#include <cstdio>

namespace port::e2e {
namespace {

// The window a player's input would reach; 0 without one (SDL then names no window).
Uint32 TargetWindowId()
{
    HWND window = GetForegroundWindow();
    return window && window->sdlWindow ? SDL_GetWindowID(window->sdlWindow) : 0;
}

// The character the key types without modifiers, 0 for none (Enter, Tab, Backspace and
// Escape get theirs from the key itself).
char TypedCharacter(BYTE virtualKey, SDL_Keycode keycode)
{
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return static_cast<char>('0' + (virtualKey - VK_NUMPAD0));
    switch (virtualKey) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SEPARATOR: return ',';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: break;
    }
    return keycode >= ' ' && keycode < 0x7F ? static_cast<char>(keycode) : 0;
}

void Push(SDL_Event& event)
{
    if (SDL_PushEvent(&event) < 0)
        std::fprintf(stderr, "ORVENDEL_E2E: an input event is lost: %s\n", SDL_GetError());
}

} // namespace

void InputInjector::Move(int x, int y)
{
    x_ = x;
    y_ = y;
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.windowID = TargetWindowId();
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void InputInjector::Button(bool right, bool down)
{
    SDL_Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = TargetWindowId();
    event.button.button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x_;
    event.button.y = y_;
    Push(event);
}

void InputInjector::Key(int virtualKey, bool down)
{
    const BYTE code = static_cast<BYTE>(virtualKey);
    const SDL_Keycode keycode = window::KeycodeFromVirtualKey(code);
    SDL_Event event{};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = TargetWindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = keycode;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
    event.key.keysym.mod = KMOD_NONE;
    Push(event);
    const char character = down ? TypedCharacter(code, keycode) : 0;
    if (!character)
        return;
    SDL_Event text{};
    text.text.type = SDL_TEXTINPUT;
    text.text.windowID = event.key.windowID;
    text.text.text[0] = character;
    Push(text);
}

void InputInjector::Close()
{
    // The window layer posts WM_CLOSE to the game's window for it, as for its close button,
    // even while another program has the focus.
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

} // namespace port::e2e
