/*
 * Pushes hand-made SDL events into the queue and checks which Win32 messages the window procedure
 * gets for them, with their parameters and order. The helpers of the test class build an event for
 * the fixture's window, Feed pushes and pumps it, and Only drops the messages a test doesn't ask
 * about. Most tests therefore follow the path from SDL event through PeekMessageA and
 * DispatchMessageA to the recording procedure. Some read the queue themselves to look at filters,
 * at messages left waiting and at a quit that comes before a window exists.
 */
#include "windowfixture.h"

#include "Port/w32/pointer.h"
#include "Port/w32/virtualkeys.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <tuple>

namespace {

// The event builders need a window to take the ID from, so MakeWindow must run before them.
class WindowMessages : public WindowTest {
protected:
    Uint32 WindowId() const { return SDL_GetWindowID(window->sdlWindow); }

    SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0) const
    {
        SDL_Event event{};
        event.key.type = type;
        event.key.windowID = WindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        return event;
    }

    SDL_Event Text(const char* utf8) const
    {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId();
        // The event starts zeroed and its last byte is never written, so the text stays terminated
        // even when a longer one is cut to fit.
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        return event;
    }

    SDL_Event Button(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) const
    {
        SDL_Event event{};
        event.button.type = type;
        event.button.windowID = WindowId();
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    SDL_Event WindowEvent(SDL_WindowEventID id) const
    {
        SDL_Event event{};
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = WindowId();
        event.window.event = id;
        return event;
    }

    // Takes the event by value because Feed wants an object it can change, while the callers pass
    // temporaries. Other key messages, such as WM_SYSKEYDOWN, are dropped here and wouldn't fail a
    // test.
    std::vector<SeenMessage> KeyMessages(SDL_Event event) { return Only(Feed(event), {WM_KEYDOWN, WM_KEYUP, WM_CHAR}); }
};

TEST_F(WindowMessages, KeysBecomeVirtualKeysAndControlCharacters)
{
    MakeWindow();
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 modifiers;
        std::vector<std::pair<UINT, WPARAM>> expected;
    };
    // The keys are only pressed, never released, so a row lists at most a key-down and the
    // character made from it. Control with a letter types the letter's place in the alphabet: 'A'
    // is 65, and 65 - 64 = 1, while 'Z' gives 90 - 64 = 26. Plain letters and digits type nothing
    // here, since their characters come from SDL's text events.
    const Case cases[] = {
        {"period", SDLK_PERIOD, KMOD_NONE, {{WM_KEYDOWN, VK_OEM_PERIOD}}},
        {"quote", SDLK_QUOTE, KMOD_NONE, {{WM_KEYDOWN, VK_OEM_7}}},
        {"keypad period", SDLK_KP_PERIOD, KMOD_NONE, {{WM_KEYDOWN, VK_DECIMAL}}},
        {"letter", SDLK_q, KMOD_NONE, {{WM_KEYDOWN, 'Q'}}},
        {"digit", SDLK_7, KMOD_NONE, {{WM_KEYDOWN, '7'}}},
        {"F12", SDLK_F12, KMOD_NONE, {{WM_KEYDOWN, VK_F12}}},
        {"delete", SDLK_DELETE, KMOD_NONE, {{WM_KEYDOWN, VK_DELETE}}},
        {"backspace", SDLK_BACKSPACE, KMOD_NONE, {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}}},
        {"tab", SDLK_TAB, KMOD_NONE, {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, 9}}},
        {"enter", SDLK_RETURN, KMOD_NONE, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"keypad enter", SDLK_KP_ENTER, KMOD_NONE, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"escape", SDLK_ESCAPE, KMOD_NONE, {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}}},
        {"ctrl+A", SDLK_a, KMOD_LCTRL, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 1}}},
        {"ctrl+Z", SDLK_z, KMOD_RCTRL, {{WM_KEYDOWN, 'Z'}, {WM_CHAR, 26}}},
        {"ctrl+alt+A types nothing", SDLK_a, KMOD_LCTRL | KMOD_LALT, {{WM_KEYDOWN, 'A'}}},
        {"a key with no code", SDLK_CAPSLOCK, KMOD_NONE, {}},
    };
    for (const Case& c : cases) {
        const std::vector<SeenMessage> got = KeyMessages(Key(SDL_KEYDOWN, c.key, c.modifiers));
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].message, c.expected[i].first) << c.name;
            EXPECT_EQ(got[i].wParam, c.expected[i].second) << c.name;
        }
    }
}

