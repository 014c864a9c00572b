/*
 * Creates the game window, moves it between windowed and full-screen display modes through the
 * canvas, and turns window messages into input. Create ends by calling SetDisplayMode, which picks
 * a mode, creates or resets the device and sets the matching window style. PumpMessages dispatches
 * queued messages to WindowProc, which calls back into HandleMessage; key, mouse and text messages
 * feed the input sinks and, while the window is active, let the root scene read them at once.
 * Other messages set flags such as active, moved, suspended and closeRequested, which the query
 * methods report.
 */
#include "Strevan/Win32/windowdx8.h"

#include "Port/w32/clock.h"
#include "Port/w32/ime.h"
#include "Port/w32/lasterror.h"
#include "Port/w32/module.h"
#include "Port/w32/paint.h"
#include "Port/w32/picturerect.h"
#include "Port/w32/pointer.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/canvas.h"
#include "Strevan/Win32/identity.h"
#include "Strevan/Win32/inputsink.h"
#include "Strevan/Win32/scenemanager.h"
#include "Strevan/Win32/win32.h"

#include <vector>

namespace {

constexpr const char* sourceFile = "Source/Strevan/Win32/windowdx8";
constexpr const char* videoCardMessage = "This program requires functionality that is not available on your video "
                                         "card. A DirectX 8.1 compatible 3D video card is needed to run this program.";
constexpr DWORD foregroundWaitMilliseconds = 2000;

// The standard cursor of each entry of the cursor tables.
const char* const systemCursorNames[WindowDX8::cursorCount] = {
    IDC_ARROW, IDC_APPSTARTING, IDC_ARROW,    IDC_CROSS,  IDC_HAND,     IDC_HELP,   IDC_IBEAM,  IDC_ICON, IDC_NO,
    IDC_SIZE,  IDC_SIZEALL,     IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_WAIT,
};

// WS_SYSMENU comes along with either box, because Windows draws those boxes only on a caption with
// a system menu. optionCaption with optionMinimizeBox gives WS_POPUP, WS_CAPTION, WS_SYSMENU and
// WS_MINIMIZEBOX.
DWORD WindowStyleOf(DWORD options)
{
    DWORD style = (options & WindowDX8::optionSizingFrame) ? WS_OVERLAPPED : WS_POPUP;
    if (options & WindowDX8::optionCaption)
        style |= WS_CAPTION;
    if (options & WindowDX8::optionMinimizeBox)
        style |= WS_SYSMENU | WS_MINIMIZEBOX;
    if (options & WindowDX8::optionMaximizeBox)
        style |= WS_SYSMENU | WS_MAXIMIZEBOX;
    if (options & WindowDX8::optionSizingFrame)
        style |= WS_SYSMENU | WS_THICKFRAME;
    if (options & WindowDX8::optionSystemMenu)
        style |= WS_SYSMENU;
    if (options & WindowDX8::optionDialogFrame)
        style |= WS_DLGFRAME;
    if (options & WindowDX8::optionMinimized)
        style |= WS_MINIMIZE;
    if (options & WindowDX8::optionMaximized)
        style |= WS_MAXIMIZE;
    return style;
}

bool IsCursorIndex(int index) { return index >= 0 && index < WindowDX8::cursorCount; }

} // namespace

WindowDX8::WindowDX8() : canvas(Canvas::Instance()) { canvas->Init(this); }

WindowDX8::~WindowDX8() { Destroy(); }

