#pragma once
// A registered canvas without a device that counts the loader's calls, for tests of
// code that reaches the canvas but draws nothing. Gone, it gives the loader back the
// canvas hooks it found, so later load jobs of the process need no canvas.
#include "Strevan/Graphics/canvas.h"
#include "Strevan/Resources/loaderhooks.h"

#include <atomic>

class FakeCanvas : public Canvas {
public:
    std::atomic<int> beginLoadingCalls{0};
    std::atomic<int> endLoadingCalls{0};

    FakeCanvas() { SetInstance(this); }
    ~FakeCanvas() override
    {
        SetInstance(nullptr);
        GetLoaderHooks().beginLoading = foundHooks_.beginLoading;
        GetLoaderHooks().endLoading = foundHooks_.endLoading;
    }

    void BeginLoading() override { ++beginLoadingCalls; }
    void EndLoading() override { ++endLoadingCalls; }

    void Init(IWindow*) override {}
    void InitPresentParams(HWND) override {}
    std::int32_t GetVertexProcessing() override { return DisplaySettings::softwareVertexProcessing; }
    bool IsReady() override { return false; }
    bool BeginScene() override { return false; }
    void EndScene() override {}
    bool Present() override { return false; }
    void CreateDevice(HWND, DisplaySettings*) override {}
    void Clear(std::uint8_t, std::uint8_t, std::uint8_t) override {}
    void ClearBlack() override {}
    bool IsDeviceLost() override { return false; }
    void RestoreDevice() override {}
    HRESULT Reset() override { return -1; }
    bool ResetDevice() override { return false; }
    void SetCursorImage(ISurface*, std::int32_t, std::int32_t) override {}
    void ApplyCursor() override {}
    bool ChooseDisplayMode(DisplaySettings&) override { return false; }
    bool FindDisplayMode(DisplaySettings&) override { return false; }
    bool HasCursorImage() override { return false; }
    void ShowCursor() override {}
    void SetPresentParams(DisplaySettings&) override {}
    void OnResize(std::int32_t, std::int32_t) override {}
    void Invalidate() override {}
    void Restore() override {}
    const DisplaySettings* GetCurrentSettings() const override { return nullptr; }

private:
    LoaderHooks foundHooks_ = GetLoaderHooks(); // before SetInstance sets the canvas's
};