TEST_F(WindowMessages, RepeatsAndReleasesCarryTheKeyStateBits)
{
    MakeWindow();
    const std::vector<SeenMessage> first = KeyMessages(Key(SDL_KEYDOWN, SDLK_b));
    const std::vector<SeenMessage> repeat = KeyMessages(Key(SDL_KEYDOWN, SDLK_b, KMOD_NONE, 1));
    const std::vector<SeenMessage> up = KeyMessages(Key(SDL_KEYUP, SDLK_b));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(repeat.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(repeat[0].message, WM_KEYDOWN);
    EXPECT_EQ(up[0].message, WM_KEYUP);
    EXPECT_EQ(up[0].wParam, WPARAM('B'));
    // Bit 30 tells whether the key was already down before the message, so it is clear for the
    // first press and set for the repeat.
    EXPECT_EQ(first[0].lParam & (1 << 30), 0);
    EXPECT_NE(repeat[0].lParam & (1 << 30), 0);
    // Bit 31 marks a release. The cast keeps the low 32 bits, so the comparison doesn't depend on
    // the width or sign of LPARAM.
    EXPECT_NE(static_cast<DWORD>(up[0].lParam) & 0x80000000u, 0u);
}

TEST_F(WindowMessages, TextBecomesOneCharPerUtf16Unit)
{
    MakeWindow();
    SDL_Event text = Text("\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80."); // é 漢 😀 .
    const std::vector<SeenMessage> got = Only(Feed(text), {WM_CHAR});
    // The last sign but one lies above U+FFFF and takes two units: 0x1F600 - 0x10000 = 0xF600,
    // whose upper ten bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00. So four
    // signs make five messages.
    const std::vector<WPARAM> expected = {0xE9, 0x6F22, 0xD83D, 0xDE00, '.'};
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].wParam, expected[i]) << i;

    // The literal is split because a hex escape takes in each hex digit that follows, and the b
    // would become part of it. The invalid byte gives one replacement character, and decoding goes
    // on with the next byte.
    SDL_Event broken = Text("a\xFF" "b");
    const std::vector<SeenMessage> replaced = Only(Feed(broken), {WM_CHAR});
    ASSERT_EQ(replaced.size(), 3u);
    EXPECT_EQ(replaced[1].wParam, 0xFFFDu);
    EXPECT_EQ(replaced[2].wParam, WPARAM('b'));
}

TEST_F(WindowMessages, ButtonsAndDoubleClicks)
{
    MakeWindow();
    struct Case {
        Uint32 type;
        Uint8 button;
        Uint8 clicks;
        UINT expected;
    };
    // SDL keeps counting quick clicks, whereas Win32 alternates: counts 1 and 3 are plain presses,
    // 2 and 4 are double clicks. A release stays a plain release whatever its count, as the right
    // button's row with 2 shows.
    const Case cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, WM_LBUTTONDOWN},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, WM_LBUTTONUP},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, WM_LBUTTONDBLCLK},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, WM_LBUTTONDOWN},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, WM_LBUTTONDBLCLK},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, WM_RBUTTONDBLCLK},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, WM_RBUTTONUP},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, WM_MBUTTONDOWN},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, WM_MBUTTONUP},
    };
    for (const Case& c : cases) {
        SDL_Event event = Button(c.type, c.button, c.clicks, 30, 40);
        const std::vector<SeenMessage> got = Only(Feed(event), {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                                                WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK,
                                                                WM_MBUTTONDOWN, WM_MBUTTONUP, WM_SETCURSOR});
        // One event gives two messages: the button's own, then WM_SETCURSOR, which carries the
        // hit-test code in its low word and the button message that caused it in its high word.
        ASSERT_EQ(got.size(), 2u) << c.expected;
        EXPECT_EQ(got[0].message, c.expected);
        EXPECT_EQ(got[0].lParam, MAKELPARAM(30, 40));
        EXPECT_EQ(got[1].message, WM_SETCURSOR) << "a cursor update follows each mouse message";
        EXPECT_EQ(LOWORD(got[1].lParam), HTCLIENT);
        EXPECT_EQ(HIWORD(got[1].lParam), c.expected);
    }
}

