// Adapter 0 as reported, its replacement by the tests, and device creation.
#include "Port/d3d8/d3d8hooks.h"
#include "Port/d3d8/devicefixture.h"
#include "Port/w32/sysinfo.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

namespace {

using port::d3d8::AdapterDescription;

// Holds the bare interface with no window or device, so these tests see what adapter 0 answers
// before a device exists.
class Direct3D8 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a video driver already chosen in the environment. SDL reads
        // the variable when its video part starts, so it is set before the first call that may use
        // SDL.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        direct3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(direct3d, nullptr);
    }
    void TearDown() override { direct3d->Release(); }

    IDirect3D8* direct3d = nullptr;
};

TEST_F(Direct3D8, OtherVersionsGetNothing)
{
    // Direct3D 8's own D3D_SDK_VERSION is 220, so 219 is the nearest wrong number.
    EXPECT_EQ(Direct3DCreate8(219), nullptr);
}

TEST_F(Direct3D8, DefaultAdapterIsSdlDesktopWithTheGamesCaps)
{
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, static_cast<UINT>(desktop.w));
    EXPECT_EQ(mode.Height, static_cast<UINT>(desktop.h));
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    // A count above zero is asserted first, because index 0 is a valid mode only if the list is
    // not empty.
    ASSERT_GT(direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT), 0u);
    ASSERT_EQ(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, 0, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);

    D3DCAPS8 caps{};
    ASSERT_EQ(direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.CursorCaps & D3DCURSORCAPS_COLOR);
    // The bit is a restriction: set, it would limit textures to sizes that are powers of two.
    EXPECT_FALSE(caps.TextureCaps & D3DPTEXTURECAPS_POW2) << "any texture size";
    // The high word marks the shader kind and the low word holds major and minor version:
    // 0xFFFE0101 is vertex shader 1.1, and 0xFFFF0104 below is pixel shader 1.4.
    EXPECT_EQ(caps.VertexShaderVersion, 0xFFFE0101u);
    EXPECT_EQ(caps.PixelShaderVersion, 0xFFFF0104u);
}

TEST_F(Direct3D8, FormatChecks)
{
    // Usage 0 asks for a plain texture. The refused rows matter as much as the accepted ones,
    // since a caller that probes formats in turn moves on only when it is told no.
    const struct {
        DWORD usage;
        D3DRESOURCETYPE type;
        D3DFORMAT format;
        HRESULT expected;
    } cases[] = {
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X8, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D15S1, D3DERR_NOTAVAILABLE},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3DERR_NOTAVAILABLE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, c.type,
                                              c.format),
                  c.expected)
            << c.format;
    // The formats are those of the adapter, the render target and the depth buffer, in that order;
    // only the last differs between the two calls.
    EXPECT_EQ(direct3d->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                               D3DFMT_D24S8),
              D3D_OK);
    EXPECT_EQ(direct3d->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                               D3DFMT_D32),
              D3DERR_NOTAVAILABLE);
    // TRUE asks about presenting in a window. There the desktop's X8R8G8B8 is accepted and 16-bit
    // R5G6B5 is not.
    EXPECT_EQ(direct3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE),
              D3D_OK);
    EXPECT_EQ(direct3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE),
              D3DERR_NOTAVAILABLE);
    // An adapter number that does not exist is a wrong call, which has another error code than a
    // format that is merely unsupported.
    EXPECT_EQ(direct3d->CheckDeviceType(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE),
              D3DERR_INVALIDCALL);
}

TEST_F(Direct3D8, ReplacedAdapterIsReported)
{
    // Starting from the default description leaves the fields not set here at their usual values.
    AdapterDescription adapter = port::d3d8::DefaultAdapterDescription();
    adapter.desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    // The first two modes differ only in refresh rate, so index 1 can be told from index 0 by its
    // 75 Hz. The third brings in a second format for the full-screen check below.
    adapter.modes = {{1280, 768, 60, D3DFMT_X8R8G8B8},
                     {1280, 768, 75, D3DFMT_X8R8G8B8},
                     {1024, 768, 60, D3DFMT_R5G6B5}};
    adapter.depthFormats = {D3DFMT_D16};
    // The interface was made in SetUp, before this call, yet the checks below expect the new
    // description from it. Answers kept from the time of creation would fail here.
    port::d3d8::SetAdapterDescription(adapter);

    ASSERT_EQ(direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT), 3u);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, 1, &mode), D3D_OK);
    EXPECT_EQ(mode.RefreshRate, 75u);
    // Three modes have the indices 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, 3, &mode), D3DERR_INVALIDCALL);
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1024u);
    // Full screen presents on the formats of listed modes.
    EXPECT_EQ(direct3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE),
              D3D_OK);
    EXPECT_EQ(direct3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, FALSE),
              D3DERR_NOTAVAILABLE);
    // FormatChecks has this same query succeed on the default adapter; here the depth list holds
    // D16 alone.
    EXPECT_EQ(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                          D3DRTYPE_SURFACE, D3DFMT_D24S8),
              D3DERR_NOTAVAILABLE);

    // Without a hardware device the interface still answers, but it has no HAL capabilities to
    // report.
    adapter.hardwareDevice = false;
    port::d3d8::SetAdapterDescription(adapter);
    D3DCAPS8 caps{};
    EXPECT_EQ(direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3DERR_NOTAVAILABLE);

    // An unavailable adapter stops new interfaces from being made; the one from SetUp is still
    // there for TearDown to release.
    adapter.available = false;
    port::d3d8::SetAdapterDescription(adapter);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
}

