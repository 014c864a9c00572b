#pragma once
// A canvas on a hidden window (SDL's offscreen driver) with a windowed device made the
// way the window makes it, a shader manager on that device, and a window stand-in
// whose pointer lies in the client area or not.
#include "Port/d3d8/d3d8hooks.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Graphics/DirectX/ShaderManagerDX.h"
#include "Strevan/Graphics/iwindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The device's back buffer as A8R8G8B8 values, rows top-down.
std::vector<DWORD> ReadBackBufferOf(IDirect3DDevice8* device);

// A hidden window of the size and a windowed device on it, made the way the window
// makes it.
void CreateWindowedDevice(CanvasDX& canvas, WindowRecord& record, DisplaySettings& settings, std::uint32_t width,
                          std::uint32_t height);
// The loader's resources and the shared buffers go before the device they were made
// on, then the canvas and the window; SDL ends.
void ReleaseCanvasAndWindow(std::unique_ptr<ShaderManagerDX>& shaders, std::unique_ptr<CanvasDX>& canvas,
                            WindowRecord& record);

class FakeWindow : public IWindow {
public:
    bool cursorInClient = true;
    bool IsCursorInClient() override { return cursorInClient; }

    void Destroy() override {}
    bool IsCloseRequested() override { return false; }
    void SetCloseRequested(bool) override {}
    bool PumpMessages() override { return false; }
    bool HandleMessage(HWND, UINT, WPARAM, LPARAM, LRESULT*) override { return false; }
    void WaitMessage() override {}
    bool HasMessages() override { return false; }
    void SetTitle(const char*) override {}
    void SetSize(std::int32_t, std::int32_t) override {}
    void SetPosition(std::int32_t, std::int32_t) override {}
    void GetClientOrigin(std::int32_t* x, std::int32_t* y) override { *x = *y = 0; }
    void Show() override {}
    void Hide() override {}
    bool IsVisible() override { return true; }
    void Activate() override {}
    bool IsActive() override { return true; }
    void Minimize() override {}
    HWND GetHandle() override { return nullptr; }
};

class CanvasTest : public ::testing::Test {
protected:
    // A canvas past Init: the Direct3D object, no device yet.
    void SetUp() override;
    void TearDown() override;

    // A windowed device of the size on the desktop format, and the shader manager on it.
    void OpenDevice(std::uint32_t width = 16, std::uint32_t height = 16);
    // The back buffer as A8R8G8B8 values, rows top-down.
    std::vector<DWORD> ReadBackBuffer();

    // The names of the calls recorded since the last take, and the whole calls.
    static std::vector<std::string> TakeCallNames();
    static std::vector<std::string> TakeCalls();

    FakeWindow window;
    WindowRecord record;
    DisplaySettings settings;
    std::unique_ptr<CanvasDX> canvas;
    std::unique_ptr<ShaderManagerDX> shaders;
};

// Channels of two colours within tolerance of each other (alpha not compared).
::testing::AssertionResult ColoursNear(DWORD expected, DWORD actual, int tolerance = 1);