TEST_F(WindowMessages, NoDoubleClicksWithoutTheClassStyle)
{
    // Has to be set before MakeWindow, which copies it into the class it registers. Without
    // CS_DBLCLKS a second click arrives as another plain press.
    classStyle = 0;
    MakeWindow();
    SDL_Event event = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 1, 1);
    const std::vector<SeenMessage> got = Only(Feed(event), {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
}

TEST_F(WindowMessages, ButtonStateGoesIntoLaterMouseMessages)
{
    MakeWindow();
    SDL_Event down = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 5, 5);
    Feed(down);
    // The event's own state field stays zero, so the MK_RBUTTON seen below can only come from the
    // press fed before, which was never released.
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = WindowId();
    motion.motion.x = 7;
    motion.motion.y = 9;
    const std::vector<SeenMessage> moved = Only(Feed(motion), {WM_MOUSEMOVE});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].wParam & MK_RBUTTON, MK_RBUTTON);
    EXPECT_EQ(moved[0].lParam, MAKELPARAM(7, 9));
}

TEST_F(WindowMessages, WheelNotchesAre120InTheHighWord)
{
    MakeWindow();
    // One notch is 120, so two notches back give -2 * 120 = -240. A flipped wheel reports the
    // opposite sign, which is turned round again: 1 notch gives -120.
    for (const auto& [notches, direction, expected] :
         {std::tuple{1, SDL_MOUSEWHEEL_NORMAL, 120}, std::tuple{-2, SDL_MOUSEWHEEL_NORMAL, -240},
          std::tuple{1, SDL_MOUSEWHEEL_FLIPPED, -120}}) {
        SDL_Event wheel{};
        wheel.wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.windowID = WindowId();
        wheel.wheel.y = notches;
        wheel.wheel.direction = direction;
        const std::vector<SeenMessage> got = Only(Feed(wheel), {WM_MOUSEWHEEL, WM_SETCURSOR});
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
        // The macro reads the high word as a signed number; read as unsigned, -240 would come out
        // as 65296.
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[0].wParam), expected) << notches;
        EXPECT_EQ(got[1].message, WM_SETCURSOR);
    }
}

TEST_F(WindowMessages, WindowEventsBecomeWindowMessages)
{
    MakeWindow();
    struct Case {
        const char* name;
        SDL_WindowEventID id;
        std::vector<std::pair<UINT, WPARAM>> expected;
    };
    // The rows run on one window and build on each other, so their order matters. The second
    // minimize gives nothing because the state is already minimized, and a size change in between
    // still reports SIZE_MINIMIZED. The two restores start from minimized and from maximized.
    const Case cases[] = {
        {"close", SDL_WINDOWEVENT_CLOSE, {{WM_CLOSE, 0}}},
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, {{WM_ACTIVATEAPP, 1}}},
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, {{WM_ACTIVATEAPP, 0}}},
        {"moved", SDL_WINDOWEVENT_MOVED, {{WM_ENTERSIZEMOVE, 0}, {WM_EXITSIZEMOVE, 0}}},
        {"minimized", SDL_WINDOWEVENT_MINIMIZED, {{WM_SIZE, SIZE_MINIMIZED}}},
        {"minimized again: no change", SDL_WINDOWEVENT_MINIMIZED, {}},
        {"size while minimized", SDL_WINDOWEVENT_SIZE_CHANGED, {{WM_SIZE, SIZE_MINIMIZED}}},
        {"restored", SDL_WINDOWEVENT_RESTORED, {{WM_SIZE, SIZE_RESTORED}}},
        {"maximized", SDL_WINDOWEVENT_MAXIMIZED, {{WM_SIZE, SIZE_MAXIMIZED}}},
        {"restored from maximized", SDL_WINDOWEVENT_RESTORED, {{WM_SIZE, SIZE_RESTORED}}},
        {"size changed", SDL_WINDOWEVENT_SIZE_CHANGED, {{WM_SIZE, SIZE_RESTORED}}},
        {"exposed", SDL_WINDOWEVENT_EXPOSED, {{WM_PAINT, 0}}},
    };
    for (const Case& c : cases) {
        SDL_Event event = WindowEvent(c.id);
        const std::vector<SeenMessage> got =
            Only(Feed(event), {WM_CLOSE, WM_ACTIVATEAPP, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_SIZE, WM_PAINT});
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].message, c.expected[i].first) << c.name;
            EXPECT_EQ(got[i].wParam, c.expected[i].second) << c.name;
        }
    }
    // Holds because the last change of state in the table is a restore.
    EXPECT_FALSE(IsIconic(window));
}

