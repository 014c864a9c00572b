/*
 * Runs the Direct3D 8 side of the canvas: picks a display mode, creates and resets the device,
 * frames the scenes and keeps a hardware cursor. Init comes first, because the mode checks,
 * GetVertexProcessing and the cursor test read direct3d and caps. ChooseDisplayMode or
 * FindDisplayMode then settles displayFormat, which SetPresentParams copies into presentParams for
 * CreateDevice and later resets. InitPresentParams wipes that structure, so it has to run before
 * SetPresentParams. Present notices a lost device and turns to RestoreDevice; resources are
 * invalidated before a reset and restored after one that succeeds.
 */
#include "Strevan/Graphics/DirectX/CanvasDX.h"

#include "Port/w32/clock.h"
#include "Port/w32/lasterror.h"
#include "Port/w32/systemmetrics.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/DirectX/PixelFormatDX.h"
#include "Strevan/Graphics/iwindow.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Resources/isurface.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* canvasSource = "Source/Strevan/Graphics/DirectX/CanvasDX";
constexpr const char* videoCardMessage = "This program requires functionality that is not available on your video "
                                         "card. A DirectX 8.1 compatible 3D video card is needed to run this program.";
constexpr std::int32_t cursorSide = 32;

// Back-buffer formats tried for full screen, best first.
constexpr D3DFORMAT fullScreenFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};

const char* ResetErrorName(HRESULT result)
{
    switch (result) {
    case E_OUTOFMEMORY:
        return "E_OUTOFMEMORY\n";
    case D3DERR_OUTOFVIDEOMEMORY:
        return "D3DERR_OUTOFVIDEOMEMORY\n";
    case D3DERR_INVALIDCALL:
        return "D3DERR_INVALIDCALL\n";
    default:
        return "Unknown Reset error\n";
    }
}

bool HasStencil(D3DFORMAT format)
{
    return format == D3DFMT_D15S1 || format == D3DFMT_D24S8 || format == D3DFMT_D24X4S4;
}

} // namespace

CanvasDX* CanvasDX::Create() { return Singleton<CanvasDX>::Instance(); }

CanvasDX* CanvasDX::Current() { return dynamic_cast<CanvasDX*>(Canvas::Instance()); }

// Registers the object, so that Current and DeviceForBuffer find it without being handed a
// pointer.
CanvasDX::CanvasDX() { SetInstance(this); }

CanvasDX::~CanvasDX()
{
    // Only the Direct3D interfaces are released; the window and the settings record are borrowed
    // pointers and stay with whoever passed them in.
    if (device)
        device->Release();
    if (direct3d)
        direct3d->Release();
    if (cursorSurface)
        cursorSurface->Release();
    SetInstance(nullptr);
}

void CanvasDX::Init(IWindow* newWindow)
{
    window = newWindow;
    // A repeated Init keeps the Direct3D object and only takes the new window and reads the caps
    // again.
    if (!direct3d) {
        direct3d = Direct3DCreate8(D3D_SDK_VERSION);
        if (!direct3d)
            throw Exception{"Could not initialize Direct3D. This program requires DirectX 8.1 to be installed on your "
                            "system and a DirectX 8.1 compatible 3D video card.",
                            canvasSource, 65, GetLastError()};
    }
    if (direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps) < 0)
        throw Exception{"No hardware-accelerated Direct3D devices were found. This program requires a DirectX 8.1 "
                        "compatible 3D video card.",
                        canvasSource, 71, GetLastError()};
    // A device exists here only when Init is repeated, since CreateDevice needs the Direct3D
    // object made above. Its states are sent anew, unless it is lost and has to wait for a reset.
    if (device && !IsDeviceLost())
        ShaderManager::Instance()->Restore();
}

void CanvasDX::InitPresentParams(HWND handle)
{
    presentParams = {};
    presentParams.hDeviceWindow = handle;
    presentParams.BackBufferCount = 1;
    presentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParams.FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;
    presentParams.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
}

std::int32_t CanvasDX::GetVertexProcessing()
{
    // Both are needed: transform and lighting in hardware, and vertex shaders of at least version
    // 1.0. One without the other falls back to software; mixed processing is not an answer this
    // gives.
    const bool hardware =
        (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) && caps.VertexShaderVersion >= D3DVS_VERSION(1, 0);
    return hardware ? DisplaySettings::hardwareVertexProcessing : DisplaySettings::softwareVertexProcessing;
}

bool CanvasDX::IsReady() { return window && direct3d && device && currentSettings; }

bool CanvasDX::BeginScene()
{
    // Without a device the result is stored as a failure, which keeps EndScene from touching the
    // null pointer.
    lastBeginScene = device ? device->BeginScene() : D3DERR_INVALIDCALL;
    return lastBeginScene >= 0;
}

