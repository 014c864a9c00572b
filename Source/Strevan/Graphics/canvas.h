#pragma once
// The drawing surface: checks the machine, chooses display modes, owns the device,
// brackets every frame and recovers from a lost device. The platform canvas registers
// itself when it is built and clears the registration when it is destroyed.
#include "Port/w32/types.h"
#include "Strevan/Graphics/displaysettings.h"

#include <cstdint>

class IWindow;
class ISurface;

class Canvas {
public:
    virtual ~Canvas() = default;

    // Keeps the window, makes the Direct3D object and checks the machine; with a device
    // already there, the shader manager re-applies its state.
    virtual void Init(IWindow* window) = 0;
    virtual void InitPresentParams(HWND window) = 0;
    // 3 with hardware transform and lighting and vertex shaders 1.0 or later, else 2.
    virtual std::int32_t GetVertexProcessing() = 0;
    virtual bool IsReady() = 0;

    // The frame: EndScene runs only after a BeginScene that succeeded; Present is false
    // only without a device and starts recovery when the device is lost.
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual bool Present() = 0;

    // Keeps the settings record: it must outlive the device.
    virtual void CreateDevice(HWND window, DisplaySettings* settings) = 0;
    // Back buffer to the colour (alpha 0), depth 1, stencil 0.
    virtual void Clear(std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
    virtual void ClearBlack() = 0;

    virtual bool IsDeviceLost() = 0;
    // Called every frame while the device is lost.
    virtual void RestoreDevice() = 0;
    virtual HRESULT Reset() = 0;
    // False without a device.
    virtual bool ResetDevice() = 0;

    // The hardware cursor, from a 32-bit A8R8G8B8 surface (its top-left 32 x 32 pixels).
    virtual void SetCursorImage(ISurface* surface, std::int32_t hotX, std::int32_t hotY) = 0;
    virtual void ApplyCursor() = 0;

    // A windowed mode on the desktop format, the size lowered to fit the screen; on
    // failure windowed is cleared.
    virtual bool ChooseDisplayMode(DisplaySettings& settings) = 0;
    // A full-screen mode of exactly the settings' size.
    virtual bool FindDisplayMode(DisplaySettings& settings) = 0;

    virtual bool HasCursorImage() = 0;
    virtual void ShowCursor() = 0;
    // Present parameters from the settings; writes their depth members.
    virtual void SetPresentParams(DisplaySettings& settings) = 0;
    virtual void OnResize(std::int32_t width, std::int32_t height) = 0;
    // Around every load job, on the loader's thread.
    virtual void BeginLoading() = 0;
    virtual void EndLoading() = 0;
    // Around a device reset: every resource lets go of its device objects, then makes
    // them again, and the shader manager re-applies its state.
    virtual void Invalidate() = 0;
    virtual void Restore() = 0;

    // The settings last given to CreateDevice; null before.
    virtual const DisplaySettings* GetCurrentSettings() const = 0;

    // The registered canvas; raises when none exists. Never creates one.
    static Canvas* Instance();

protected:
    // For the platform canvas: itself in its constructor, null in its destructor.
    static void SetInstance(Canvas* canvas);
};