void WindowDX8::Create(const char* title, const DisplaySettings& settings, DWORD options, int iconId)
{
    sceneManager = SceneManager::Instance();
    const InputSinks& sinks = InputSinks::Current();
    mouse = sinks.mouse;
    typing = sinks.typing;
    keyboard = sinks.keyboard;

    instance = GetModuleHandleA(nullptr);
    RegisterWindowClass(instance, options, iconId);
    className.Assign(GetApplicationName());
    styleOptions = options;
    windowStyle = WindowStyleOf(options);
    customCursorSet = false;
    for (int i = 0; i < cursorCount; ++i)
        customCursors[i] = systemCursors[i] = LoadCursorA(nullptr, systemCursorNames[i]);

    appliedSettings = settings;
    // On a first call there is no window yet, so this only computes the size and position; it
    // needs styleOptions, windowStyle and appliedSettings set first.
    const RECT outer = FitWindow();
    window = CreateWindowExA(ExtendedStyle(), className.data, title, windowStyle, windowLeft, windowTop,
                             outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, this);
    if (!window)
        RaiseError("", sourceFile, 134, EXCEPTION_CODE_ASSERTION);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    if (GetWindowLongPtrA(window, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(this))
        RaiseError("", sourceFile, 141, EXCEPTION_CODE_ASSERTION);

    Sleep(0);
    canvas->InitPresentParams(window);
    if (appliedSettings.vertexProcessing != DisplaySettings::softwareVertexProcessing)
        appliedSettings.vertexProcessing = canvas->GetVertexProcessing();

    // A window that did not get the foreground is minimized and given up to 2000 ms to get it,
    // with messages pumped so that activation can arrive. The unsigned difference stays right when
    // the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (GetForegroundWindow() != window) {
        ShowWindow(window, SW_SHOWMINNOACTIVE);
        const DWORD start = timeGetTime();
        while (GetForegroundWindow() != window && timeGetTime() - start < foregroundWaitMilliseconds) {
            Sleep(20);
            PumpMessages();
        }
        ShowWindow(window, SW_RESTORE);
    }
    SetDisplayMode(appliedSettings);
}