class CreateDevice : public DeviceTest {
protected:
    void SetUp() override { OpenDevice(16, 16); }

    // The request is taken by value, so whatever CreateDevice writes into it is lost to the
    // caller. A test that checks the values filled in has to call CreateDevice itself.
    HRESULT Create(D3DPRESENT_PARAMETERS request, DWORD behaviour, IDirect3DDevice8** made)
    {
        return direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &window, behaviour, &request, made);
    }
};

TEST_F(CreateDevice, RefusesWhatItCannotPresent)
{
    device->Release(); // one device per window at a time
    device = nullptr;
    const DWORD hardware = D3DCREATE_MULTITHREADED | D3DCREATE_HARDWARE_VERTEXPROCESSING;
    IDirect3DDevice8* made = nullptr;

    D3DPRESENT_PARAMETERS request = parameters;
    // The request is the fixture's own, unchanged, so the missing processing flag is the one thing
    // wrong with it.
    EXPECT_EQ(Create(request, D3DCREATE_MULTITHREADED, &made), D3DERR_INVALIDCALL); // no vertex processing
    request.Windowed = FALSE;
    request.BackBufferWidth = 1234; // not a listed mode
    EXPECT_EQ(Create(request, hardware, &made), D3DERR_INVALIDCALL);
    // Starting again from the fixture's parameters undoes the full-screen request, so the depth
    // format alone causes the next refusal.
    request = parameters;
    request.EnableAutoDepthStencil = TRUE;
    request.AutoDepthStencilFormat = D3DFMT_D32;
    EXPECT_EQ(Create(request, hardware, &made), D3DERR_INVALIDCALL);

    WindowRecord noWindow;
    request = parameters;
    // Create still passes the fixture's window as the focus window; the record named here is the
    // one that would be presented to.
    request.hDeviceWindow = &noWindow;
    EXPECT_EQ(Create(request, hardware, &made), D3DERR_INVALIDCALL);
    EXPECT_EQ(made, nullptr);
}

TEST_F(CreateDevice, ZeroSizeInAWindowTakesTheWindowsSize)
{
    device->Release();
    device = nullptr;
    D3DPRESENT_PARAMETERS request = parameters;
    // Zero sizes and an unknown format leave the choice to CreateDevice, which writes what it
    // chose back into the request. The window is 16 by 16 from SetUp, so 16 is expected for both
    // sides.
    request.BackBufferWidth = 0;
    request.BackBufferHeight = 0;
    request.BackBufferFormat = D3DFMT_UNKNOWN;
    request.EnableAutoDepthStencil = TRUE;
    request.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &window,
                                     D3DCREATE_MULTITHREADED | D3DCREATE_SOFTWARE_VERTEXPROCESSING, &request, &device),
              D3D_OK);
    EXPECT_EQ(request.BackBufferWidth, 16u);
    EXPECT_EQ(request.BackBufferHeight, 16u);
    EXPECT_EQ(request.BackBufferFormat, D3DFMT_X8R8G8B8);
    D3DCAPS8 caps{};
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(1, 4));
    // The crash text names the renderer the device drives.
    DISPLAY_DEVICEA display{};
    // glGetString needs a current GL context, so the names are compared while the device is alive.
    ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &display, 0));
    EXPECT_STREQ(display.DeviceString, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

TEST_F(CreateDevice, FullScreenOnAListedModeTakesTheDesktop)
{
    device->Release();
    device = nullptr;
    AdapterDescription adapter = port::d3d8::DefaultAdapterDescription();
    // Full screen takes listed modes only, so 32 by 24 is added to the default list before the
    // request names it.
    adapter.modes.push_back({32, 24, 60, D3DFMT_X8R8G8B8});
    port::d3d8::SetAdapterDescription(adapter);
    D3DPRESENT_PARAMETERS request = parameters;
    request.Windowed = FALSE;
    request.BackBufferWidth = 32;
    request.BackBufferHeight = 24;
    ASSERT_EQ(Create(request, D3DCREATE_HARDWARE_VERTEXPROCESSING, &device), D3D_OK);
    EXPECT_TRUE(SDL_GetWindowFlags(window.sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The window covers the desktop while the back buffer keeps the requested 32 by 24, so the
    // size is read from the render target and not from the window.
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(&target), D3D_OK);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_EQ(desc.Height, 24u);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    // GetRenderTarget added a reference, which has to be given back here.
    target->Release();
}

} // namespace
