#pragma once
// The game window: created on the canvas, it applies display modes through it, turns
// window messages into input-device state and hands input to the root scene.
#include "Port/w32/cursor.h"
#include "Port/w32/window.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Graphics/displaysettings.h"
#include "Strevan/Graphics/iwindow.h"

class Canvas;
class IKeyboardSink;
class IMouseSink;
class ITypingSink;
class SceneManager;

class WindowDX8 : public IWindow {
public:
    // Style options of Create.
    static constexpr DWORD optionCaption = 0x1;
    static constexpr DWORD optionMinimizeBox = 0x2;
    static constexpr DWORD optionMaximizeBox = 0x4;
    static constexpr DWORD optionSizingFrame = 0x8; // without it the window is a pop-up
    static constexpr DWORD optionSystemMenu = 0x10; // without it the class has no close
    static constexpr DWORD optionDialogFrame = 0x20;
    static constexpr DWORD optionMinimized = 0x40;
    static constexpr DWORD optionMaximized = 0x80;
    static constexpr DWORD optionMenu = 0x100; // counted in frame sizes only
    static constexpr DWORD optionTopmost = 0x200;

    static constexpr int cursorCount = 17;

    // Binds the canvas and lets it check the machine.
    WindowDX8();
    ~WindowDX8() override;

    // Registers the class, creates and shows the window, waits (at most 2 s) to be the
    // foreground window and applies the display mode. Failures raise 0xE0000002.
    void Create(const char* title, const DisplaySettings& settings, DWORD styleOptions, int iconId);
    // Throws the video-card Exception when the canvas finds no mode at all.
    void SetDisplayMode(const DisplaySettings& settings);
    const DisplaySettings& GetDisplaySettings() const;
    // A null cursor (one that did not load) is ignored: the entry keeps its cursor.
    // Entry 0 always shows what entry 2 shows.
    void SetCursorHandle(int index, HCURSOR cursor);
    // True: the custom table; false: the system table.
    void SetCursorSet(bool custom);
    // Maps client pixels of the applied mode to game pixels; the mouse moves at once.
    void SetMouseTransform(float scaleX, float scaleY, float offsetX, float offsetY);
    // WM_SETCURSOR: false outside the client area (the default cursor then shows).
    bool UpdateCursor();
    // Whether anything happened since the last call that must not count as frame time
    // (a minimisation, deactivation, size-move, power suspension or a display mode).
    bool ClearTimeResetMarks();
    bool IsSuspended() const;

    void Destroy() override;
    bool IsCloseRequested() override;
    void SetCloseRequested(bool requested) override;
    bool PumpMessages() override;
    bool HandleMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void WaitMessage() override;
    bool HasMessages() override;
    void SetTitle(const char* text) override;
    void SetSize(std::int32_t width, std::int32_t height) override;
    void SetPosition(std::int32_t x, std::int32_t y) override;
    void GetClientOrigin(std::int32_t* x, std::int32_t* y) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() override;
    bool IsCursorInClient() override;
    void Activate() override;
    bool IsActive() override;
    void Minimize() override;
    HWND GetHandle() override;

private:
    // Centres the window on the work area at the applied size, shrunk with the mode's
    // aspect ratio when it does not fit; moves a window that exists. The outer rectangle.
    RECT FitWindow();
    // The mode last asked for, windowed.
    void ReapplyDisplayMode();
    void RefreshClientRect();
    // The pointer in game pixels.
    void MousePosition(std::int32_t* x, std::int32_t* y);
    void KeyboardInput(UINT message, WPARAM key);
    void MouseInput(UINT message, WPARAM wParam);
    void TypeCharacter(std::int32_t character);
    void TypeComposition();
    void Paint();
    HWND InsertAfter() const;
    DWORD ExtendedStyle() const;

    NarrowString className;
    HWND window = nullptr;
    HINSTANCE instance = nullptr;
    DWORD styleOptions = 0;
    DWORD windowStyle = 0;
    RECT clientRect{};
    DisplaySettings appliedSettings;
    DisplaySettings requestedSettings;
    std::int32_t windowLeft = 0;
    std::int32_t windowTop = 0;
    float mouseScaleX = 1.0f;
    float mouseScaleY = 1.0f;
    float mouseOffsetX = 0.0f;
    float mouseOffsetY = 0.0f;
    bool active = false;
    bool moved = false;
    bool destroyed = false;
    bool closeRequested = false;
    bool modeApplied = false;
    bool displayChangePending = false;
    bool suspended = false;
    SceneManager* sceneManager = nullptr;
    IMouseSink* mouse = nullptr;
    ITypingSink* typing = nullptr;
    IKeyboardSink* keyboard = nullptr;
    Canvas* canvas = nullptr;
    HCURSOR customCursors[cursorCount] = {};
    HCURSOR systemCursors[cursorCount] = {};
    bool customCursorSet = false;
};