// Fits the window to the work area, keeping the mode's proportions when it must shrink, and
// centres it. Take a 1024x738 work area, a 1024x768 mode and a frame of 8x27: 1032x795 is too wide
// and becomes 1024x768, then too tall and becomes 984x738, which leaves a 976x711 client area.
RECT WindowDX8::FitWindow()
{
    RECT workArea{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    const std::uint32_t workWidth = static_cast<std::uint32_t>(workArea.right - workArea.left);
    const std::uint32_t workHeight = static_cast<std::uint32_t>(workArea.bottom - workArea.top);
    const BOOL menu = (styleOptions & optionMenu) ? TRUE : FALSE;

    // Framing a rectangle the size of the work area and subtracting that size again yields what
    // the frame adds.
    RECT framed{0, 0, workArea.right - workArea.left, workArea.bottom - workArea.top};
    AdjustWindowRectEx(&framed, windowStyle | WS_MAXIMIZE, menu, ExtendedStyle());
    const std::uint32_t extraWidth = static_cast<std::uint32_t>(framed.right - framed.left) - workWidth;
    const std::uint32_t extraHeight = static_cast<std::uint32_t>(framed.bottom - framed.top) - workHeight;

    std::uint32_t outerWidth = appliedSettings.width + extraWidth;
    std::uint32_t outerHeight = appliedSettings.height + extraHeight;
    if (workWidth < outerWidth) {
        outerWidth = workWidth;
        outerHeight = workWidth * appliedSettings.height / appliedSettings.width;
    }
    if (workHeight < outerHeight) {
        outerHeight = workHeight;
        outerWidth = workHeight * appliedSettings.width / appliedSettings.height;
    }

    // Back to a client size, since AdjustWindowRectEx adds the frame itself. The framed corner may
    // be negative, so Create takes only the width and height from the result.
    RECT outer{0, 0, static_cast<LONG>(outerWidth - extraWidth), static_cast<LONG>(outerHeight - extraHeight)};
    AdjustWindowRectEx(&outer, windowStyle, menu, ExtendedStyle());
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    windowLeft = workArea.left + (static_cast<LONG>(workWidth) - width) / 2;
    windowTop = workArea.top + (static_cast<LONG>(workHeight) - height) / 2;
    if (window)
        SetWindowPos(window, InsertAfter(), windowLeft, windowTop, width, height, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    return outer;
}

// Applies a mode in a fixed order: choose it, set the present parameters, create or reset the
// device, then restyle and place the window. Throws before touching the device when no mode suits.
void WindowDX8::SetDisplayMode(const DisplaySettings& settings)
{
    const DisplaySettings asked = settings; // may be one of our own records
    appliedSettings = asked;
    requestedSettings = asked;
    modeApplied = true;
    // Cleared before the window is resized below, so the WM_SIZE this causes does not start
    // another mode change.
    displayChangePending = false;

    bool fullScreenFound = false;
    // Windowed mode tries ChooseDisplayMode first and FindDisplayMode as the fallback; full screen
    // tries them the other way round. Only when both fail is the exception thrown.
    if (appliedSettings.windowed) {
        if (!canvas->ChooseDisplayMode(appliedSettings)) {
            fullScreenFound = canvas->FindDisplayMode(appliedSettings);
            if (!fullScreenFound)
                throw Exception{videoCardMessage, sourceFile, 520, GetLastError()};
        }
    } else {
        fullScreenFound = canvas->FindDisplayMode(appliedSettings);
        if (!fullScreenFound && !canvas->ChooseDisplayMode(appliedSettings))
            throw Exception{videoCardMessage, sourceFile, 537, GetLastError()};
    }
    if (fullScreenFound && IsVisible() && IsZoomed(window))
        ShowWindow(window, SW_RESTORE);

    canvas->SetPresentParams(appliedSettings);
    if (canvas->IsReady()) {
        canvas->ResetDevice();
    } else {
        canvas->CreateDevice(window, &appliedSettings);
        canvas->Init(this);
    }
    canvas->ClearBlack();

    Show();
    if (appliedSettings.windowed) {
        // The call replaces the whole style, so WS_VISIBLE must be added to keep the window marked
        // as visible. FitWindow then passes SWP_FRAMECHANGED, which makes Windows apply the new
        // frame.
        SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(windowStyle | WS_VISIBLE));
        SetWindowLongPtrA(window, GWL_EXSTYLE, static_cast<LONG_PTR>(ExtendedStyle()));
        FitWindow();
    } else {
        RECT outer{};
        GetWindowRect(window, &outer);
        windowLeft = outer.left;
        windowTop = outer.top;
        SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
        SetWindowLongPtrA(window, GWL_EXSTYLE, static_cast<LONG_PTR>(ExtendedStyle()));
        SetWindowPos(window, HWND_TOPMOST, 0, 0, static_cast<int>(appliedSettings.width),
                     static_cast<int>(appliedSettings.height), SWP_FRAMECHANGED);
    }
    canvas->ApplyCursor();
    UpdateWindow(window);
    // Last, because the size is final only now; the mouse mapping and the cursor test rely on
    // clientRect.
    RefreshClientRect();
}

const DisplaySettings& WindowDX8::GetDisplaySettings() const { return appliedSettings; }

void WindowDX8::ReapplyDisplayMode()
{
    requestedSettings.windowed = true;
    SetDisplayMode(requestedSettings);
}

void WindowDX8::RefreshClientRect() { GetClientRect(window, &clientRect); }

void WindowDX8::SetCursorHandle(int index, HCURSOR cursor)
{
    if (!cursor || !IsCursorIndex(index))
        return;
    customCursors[index] = cursor;
    customCursors[0] = customCursors[2];
}

void WindowDX8::SetCursorSet(bool custom) { customCursorSet = custom; }

void WindowDX8::SetMouseTransform(float scaleX, float scaleY, float offsetX, float offsetY)
{
    mouseScaleX = scaleX;
    mouseScaleY = scaleY;
    mouseOffsetX = offsetX;
    mouseOffsetY = offsetY;
    if (!mouse)
        return;
    // The same pointer position now maps to another point, so the sink is told without waiting for
    // a mouse message.
    std::int32_t x = 0, y = 0;
    MousePosition(&x, &y);
    mouse->NextFrame();
    mouse->MoveTo(x, y);
}

// Maps the screen cursor to the mode's pixels, then adds the offset and multiplies by the scale.
// With a 640-wide mode shown from client x 100 to 1380, x 740 becomes (740 - 100) * 640 / 1280 =
// 320. Points beside the picture are not clamped: x 36 gives -32.
void WindowDX8::MousePosition(std::int32_t* x, std::int32_t* y)
{
    const LONG clientWidth = clientRect.right - clientRect.left;
    const LONG clientHeight = clientRect.bottom - clientRect.top;
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    float clientX = static_cast<float>(cursor.x);
    float clientY = static_cast<float>(cursor.y);
    // An empty client area, as when minimized, leaves no picture to divide by; the raw client
    // position is used instead.
    if (clientWidth > 0 && clientHeight > 0) {
        // Through the rectangle the picture is presented in (port::PictureRect).
        const int width = static_cast<int>(appliedSettings.width);
        const int height = static_cast<int>(appliedSettings.height);
        const RECT picture = port::PictureRect(width, height, clientWidth, clientHeight);
        clientX = (clientX - static_cast<float>(picture.left)) * static_cast<float>(width) /
                  static_cast<float>(picture.right - picture.left);
        clientY = (clientY - static_cast<float>(picture.top)) * static_cast<float>(height) /
                  static_cast<float>(picture.bottom - picture.top);
    }
    *x = static_cast<std::int32_t>((mouseOffsetX + clientX) * mouseScaleX);
    *y = static_cast<std::int32_t>((mouseOffsetY + clientY) * mouseScaleY);
}

// Returning false leaves the cursor to the default procedure, which shows the sizing arrows over
// the frame. A canvas cursor image wins over the tables.
bool WindowDX8::UpdateCursor()
{
    if (!IsCursorInClient())
        return false;
    if (canvas->HasCursorImage()) {
        canvas->ShowCursor();
        if (mouse)
            mouse->MarkCursorUnset();
        return true;
    }
    if (!mouse || !IsCursorIndex(mouse->RequestedCursor()))
        return false;
    SetCursor((customCursorSet ? customCursors : systemCursors)[mouse->RequestedCursor()]);
    return true;
}

// Reading the marks clears them, so a second call returns false until something sets one again.
bool WindowDX8::ClearTimeResetMarks()
{
    const bool wasSet = moved || modeApplied;
    moved = false;
    modeApplied = false;
    return wasSet;
}

bool WindowDX8::IsSuspended() const { return suspended; }

void WindowDX8::Destroy()
{
    if (!window)
        return;
    // The member stays set during DestroyWindow and is cleared only after it; a second call, such
    // as the destructor's, then returns at once.
    HWND gone = window;
    DestroyWindow(gone);
    destroyed = true;
    window = nullptr;
}

bool WindowDX8::IsCloseRequested() { return closeRequested; }

void WindowDX8::SetCloseRequested(bool requested) { closeRequested = requested; }

// Returns true only when WM_QUIT turns up; after that window is null and later calls return false.
bool WindowDX8::PumpMessages()
{
    if (destroyed || !window)
        return false;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            window = nullptr;
            destroyed = true;
            return true;
        }
        // Makes the WM_CHAR messages that typing depends on out of the key messages.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return false;
}