TEST_F(WindowMessages, QuitClosesTheWindow)
{
    MakeWindow();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const std::vector<SeenMessage> got = Only(Feed(quit), {WM_CLOSE, WM_DESTROY});
    // The recording procedure answers WM_CLOSE itself, so no WM_DESTROY follows and the window
    // stays visible.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_CLOSE);
    EXPECT_TRUE(IsWindowVisible(window));

    // Left to the default procedure, closing destroys the window.
    EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
    // Feed returned a copy and left the list as it was, so this counts over everything recorded
    // since MakeWindow.
    EXPECT_EQ(Only(seen, {WM_DESTROY}).size(), 1u);
    EXPECT_FALSE(IsWindowVisible(window));
    // Keeps TearDown from destroying the window a second time.
    window = nullptr;
}

TEST_F(WindowMessages, AQuitBeforeAnyWindowClosesTheFirstWindowMade)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    MSG message{};
    // PM_NOREMOVE leaves the close waiting. It has no target yet, as no window exists, and the
    // window made next receives it before MakeWindow returns, hence the look into seenWhileMade.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_CLOSE);
    EXPECT_EQ(message.hwnd, nullptr);
    MakeWindow();
    EXPECT_EQ(Only(seenWhileMade, {WM_CLOSE}).size(), 1u);
    EXPECT_TRUE(Only(Pump(), {WM_CLOSE}).empty()) << "one close for one quit";
}

// The close of a quit with no window is a message like the others: the read of the queue
// that takes it (as a test's end empties the queue) leaves nothing for a later window.
TEST_F(WindowMessages, AQuitWithNoWindowGoesWithTheQueueEmptiedBeforeAWindow)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Feed takes the close off the queue, but with a null target it reaches no procedure, so
    // nothing is recorded.
    EXPECT_TRUE(Feed(quit).empty());
    MSG message{};
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    MakeWindow();
    EXPECT_TRUE(Only(seenWhileMade, {WM_CLOSE}).empty());
    EXPECT_TRUE(Only(Pump(), {WM_CLOSE}).empty());
}

TEST_F(WindowMessages, ResizingQueuesTheNewClientSize)
{
    MakeWindow();
    SDL_SetWindowSize(window->sdlWindow, 300, 200);
    const std::vector<SeenMessage> got = Only(Pump(), {WM_SIZE});
    // More than one WM_SIZE may arrive for one resize, so just the last one has to hold the final
    // size.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().wParam, SIZE_RESTORED);
    EXPECT_EQ(got.back().lParam, MAKELPARAM(300, 200));
}

TEST_F(WindowMessages, PointerPositionIsTheEventsPlusTheWindows)
{
    MakeWindow();
    // Client point (0, 0) in screen coordinates. The event's 123 and 45 count from there, so the
    // cursor should be at their sum, and ScreenToClient should give back the event's numbers.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    SDL_Event event = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 123, 45);
    Feed(event);
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, origin.x + 123);
    EXPECT_EQ(cursor.y, origin.y + 45);
    ScreenToClient(window, &cursor);
    EXPECT_EQ(cursor.x, 123);
    EXPECT_EQ(cursor.y, 45);
}

TEST_F(WindowMessages, PeekFiltersByWindowAndRangeAndCanLeaveMessages)
{
    MakeWindow();
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event key = Key(SDL_KEYDOWN, SDLK_x);
    // Pushed without pumping, so that both messages wait, the close in front of the key.
    SDL_PushEvent(&close);
    SDL_PushEvent(&key);
    MSG message{};
    // The filter reaches past the close to the key without removing either, so the unfiltered
    // reads below still get them in the order they were pushed.
    ASSERT_TRUE(PeekMessageA(&message, window, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_CLOSE) << "the first message waits in front";
    EXPECT_EQ(message.hwnd, window);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_TRUE(TranslateMessage(&message));
    // The address of a local variable serves as a handle that belongs to no window.
    EXPECT_FALSE(PeekMessageA(&message, reinterpret_cast<HWND>(&message), 0, 0, PM_REMOVE));
}

} // namespace
