// SDL events to window messages (the table is in windowmessages.h).
#include "Port/w32/keycodes.h"
#include "Port/w32/pointer.h"
#include "Port/w32/virtualkeys.h"
#include "Port/w32/windowtable.h"

#include <SDL.h>

namespace port::window {

namespace {

WPARAM buttonsDown = 0; // MK_ flags of the buttons down, from the events seen

// An event whose window id is unknown goes to the default window. That can be null as well, so
// callers check the result.
HWND TargetOf(std::uint32_t windowId)
{
    HWND window = FromSdlWindowId(windowId);
    return window ? window : DefaultTarget();
}

// Stores the new minimised or maximised state in the style before posting, because
// TranslateWindowEvent compares later reports with it. The size travels with the width in the low
// word: 800 x 600 gives 0x02580320.
void PostSize(HWND window, DWORD state)
{
    window->style = (window->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
    const WPARAM kind = (state & WS_MINIMIZE) ? SIZE_MINIMIZED : (state & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdlWindow, &width, &height);
    Post(window, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

// Unlike keys and mouse events, a window event with an unknown id is dropped and not sent to the
// default window.
void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    HWND window = FromSdlWindowId(event.windowID);
    if (!window)
        return;
    const DWORD state = window->style & (WS_MINIMIZE | WS_MAXIMIZE);
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A size change says nothing about minimising or maximising, so the stored state is passed
        // on unchanged.
        PostSize(window, state);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
        const DWORD reported = event.event == SDL_WINDOWEVENT_MINIMIZED ? WS_MINIMIZE
            : event.event == SDL_WINDOWEVENT_MAXIMIZED                  ? WS_MAXIMIZE
                                                                        : 0;
        if (reported != state) // else ShowWindow has told the window already
            PostSize(window, reported);
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        // Only marks the window; no paint message is posted from here.
        window->needsPaint = true;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Post(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Post(window, WM_ACTIVATEAPP, event.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        // SDL reports that the window moved but not where a drag starts or ends, so each report
        // becomes a complete pair.
        Post(window, WM_ENTERSIZEMOVE, 0, 0);
        Post(window, WM_EXITSIZEMOVE, 0, 0);
        break;
    default:
        break;
    }
}

// The character Windows types for keys that SDL sends no text for.
int ControlCharacter(BYTE virtualKey, Uint16 modifiers)
{
    switch (virtualKey) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        return virtualKey;
    default:
        break;
    }
    // Ctrl with a letter types 1 to 26: Ctrl+C gives 67 - 65 + 1 = 3. With Alt also held it gives
    // nothing, since Ctrl+Alt is how AltGr may show up, and that types ordinary text. -1 means no
    // character.
    const bool control = (modifiers & KMOD_CTRL) && !(modifiers & KMOD_ALT);
    return control && virtualKey >= 'A' && virtualKey <= 'Z' ? virtualKey - 'A' + 1 : -1;
}

void TranslateKey(const SDL_KeyboardEvent& event)
{
    const BYTE virtualKey = VirtualKeyFromKeycode(event.keysym.sym);
    HWND window = TargetOf(event.windowID);
    if (!virtualKey || !window)
        return;
    const bool down = event.type == SDL_KEYDOWN;
    // Repeat count 1 and the scan code; bit 30: down before; bit 31: going up.
    DWORD keyData = 1u | (static_cast<DWORD>(event.keysym.scancode & 0xFF) << 16);
    // A key going up was down before, so it sets bit 30 just as a repeat does.
    if (!down || event.repeat)
        keyData |= 1u << 30;
    if (!down)
        keyData |= 1u << 31;
    Post(window, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, static_cast<LPARAM>(keyData));
    // The character follows its key-down message. Printable characters are left to TranslateText,
    // or they would arrive twice.
    const int character = down ? ControlCharacter(virtualKey, event.keysym.mod) : -1;
    if (character >= 0)
        Post(window, WM_CHAR, static_cast<WPARAM>(character), static_cast<LPARAM>(keyData));
}

// Decodes one UTF-8 sequence; a broken one gives U+FFFD and moves on by one byte.
char32_t NextCodePoint(const unsigned char*& text)
{
    const unsigned char lead = *text++;
    // The lead byte's top bits give the number of bytes to follow: 0xC3 gives 1, 0xE2 gives 2,
    // 0xF0 gives 3. A continuation byte in this place, or 0xF8 and above, gives -1.
    const int trailing = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (trailing < 0)
        return 0xFFFD;
    // Keeps the lead's payload bits: 5, 4 or 3 of them for 1, 2 or 3 trailing bytes. 0xC3 0xA9
    // gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t codePoint = trailing == 0 ? lead : lead & (0x3F >> trailing);
    for (int i = 0; i < trailing; ++i) {
        // The terminating zero is no continuation byte, so a sequence cut short stops here and is
        // never read past the end of the text. The pointer has moved past the lead only.
        if ((text[i] & 0xC0) != 0x80)
            return 0xFFFD;
        codePoint = (codePoint << 6) | (text[i] & 0x3F);
    }
    text += trailing;
    return codePoint;
}

void TranslateText(const SDL_TextInputEvent& event)
{
    HWND window = TargetOf(event.windowID);
    if (!window)
        return;
    for (const unsigned char* text = reinterpret_cast<const unsigned char*>(event.text); *text;) {
        const char32_t codePoint = NextCodePoint(text);
        if (codePoint < 0x10000) {
            Post(window, WM_CHAR, codePoint, 1);
        } else {
            // Characters above U+FFFF go out as a UTF-16 surrogate pair, high half first: U+1F600
            // leaves 0xF600, which gives 0xD83D and 0xDE00.
            Post(window, WM_CHAR, 0xD800 + ((codePoint - 0x10000) >> 10), 1);
            Post(window, WM_CHAR, 0xDC00 + ((codePoint - 0x10000) & 0x3FF), 1);
        }
    }
}

// 0 marks a button without a flag here; TranslateButton drops its events.
WPARAM ButtonFlag(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return MK_MBUTTON;
    default:
        return 0;
    }
}

// WM_xBUTTONDOWN for a button; UP and DBLCLK follow it.
UINT ButtonDownMessage(Uint8 button)
{
    return button == SDL_BUTTON_LEFT ? WM_LBUTTONDOWN : button == SDL_BUTTON_RIGHT ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}

// Buttons come from the events translated so far, Shift and Ctrl from SDL's state at the time of
// the call.
WPARAM MouseKeys()
{
    const SDL_Keymod modifiers = SDL_GetModState();
    return buttonsDown | ((modifiers & KMOD_SHIFT) ? MK_SHIFT : 0) | ((modifiers & KMOD_CTRL) ? MK_CONTROL : 0);
}

// The mouse message, then WM_SETCURSOR naming it.
void PostMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Post(window, message, wParam, lParam);
    Post(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
}

// The casts keep the low 16 bits, so a position left of or above the window survives as a signed
// word: -1 becomes 0xFFFF.
LPARAM ClientPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

void TranslateMotion(const SDL_MouseMotionEvent& event)
{
    HWND window = TargetOf(event.windowID);
    if (!window)
        return;
    SetLastPointer(window, event.x, event.y);
    PostMouse(window, WM_MOUSEMOVE, MouseKeys(), ClientPoint(event.x, event.y));
}

void TranslateButton(const SDL_MouseButtonEvent& event)
{
    HWND window = TargetOf(event.windowID);
    const WPARAM flag = ButtonFlag(event.button);
    if (!window || !flag)
        return;
    SetLastPointer(window, event.x, event.y);
    UINT message = ButtonDownMessage(event.button);
    if (event.type == SDL_MOUSEBUTTONUP) {
        // The flags change before MouseKeys reads them, so a down message includes its own button
        // and an up message does not.
        buttonsDown &= ~flag;
        // The three messages of a button have consecutive numbers: down, up, double click. Hence 1
        // is added here and 2 below.
        message += 1;
    } else {
        buttonsDown |= flag;
        // Every second click of a run is the double click, so a third quick click is a plain down
        // again. Window classes without CS_DBLCLKS get plain downs throughout.
        if (event.clicks % 2 == 0 && (window->windowClass->style & CS_DBLCLKS))
            message += 2;
    }
    PostMouse(window, message, MouseKeys(), ClientPoint(event.x, event.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& event)
{
    HWND window = TargetOf(event.windowID);
    if (!window)
        return;
    // A flipped direction means SDL's sign is reversed, so it is turned back.
    const int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    POINT screen{};
    // The wheel message carries screen coordinates, unlike the other mouse messages, so the point
    // comes from the last recorded pointer position.
    GetCursorPos(&screen);
    // One notch is 120, signed, in the high word of wParam: one notch back is -120, stored as
    // 0xFF88.
    const WORD delta = static_cast<WORD>(static_cast<short>(notches * 120));
    PostMouse(window, WM_MOUSEWHEEL, (static_cast<WPARAM>(delta) << 16) | MouseKeys(),
              MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

} // namespace

// Entry point of the translation: sorts one event by type and posts what it stands for. Types not
// listed are dropped.
void TranslateEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        Post(DefaultTarget(), WM_CLOSE, 0, 0); // with no window, AddressWaitingCloses finds it one
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel);
        break;
    default:
        break;
    }
}

} // namespace port::window
