#pragma once
// The canvas over Direct3D 8: the Direct3D object and device of adapter 0, the
// present parameters, the display-mode checks and the hardware cursor.
#include "Port/d3d8/d3d8.h"
#include "Strevan/Common/criticalsection.h"
#include "Strevan/Common/singleton.h"
#include "Strevan/Graphics/canvas.h"

class CanvasDX : public Singleton<CanvasDX>, public Canvas {
public:
    IWindow* window = nullptr;
    DisplaySettings* currentSettings = nullptr; // the record last given to CreateDevice
    HRESULT lastBeginScene = -1;
    ISurface* cursorSource = nullptr;              // not owned
    IDirect3DSurface8* cursorSurface = nullptr;    // 32 x 32 A8R8G8B8
    std::int32_t hotX = 0;
    std::int32_t hotY = 0;
    bool cursorActive = false;
    CriticalSection lock; // guards the cursor image and cursorActive
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    D3DCAPS8 caps{};
    D3DPRESENT_PARAMETERS presentParams{};
    D3DFORMAT displayFormat = D3DFMT_UNKNOWN; // of the back buffer

    // The process's canvas, made on the first call.
    static CanvasDX* Create();
    // The registered canvas when it is this kind, else null; raises when none exists.
    static CanvasDX* Current();

    CanvasDX();
    ~CanvasDX() override;

    void Init(IWindow* window) override;
    void InitPresentParams(HWND window) override;
    std::int32_t GetVertexProcessing() override;
    bool IsReady() override;
    bool BeginScene() override;
    void EndScene() override;
    bool Present() override;
    void CreateDevice(HWND window, DisplaySettings* settings) override;
    void Clear(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    void ClearBlack() override;
    bool IsDeviceLost() override;
    void RestoreDevice() override;
    HRESULT Reset() override;
    bool ResetDevice() override;
    void SetCursorImage(ISurface* surface, std::int32_t hotX, std::int32_t hotY) override;
    void ApplyCursor() override;
    bool ChooseDisplayMode(DisplaySettings& settings) override;
    bool FindDisplayMode(DisplaySettings& settings) override;
    bool HasCursorImage() override;
    void ShowCursor() override;
    void SetPresentParams(DisplaySettings& settings) override;
    void OnResize(std::int32_t width, std::int32_t height) override;
    void BeginLoading() override;
    void EndLoading() override;
    void Invalidate() override;
    void Restore() override;
    const DisplaySettings* GetCurrentSettings() const override { return currentSettings; }

    IDirect3DDevice8* GetDevice() const { return device; }
    // The depth-stencil format for the display format and bit counts; D3DFMT_UNKNOWN
    // when none is wanted or none fits.
    D3DFORMAT ChooseDepthFormat(D3DFORMAT display, std::uint32_t depthBits, std::uint32_t stencilBits);
    // The device to make a buffer with: null without a device, or for the managed pool
    // with a dynamic usage. The usage gains software processing unless the canvas's
    // settings ask for hardware vertex processing.
    static IDirect3DDevice8* DeviceForBuffer(std::uint32_t& usage, std::int32_t pool);

private:
    // Whether the device can run the format, and a depth format when one is wanted.
    bool AcceptsMode(D3DFORMAT format, const DisplaySettings& settings, BOOL windowed);
    void ShowCursorInClient();
};
