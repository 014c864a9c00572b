/*
 * Maps SDL keycodes to virtual-key codes and back. Both directions first handle letters, digits
 * and F1 to F12 by their offset within a contiguous range, then search one shared table from the
 * top, and give 0 when nothing matches. Several keycodes can share a virtual key, so a round trip
 * may return another keycode than the one put in.
 */
#include "Port/w32/keycodes.h"

#include "Port/w32/virtualkeys.h"

#include <SDL.h>

namespace port::window {

namespace {

struct KeyPair {
    SDL_Keycode keycode;
    BYTE virtualKey;
};

// Order matters where a virtual key appears twice: the reverse search returns the first row, so
// SDLK_RETURN must stay before SDLK_KP_ENTER, and left Shift and Ctrl before the right ones.
constexpr KeyPair namedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD0 + 1},
    {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3},
    {SDLK_KP_4, VK_NUMPAD0 + 4},
    {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6},
    {SDLK_KP_7, VK_NUMPAD0 + 7},
    {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_COMMA, VK_SEPARATOR},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

} // namespace

BYTE VirtualKeyFromKeycode(std::int32_t keycode)
{
    // SDL's letter keycodes are the lower-case characters, the virtual keys the upper-case ones:
    // SDLK_c is 2 past SDLK_a and gives 'A' + 2 = 'C'.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<BYTE>('A' + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<BYTE>('0' + (keycode - SDLK_0));
    // SDLK_F5 is 4 past SDLK_F1 and gives VK_F1 + 4.
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return static_cast<BYTE>(VK_F1 + (keycode - SDLK_F1));
    for (const KeyPair& pair : namedKeys)
        if (pair.keycode == keycode)
            return pair.virtualKey;
    return 0;
}

std::int32_t KeycodeFromVirtualKey(BYTE virtualKey)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return SDLK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return SDLK_0 + (virtualKey - '0');
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return SDLK_F1 + (virtualKey - VK_F1);
    for (const KeyPair& pair : namedKeys)
        if (pair.virtualKey == virtualKey)
            return pair.keycode;
    return 0;
}

} // namespace port::window