void CanvasDX::EndScene()
{
    if (lastBeginScene >= 0)
        device->EndScene();
}

bool CanvasDX::Present()
{
    if (!device)
        return false;
    // The caller does not learn of a lost device: the result is still true, and RestoreDevice
    // makes one attempt per call.
    if (device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST)
        RestoreDevice();
    return true;
}

void CanvasDX::CreateDevice(HWND handle, DisplaySettings* settings)
{
    // Makes Direct3D serialise calls that reach the device from several threads.
    DWORD behaviour = D3DCREATE_MULTITHREADED;
    if (settings->vertexProcessing == DisplaySettings::hardwareVertexProcessing)
        behaviour |= D3DCREATE_HARDWARE_VERTEXPROCESSING;
    else if (settings->vertexProcessing == DisplaySettings::mixedVertexProcessing)
        behaviour |= D3DCREATE_MIXED_VERTEXPROCESSING;
    else
        behaviour |= D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    const HRESULT result =
        direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, handle, behaviour, &presentParams, &device);
    // Kept as a pointer, not a copy: DeviceForBuffer reads the record whenever a buffer is made,
    // so it has to live as long as the canvas may use it.
    currentSettings = settings;
    if (result < 0)
        throw Exception{videoCardMessage, canvasSource, 124, GetLastError()};
}

void CanvasDX::Clear(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (!device)
        return;
    DWORD flags = D3DCLEAR_TARGET;
    // Direct3D fails the whole call when a flag names a buffer the device does not have, so depth
    // and stencil are added only when present.
    if (presentParams.EnableAutoDepthStencil) {
        flags |= D3DCLEAR_ZBUFFER;
        if (HasStencil(presentParams.AutoDepthStencilFormat))
            flags |= D3DCLEAR_STENCIL;
    }
    // Packed as 0x00RRGGBB: 255, 128, 0 gives 0x00FF8000.
    const D3DCOLOR colour = static_cast<D3DCOLOR>(red) << 16 | static_cast<D3DCOLOR>(green) << 8 | blue;
    device->Clear(0, nullptr, flags, colour, 1.0f, 0);
}

void CanvasDX::ClearBlack()
{
    if (!IsDeviceLost())
        Clear(0, 0, 0);
}

// Any failing cooperative level counts, so this is true both while the device cannot be reset yet
// and when it is waiting for the reset. Without a device it is false.
bool CanvasDX::IsDeviceLost() { return device && device->TestCooperativeLevel() < 0; }

void CanvasDX::RestoreDevice()
{
    DebugPrint("CanvasDX::RestoreDevice()\n");
    if (!IsReady())
        return;
    const HRESULT state = device->TestCooperativeLevel();
    // Direct3D allows no reset in this state. The short sleep keeps a caller that tries every
    // frame from spinning, and the next call asks again.
    if (state == D3DERR_DEVICELOST) {
        DebugPrint("CanvasDX::RestoreDevice() ... Sleep(100)\n");
        Sleep(100);
    } else if (state == D3DERR_DEVICENOTRESET) {
        DebugPrint("CanvasDX::RestoreDevice() ... m_pd3dDevice->Reset()\n");
        // Reset fails while default-pool resources are still alive, so they are let go first.
        // After a failed reset Restore is skipped, and a later call that finds the device in the
        // same state tries again.
        Invalidate();
        const HRESULT result = device->Reset(&presentParams);
        if (result >= 0)
            Restore();
        else
            DebugPrint("%s", ResetErrorName(result));
    }
}

// Resets at once with presentParams as they stand, which is how a changed size or format reaches
// an existing device. Unlike RestoreDevice it does not ask for the device's state first, and it
// hands the result back.
HRESULT CanvasDX::Reset()
{
    Invalidate();
    if (!IsReady())
        return D3DERR_INVALIDCALL;
    const HRESULT result = device->Reset(&presentParams);
    if (result >= 0) {
        Restore();
        ShaderManager::Instance()->Restore();
    }
    return result;
}

bool CanvasDX::ResetDevice() { return device && Reset() >= 0; }