// True means handled, with the answer in result; false passes the message on to WindowProc's own
// switch. Messages sent while CreateWindowExA is still running also come back false, as window is
// not set yet.
bool WindowDX8::HandleMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    if (!window || handle != window)
        return false;
    switch (message) {
    case WM_SIZE:
        active = wParam != SIZE_MINIMIZED && wParam != SIZE_MAXHIDE;
        if (!active)
            moved = true;
        // A display change that came while minimized is carried out here, on the next size
        // message.
        if (displayChangePending && appliedSettings.windowed) {
            ReapplyDisplayMode();
        } else {
            RefreshClientRect();
            canvas->OnResize(clientRect.right - clientRect.left, clientRect.bottom - clientRect.top);
        }
        return true;
    case WM_PAINT:
        Paint();
        return true;
    case WM_CLOSE:
        // Only noted: the default procedure would destroy the window at once.
        closeRequested = true;
        return true;
    case WM_ACTIVATEAPP:
        if (wParam) {
            active = true;
            if (!appliedSettings.windowed)
                SetWindowPos(window, HWND_TOPMOST, 0, 0, static_cast<int>(appliedSettings.width),
                             static_cast<int>(appliedSettings.height), SWP_FRAMECHANGED);
        } else {
            active = false;
            moved = true;
        }
        return true;
    case WM_ENTERSIZEMOVE:
        moved = true;
        return true;
    case WM_EXITSIZEMOVE:
        RefreshClientRect();
        return true;
    case WM_SETCURSOR:
        return UpdateCursor();
    case WM_DISPLAYCHANGE:
        // Only windowed mode reacts. A minimized window is not refitted now; the change waits for
        // its next WM_SIZE.
        if (appliedSettings.windowed) {
            if (IsIconic(window))
                displayChangePending = true;
            else
                ReapplyDisplayMode();
        }
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
        KeyboardInput(message, wParam);
        return false;
    case WM_CHAR:
        if (typing) {
            TypeCharacter(static_cast<std::int32_t>(wParam));
            typing->NextFrame();
        }
        return false;
    case WM_IME_COMPOSITION:
        if (!(static_cast<DWORD>(lParam) & GCS_RESULTSTR) || !typing)
            return false;
        TypeComposition();
        *result = 1;
        // Reported as handled, since the default procedure would send the same text again as
        // character messages.
        return true;
    case WM_SYSCOMMAND:
        if ((wParam == SC_NEXTWINDOW || wParam == SC_KEYMENU || wParam == SC_MONITORPOWER) && appliedSettings.windowed) {
            *result = 1;
            return true;
        }
        return false;
    // Claiming the erase is done avoids a flash of the black class brush before a paint.
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMQUERYSUSPEND || wParam == PBT_APMSUSPEND) {
            *result = 1;
            suspended = true;
            moved = true;
        } else if (wParam == PBT_APMRESUMESUSPEND) {
            suspended = false;
        }
        return true;
    default:
        if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) {
            MouseInput(message, wParam);
            return true;
        }
        return false;
    }
}

