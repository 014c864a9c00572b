#include "Port/e2e/inputinjector.h"

#include "Port/w32/keycodes.h"
#include "Port/w32/virtualkeys.h"
#include "Port/w32/window.h"
#include "Port/w32/windowrecord.h"

#include <SDL.h>

#include <cstdio>
#include <string_view>

namespace port::e2e {
namespace {

// The window a player's input would reach; 0 without one (SDL then names no window).
Uint32 TargetWindowId()
{
    HWND window = GetForegroundWindow();
    return window && window->sdlWindow ? SDL_GetWindowID(window->sdlWindow) : 0;
}

// The character a key of the US layout types with shift, from the one it types without.
char Shifted(char plain)
{
    constexpr std::string_view plainKeys = "1234567890-=[]\\;',./`";
    constexpr std::string_view shiftedKeys = "!@#$%^&*()_+{}|:\"<>?~";
    if (plain >= 'a' && plain <= 'z')
        return static_cast<char>(plain - 'a' + 'A');
    const std::size_t at = plainKeys.find(plain);
    return at == std::string_view::npos ? plain : shiftedKeys[at];
}

// The character the key types, 0 for none (Enter, Tab, Backspace and Escape get theirs
// from the key itself); the keypad's keys type the same with or without shift.
char TypedCharacter(BYTE virtualKey, SDL_Keycode keycode, bool shift)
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
    const char plain = keycode >= ' ' && keycode < 0x7F ? static_cast<char>(keycode) : 0;
    return shift && plain ? Shifted(plain) : plain;
}

void Push(SDL_Event& event)
{
    if (SDL_PushEvent(&event) < 0)
        std::fprintf(stderr, "ORVENDEL_E2E: an input event is lost: %s\n", SDL_GetError());
}

void PushText(Uint32 windowId, std::string_view text)
{
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    text.copy(event.text.text, sizeof event.text.text - 1);
    Push(event);
}

void PushKey(SDL_Keycode keycode, bool down, SDL_Keymod modifiers)
{
    SDL_Event event{};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = TargetWindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = keycode;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
    event.key.keysym.mod = static_cast<Uint16>(modifiers);
    Push(event);
}

} // namespace

InputInjector::~InputInjector()
{
    if (shift_)
        SDL_SetModState(KMOD_NONE);
}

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

void InputInjector::Wheel(int notches)
{
    SDL_Event event{};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = TargetWindowId();
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

void InputInjector::Key(int virtualKey, bool down)
{
    const BYTE code = static_cast<BYTE>(virtualKey);
    const SDL_Keycode keycode = window::KeycodeFromVirtualKey(code);
    PushKey(keycode, down, shift_ ? KMOD_LSHIFT : KMOD_NONE);
    const char character = down ? TypedCharacter(code, keycode, shift_) : 0;
    if (character)
        PushText(TargetWindowId(), std::string_view(&character, 1));
}

void InputInjector::Shift(bool down)
{
    shift_ = down;
    // The window layer reads held modifiers from SDL's state, which queued events do not change.
    SDL_SetModState(down ? KMOD_LSHIFT : KMOD_NONE);
    PushKey(SDLK_LSHIFT, down, down ? KMOD_LSHIFT : KMOD_NONE);
}

void InputInjector::Type(std::string_view character) { PushText(TargetWindowId(), character); }

void InputInjector::Close()
{
    // The window layer posts WM_CLOSE to the game's window for it, as for its close button,
    // even while another program has the focus.
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

} // namespace port::e2e