void CanvasDX::SetCursorImage(ISurface* surface, std::int32_t newHotX, std::int32_t newHotY)
{
    // The image already in use is not copied again; it is only made visible, and the hot spot set
    // with it stays.
    if (cursorActive && surface == cursorSource) {
        ShowCursorInClient();
        return;
    }
    cursorSource = surface;
    hotX = newHotX;
    hotY = newHotY;
    // Off until the copy is done, so an early return leaves HasCursorImage answering false.
    cursorActive = false;
    if (!device || !surface || !(caps.CursorCaps & (D3DCURSORCAPS_COLOR | D3DCURSORCAPS_LOWRES)))
        return;
    // Made once and reused for later images.
    if (!cursorSurface && device->CreateImageSurface(cursorSide, cursorSide, D3DFMT_A8R8G8B8, &cursorSurface) < 0)
        return;
    CriticalSection::Guard guard(lock);
    D3DLOCKED_RECT locked{};
    if (cursorSurface->LockRect(&locked, nullptr, 0) < 0)
        return;
    const std::uint8_t* pixels = surface->Lock();
    // Clipped to the cursor surface: a 48 x 16 image with 4 bytes per pixel copies 16 rows of 128
    // bytes. The two pitches are stepped separately because either surface may pad its rows.
    const std::int32_t rows = std::min(surface->GetHeight(), cursorSide);
    const std::int32_t rowBytes = std::min(surface->GetWidth(), cursorSide) * surface->GetPixelFormat().bytesPerPixel;
    for (std::int32_t row = 0; pixels && row < rows; ++row)
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + row * locked.Pitch, pixels + row * surface->GetPitch(),
                    static_cast<std::size_t>(rowBytes));
    surface->Unlock();
    cursorSurface->UnlockRect();
    cursorActive = true;
    // Takes the lock again on this thread, so the lock has to be re-entrant.
    ApplyCursor();
}

void CanvasDX::ApplyCursor()
{
    CriticalSection::Guard guard(lock);
    if (!cursorActive || !cursorSource || !cursorSurface || !device)
        return;
    // A refused cursor switches the image off, and HasCursorImage then says so.
    if (device->SetCursorProperties(static_cast<UINT>(hotX), static_cast<UINT>(hotY), cursorSurface) < 0) {
        cursorActive = false;
        return;
    }
    ShowCursorInClient();
}

void CanvasDX::ShowCursorInClient()
{
    if (window && window->IsCursorInClient())
        device->ShowCursor(TRUE);
}

bool CanvasDX::ChooseDisplayMode(DisplaySettings& settings)
{
    // Clamped before the cast, as a negative value would turn into a huge unsigned size.
    const auto screenWidth = static_cast<std::uint32_t>(std::max(GetSystemMetrics(SM_CXSCREEN), 0));
    const auto screenHeight = static_cast<std::uint32_t>(std::max(GetSystemMetrics(SM_CYSCREEN), 0));
    // Only a screen narrower than the requested width changes the size, to the screen's
    // proportions. One narrower than 4:3 keeps the width: 1600 x 1200 on a 1280 x 1024 screen
    // becomes 1600 x 1280. Otherwise the height stays: on 1280 x 720 it becomes 2133 x 1200. The
    // zero tests also guard the divisions.
    if (screenWidth > 0 && screenHeight > 0 && screenWidth < settings.width) {
        if (screenWidth * 3 < screenHeight * 4)
            settings.height = settings.width * screenHeight / screenWidth;
        else
            settings.width = screenWidth * settings.height / screenHeight;
    }
    D3DDISPLAYMODE desktop{};
    // A window shares the screen with the desktop, so the back buffer takes the desktop's format.
    direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop);
    displayFormat = desktop.Format;
    // A refusal leaves the record asking for full screen, and FindDisplayMode then checks its
    // modes as such.
    if (!AcceptsMode(displayFormat, settings, TRUE)) {
        settings.windowed = false;
        return false;
    }
    settings.displayFormat = PixelFormatFromD3D(displayFormat);
    return true;
}

bool CanvasDX::FindDisplayMode(DisplaySettings& settings)
{
    displayFormat = D3DFMT_UNKNOWN;
    const UINT modeCount = direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT);
    // The format loop is the outer one, so a better format wins over a lower mode number. Width
    // and height have to match exactly; no nearby size is taken.
    for (D3DFORMAT format : fullScreenFormats) {
        for (UINT i = 0; i < modeCount; ++i) {
            D3DDISPLAYMODE mode{};
            if (direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode) < 0)
                continue;
            if (mode.Width != settings.width || mode.Height != settings.height || mode.Format != format)
                continue;
            if (!AcceptsMode(format, settings, settings.windowed ? TRUE : FALSE))
                continue;
            displayFormat = format;
            settings.displayFormat = PixelFormatFromD3D(format);
            return true;
        }
    }
    return false;
}