void WindowDX8::Paint()
{
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    // Black stands in for the picture while the system is suspended or when presenting fails.
    if (!canvas || suspended || !canvas->Present())
        FillRect(paint.hdc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window, &paint);
    ValidateRect(window, nullptr);
}

void WindowDX8::KeyboardInput(UINT message, WPARAM wParam)
{
    if (!keyboard)
        return;
    // The raw virtual key: every key keeps its own entry.
    const std::int32_t key = static_cast<std::int32_t>(wParam & 0xFF);
    // Releasing first and stepping a frame makes a key-down a fresh press, auto-repeat included;
    // the key-up branch likewise makes sure there is a press to release.
    if (message == WM_KEYDOWN) {
        keyboard->ReleaseKey(key);
        keyboard->NextFrame();
        keyboard->PressKey(key);
    } else {
        keyboard->PressKey(key);
        keyboard->NextFrame();
        keyboard->ReleaseKey(key);
    }
    if (active)
        sceneManager->HandleInput();
    keyboard->NextFrame();
}

void WindowDX8::MouseInput(UINT message, WPARAM wParam)
{
    if (!mouse)
        return;
    std::int32_t x = 0, y = 0;
    MousePosition(&x, &y);
    mouse->NextFrame();
    mouse->MoveTo(x, y);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        // Each button has three consecutive messages: down, up, double click. WM_RBUTTONDBLCLK is
        // 5 past WM_LBUTTONDOWN, so 5 % 3 = 2 marks a double click and 5 / 3 = 1 is the button.
        const bool doubleClick = (message - WM_LBUTTONDOWN) % 3 == 2;
        // Capture keeps the mouse messages coming when the pointer leaves the window, so the
        // release is not lost.
        SetCapture(window);
        mouse->SetButton((message - WM_LBUTTONDOWN) / 3, doubleClick ? 2 : 1);
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        mouse->SetButton((message - WM_LBUTTONDOWN) / 3, 0);
        if (!mouse->AnyButtonDown())
            ReleaseCapture();
        break;
    case WM_MOUSEWHEEL:
        mouse->TurnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        break;
    default:
        break;
    }
    if (active)
        sceneManager->HandleInput();
    mouse->NextFrame();
}

void WindowDX8::TypeCharacter(std::int32_t character)
{
    typing->Type(character);
    if (active)
        sceneManager->HandleInput();
}

void WindowDX8::TypeComposition()
{
    HIMC context = ImmGetContext(window);
    // Asks for the length in bytes first: three characters give 6, hence 6 / 2 + 1 = 4 elements. A
    // negative answer is an error and types nothing.
    const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    // Zero-filled, with room for a terminator after the result.
    std::vector<char16_t> text(static_cast<std::size_t>(bytes > 0 ? bytes : 0) / sizeof(char16_t) + 1, 0);
    if (bytes > 0)
        ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
    for (std::size_t i = 0; text[i] != 0; ++i)
        TypeCharacter(text[i]);
    typing->NextFrame();
    ImmReleaseContext(window, context);
}

// HWND_NOTOPMOST also takes back the topmost place that full-screen mode gave the window.
HWND WindowDX8::InsertAfter() const { return (styleOptions & optionTopmost) ? HWND_TOPMOST : HWND_NOTOPMOST; }

DWORD WindowDX8::ExtendedStyle() const { return (styleOptions & optionTopmost) ? WS_EX_TOPMOST : 0; }

void WindowDX8::WaitMessage()
{
    // With no window left, a message might never come and the wait would not end. The :: picks the
    // Windows function rather than this method.
    if (!destroyed && window)
        ::WaitMessage();
}

bool WindowDX8::HasMessages()
{
    MSG message;
    // PM_NOREMOVE leaves the message queued for PumpMessages.
    return !destroyed && window && PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

void WindowDX8::SetTitle(const char* text)
{
    if (window)
        SetWindowTextA(window, text);
}

void WindowDX8::SetSize(std::int32_t width, std::int32_t height)
{
    SetWindowPos(window, InsertAfter(), 0, 0, width, height, SWP_SHOWWINDOW | SWP_NOMOVE);
}

void WindowDX8::SetPosition(std::int32_t x, std::int32_t y)
{
    SetWindowPos(window, InsertAfter(), x, y, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE);
}

void WindowDX8::GetClientOrigin(std::int32_t* x, std::int32_t* y)
{
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    *x = origin.x;
    *y = origin.y;
}

void WindowDX8::Show()
{
    if (!IsVisible())
        ShowWindow(window, SW_SHOWNORMAL);
}

void WindowDX8::Hide()
{
    if (IsVisible())
        ShowWindow(window, SW_HIDE);
}

bool WindowDX8::IsVisible() { return IsWindowVisible(window) == 1; }

bool WindowDX8::IsCursorInClient()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    return cursor.x >= clientRect.left && cursor.x <= clientRect.right && cursor.y >= clientRect.top
        && cursor.y <= clientRect.bottom;
}

void WindowDX8::Activate()
{
    SetForegroundWindow(window);
    // SW_SHOW would leave a minimized window minimized, so that one is restored.
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
}

bool WindowDX8::IsActive() { return active && !destroyed; }

void WindowDX8::Minimize()
{
    if (!IsIconic(window))
        ShowWindow(window, SW_MINIMIZE);
}

HWND WindowDX8::GetHandle() { return window; }