bool CanvasDX::AcceptsMode(D3DFORMAT format, const DisplaySettings& settings, BOOL windowed)
{
    // The same format serves as display and back buffer, so no colour conversion is asked of the
    // device.
    if (direct3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, format, format, windowed) < 0)
        return false;
    const bool wantsDepth = settings.depthBits != 0 || settings.stencilBits != 0;
    return !wantsDepth || ChooseDepthFormat(format, settings.depthBits, settings.stencilBits) != D3DFMT_UNKNOWN;
}

bool CanvasDX::HasCursorImage()
{
    CriticalSection::Guard guard(lock);
    return cursorActive;
}

void CanvasDX::ShowCursor()
{
    if (device)
        device->ShowCursor(TRUE);
}

void CanvasDX::SetPresentParams(DisplaySettings& settings)
{
    presentParams.Windowed = settings.windowed ? TRUE : FALSE;
    presentParams.BackBufferFormat = displayFormat;
    if (settings.depthBits != 0 || settings.stencilBits != 0) {
        presentParams.EnableAutoDepthStencil = TRUE;
        // Repeats the search AcceptsMode ran while the mode was chosen, so displayFormat and the
        // bit counts must not change in between.
        presentParams.AutoDepthStencilFormat = ChooseDepthFormat(displayFormat, settings.depthBits, settings.stencilBits);
        settings.depthBufferInUse = true;
        settings.depthFormat = PixelFormatFromD3D(presentParams.AutoDepthStencilFormat);
    } else {
        presentParams.EnableAutoDepthStencil = FALSE;
        presentParams.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
        settings.depthBufferInUse = false;
        settings.depthFormat = PixelFormat();
    }
    presentParams.BackBufferWidth = settings.width;
    presentParams.BackBufferHeight = settings.height;
}

D3DFORMAT CanvasDX::ChooseDepthFormat(D3DFORMAT display, std::uint32_t depth, std::uint32_t stencil)
{
    // The format has to exist as a depth-stencil surface and also work together with a render
    // target of the display format.
    const auto accepts = [&](D3DFORMAT candidate) {
        return direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, display, D3DUSAGE_DEPTHSTENCIL,
                                           D3DRTYPE_SURFACE, candidate) >= 0 &&
               direct3d->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, display, display, candidate) >= 0;
    };
    if (depth == 0 && stencil == 0)
        return D3DFMT_UNKNOWN;
    // The first accepted candidate wins. 16 and 0 bits try D16, then D24X8, D24S8, D24X4S4 and
    // D32; 24 and 8 can only get D24S8; 32 with any stencil gets nothing.
    if (depth > 0 && depth <= 16 && stencil == 0 && accepts(D3DFMT_D16))
        return D3DFMT_D16;
    if (depth <= 15 && stencil < 2 && accepts(D3DFMT_D15S1))
        return D3DFMT_D15S1;
    if (depth <= 24) {
        if (stencil == 0 && accepts(D3DFMT_D24X8))
            return D3DFMT_D24X8;
        if (stencil <= 8 && accepts(D3DFMT_D24S8))
            return D3DFMT_D24S8;
        if (stencil <= 4 && accepts(D3DFMT_D24X4S4))
            return D3DFMT_D24X4S4;
    }
    if (depth <= 32 && stencil == 0 && accepts(D3DFMT_D32))
        return D3DFMT_D32;
    return D3DFMT_UNKNOWN;
}

IDirect3DDevice8* CanvasDX::DeviceForBuffer(std::uint32_t& usage, std::int32_t pool)
{
    const CanvasDX* canvas = Current();
    const DisplaySettings* settings = canvas ? canvas->currentSettings : nullptr;
    // The caller's usage is changed even when null is returned. Mixed processing counts as not
    // hardware here.
    if (!settings || settings->vertexProcessing != DisplaySettings::hardwareVertexProcessing)
        usage |= D3DUSAGE_SOFTWAREPROCESSING;
    // Direct3D 8 does not allow dynamic buffers in the managed pool; the null lets the caller
    // refuse before asking the device.
    if (!canvas || (pool == D3DPOOL_MANAGED && (usage & D3DUSAGE_DYNAMIC)))
        return nullptr;
    return canvas->device;
}

void CanvasDX::OnResize(std::int32_t, std::int32_t) {}

void CanvasDX::BeginLoading() {}

void CanvasDX::EndLoading() {}

void CanvasDX::Invalidate()
{
    DebugPrint("CanvasDX::Invalidate()\n");
    // Reaches the buffers through the loader; IndexBufferDX, for one, drops its default-pool
    // buffer when invalidated.
    ResourceLoader::Instance()->InvalidateAll();
}

void CanvasDX::Restore()
{
    DebugPrint("CanvasDX::Restore()\n");
    ResourceLoader::Instance()->RestoreAll();
    ShaderManager::Instance()->Restore();
}
