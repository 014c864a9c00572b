/*
 * Exercises the canvas that drives a Direct3D 8 device: choosing a display mode and depth format,
 * opening and closing scenes, recovering a lost device, clearing, and setting the cursor. An
 * adapter description, installed with SetAdapterDescription before the canvas is asked, decides
 * which modes and formats exist. Requests travel as DisplaySettings, which the canvas both reads
 * and writes its choices back into. Once a device is open, its behaviour is judged by recorded
 * calls, printed text and the state left behind.
 */
#include "support/canvas/canvasfixture.h"

#include "Strevan/Graphics/DirectX/PixelFormatDX.h"
#include "Strevan/Resources/surface.h"
#include "support/testclock.h"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Only the desktop mode differs from the default adapter. The description has no effect until it
// is passed to SetAdapterDescription.
port::d3d8::AdapterDescription AdapterWithScreen(UINT width, UINT height)
{
    port::d3d8::AdapterDescription adapter = port::d3d8::DefaultAdapterDescription();
    adapter.desktop = {width, height, 60, D3DFMT_X8R8G8B8};
    return adapter;
}

// Fields other than the size keep their DisplaySettings defaults, so tests of full-screen modes
// clear windowed themselves.
DisplaySettings WindowedRequest(std::uint32_t width, std::uint32_t height)
{
    DisplaySettings request;
    request.width = width;
    request.height = height;
    return request;
}

TEST_F(CanvasTest, ChooseDisplayModeFitsTheWindowToTheScreen)
{
    struct Case {
        UINT screenWidth, screenHeight;
        std::uint32_t width, height;
    };
    // The request is 1280 x 768 in each case. On the square 1024 x 1024 screen the result takes
    // the screen's 1:1 shape at the requested width, giving 1280 x 1280, which is larger than the
    // screen itself.
    const Case cases[] = {
        {1024, 768, 1024, 768},  // too wide: the width meets the screen's
        {1280, 1024, 1280, 768}, // fits
        {1024, 1024, 1280, 1280}, // narrower than 4:3: the width stays, the height scales
    };
    for (const Case& c : cases) {
        port::d3d8::SetAdapterDescription(AdapterWithScreen(c.screenWidth, c.screenHeight));
        DisplaySettings request = WindowedRequest(1280, 768);
        ASSERT_TRUE(canvas->ChooseDisplayMode(request)) << c.screenWidth;
        EXPECT_EQ(request.width, c.width) << c.screenWidth;
        EXPECT_EQ(request.height, c.height) << c.screenWidth;
        EXPECT_TRUE(request.windowed);
        EXPECT_EQ(request.displayFormat, PixelFormatFromD3D(D3DFMT_X8R8G8B8));
    }
}

TEST_F(CanvasTest, ChooseDisplayModeRefusedClearsWindowed)
{
    port::d3d8::AdapterDescription adapter = AdapterWithScreen(1280, 1024);
    // With no depth formats on offer, the 16 depth bits asked for below cannot be met, although
    // the size alone would be fine.
    adapter.depthFormats.clear();
    port::d3d8::SetAdapterDescription(adapter);
    DisplaySettings request = WindowedRequest(1280, 768);
    request.depthBits = 16;
    EXPECT_FALSE(canvas->ChooseDisplayMode(request));
    // The request is modified even on failure, so a caller cannot reuse it as a windowed request
    // without setting the flag again.
    EXPECT_FALSE(request.windowed);
}

TEST_F(CanvasTest, FindDisplayModeTakesTheFirstModeOfTheBestFormat)
{
    port::d3d8::AdapterDescription adapter = AdapterWithScreen(1280, 1024);
    // Mode 0 has the right size in the 16-bit format, mode 1 the better format in the wrong size,
    // and mode 2 is the first to have both. The search must therefore pass over a usable mode 0 to
    // reach mode 2.
    adapter.modes = {{800, 600, 60, D3DFMT_R5G6B5},
                     {640, 480, 60, D3DFMT_X8R8G8B8},
                     {800, 600, 60, D3DFMT_X8R8G8B8},
                     {800, 600, 75, D3DFMT_X8R8G8B8}};
    port::d3d8::SetAdapterDescription(adapter);
    DisplaySettings request = WindowedRequest(800, 600);
    request.windowed = false;
    port::d3d8::StartRecording();
    ASSERT_TRUE(canvas->FindDisplayMode(request));
    EXPECT_EQ(request.displayFormat.formatId, 3);
    // The walk stops at the first match: the 75 Hz mode is never looked at.
    std::vector<std::string> enumerated;
    for (const std::string& call : TakeCalls())
        if (call.starts_with("EnumAdapterModes"))
            enumerated.push_back(call);
    EXPECT_THAT(enumerated, ElementsAre("EnumAdapterModes(0, 0)", "EnumAdapterModes(0, 1)", "EnumAdapterModes(0, 2)"));

    // With only the 16-bit mode left, the same request now settles for R5G6B5, whose format id is
    // 5, rather than failing.
    adapter.modes = {{800, 600, 60, D3DFMT_R5G6B5}};
    port::d3d8::SetAdapterDescription(adapter);
    ASSERT_TRUE(canvas->FindDisplayMode(request));
    EXPECT_EQ(request.displayFormat.formatId, 5);

    // A size missing from the mode list is refused; full-screen sizes are not adjusted to a near
    // match.
    DisplaySettings unlisted = WindowedRequest(1024, 768);
    unlisted.windowed = false;
    EXPECT_FALSE(canvas->FindDisplayMode(unlisted));
}

TEST_F(CanvasTest, PresentParametersChooseTheDepthFormat)
{
    // Enabling the depth buffer follows the bits requested, not the format found. The 32-bit case
    // thus expects D3DFMT_UNKNOWN together with EnableAutoDepthStencil set, whereas 0 bits turn it
    // off.
    struct Case {
        std::uint32_t depthBits, stencilBits;
        D3DFORMAT expected;
    };
    const Case cases[] = {
        {0, 0, D3DFMT_UNKNOWN},
        {16, 0, D3DFMT_D16},
        {24, 0, D3DFMT_D24X8},
        {24, 8, D3DFMT_D24S8}, // not D24X8: stencil bits are asked for
        {32, 0, D3DFMT_UNKNOWN}, // the adapter has no D32
    };
    port::d3d8::SetAdapterDescription(AdapterWithScreen(1280, 1024));
    for (const Case& c : cases) {
        DisplaySettings request = WindowedRequest(640, 480);
        request.depthBits = c.depthBits;
        request.stencilBits = c.stencilBits;
        canvas->ChooseDisplayMode(request); // the desktop format, as the window asks first
        canvas->SetPresentParams(request);
        EXPECT_EQ(canvas->presentParams.AutoDepthStencilFormat, c.expected) << c.depthBits << "/" << c.stencilBits;
        EXPECT_EQ(canvas->presentParams.EnableAutoDepthStencil, c.depthBits != 0 ? TRUE : FALSE);
        EXPECT_EQ(request.depthBufferInUse, c.depthBits != 0);
        if (c.depthBits == 0)
            EXPECT_EQ(request.depthFormat, PixelFormat()); // zeroed: shifts 32
        else
            EXPECT_EQ(request.depthFormat, PixelFormatFromD3D(c.expected));
    }
}

TEST_F(CanvasTest, DepthFormatTriesD15S1ForOneStencilBit)
{
    port::d3d8::AdapterDescription adapter = AdapterWithScreen(1280, 1024);
    // D15S1 is the only format offered, so success proves that 15 depth bits and 1 stencil bit
    // lead to it and not to a larger substitute.
    adapter.depthFormats = {D3DFMT_D15S1};
    port::d3d8::SetAdapterDescription(adapter);
    DisplaySettings request = WindowedRequest(640, 480);
    request.depthBits = 15;
    request.stencilBits = 1;
    ASSERT_TRUE(canvas->ChooseDisplayMode(request));
    canvas->SetPresentParams(request);
    EXPECT_EQ(request.depthFormat.formatId, pixelFormatIdD15S1);
    // Converting back checks that the format id alone of the kept PixelFormat is enough to recover
    // the Direct3D format.
    EXPECT_EQ(D3DFormatFromPixelFormat(request.depthFormat), D3DFMT_D15S1);
}

TEST_F(CanvasTest, AMissingDirect3DOrHardwareDeviceThrows)
{
    struct Case {
        bool available, hardwareDevice;
        int line;
    };
    for (const Case c : {Case{false, true, 65}, Case{true, false, 71}}) {
        port::d3d8::AdapterDescription adapter = port::d3d8::DefaultAdapterDescription();
        adapter.available = c.available;
        adapter.hardwareDevice = c.hardwareDevice;
        port::d3d8::SetAdapterDescription(adapter);
        // Each case gets its own canvas, so that Init meets the adapter description just installed
        // with nothing left from an earlier attempt.
        CanvasDX fresh;
        try {
            fresh.Init(&window);
            ADD_FAILURE() << "no throw for line " << c.line;
        } catch (const Exception& error) {
            EXPECT_EQ(error.line, c.line);
            EXPECT_STREQ(error.sourceFile, "Source/Strevan/Graphics/DirectX/CanvasDX");
        }
    }
}

TEST_F(CanvasTest, EndSceneAfterAFailedBeginSceneDoesNothing)
{
    OpenDevice();
    ASSERT_TRUE(canvas->BeginScene());
    port::d3d8::StartRecording();
    EXPECT_FALSE(canvas->BeginScene()); // a scene is open already
    // The canvas goes by its latest BeginScene, which failed, so this makes no device call even
    // though the first scene is still open. The device is therefore told directly to end that
    // scene at the close of the test.
    canvas->EndScene();
    EXPECT_THAT(TakeCallNames(), ElementsAre("BeginScene"));
    canvas->GetDevice()->EndScene();
}

TEST_F(CanvasTest, ALostDeviceSleepsAndIsRetriedNextFrame)
{
    OpenDevice();
    ScopedTestClock clock;
    // The count of 2 keeps the device from being ready for a reset at the next check; the tests
    // that pass 0 can reset it at once.
    port::d3d8::LoseDevice(canvas->GetDevice(), 2);
    port::d3d8::StartRecording();
    // Present still returns true for a lost device. It checks the device state, sleeps 100
    // milliseconds and leaves recovery to a later frame, so no Reset is recorded.
    EXPECT_TRUE(canvas->Present());
    EXPECT_THAT(TakeCallNames(), ElementsAre("Present", "TestCooperativeLevel"));
    EXPECT_EQ(port::TestClock::SleptMilliseconds(), 100);
}

TEST_F(CanvasTest, ADeviceThatCanBeResetIsInvalidatedResetAndRestored)
{
    OpenDevice();
    // These buffers give the reset something to release and remake: Reset would be refused while
    // they are alive.
    shaders->CreateVertexBuffers(1, D3DLOCK_DISCARD, 0x142, 64, 2);
    shaders->CreateIndexBuffer(96);
    port::d3d8::LoseDevice(canvas->GetDevice(), 0);
    testing::internal::CaptureStdout();
    canvas->RestoreDevice();
    // The line naming Reset is printed before the resources are invalidated, so it announces the
    // attempt. The actual call has to come after Invalidate and before Restore.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CanvasDX::RestoreDevice()\n"
              "CanvasDX::RestoreDevice() ... m_pd3dDevice->Reset()\n"
              "CanvasDX::Invalidate()\n"
              "CanvasDX::Restore()\n"
              "ShaderManager::Restore()\n");
    EXPECT_FALSE(canvas->IsDeviceLost());
    EXPECT_EQ(port::d3d8::CountLiveDefaultPoolObjects(canvas->GetDevice()), 3);
}

TEST_F(CanvasTest, ARefusedResetIsPrintedAndRetried)
{
    OpenDevice();
    IDirect3DVertexBuffer8* unregistered = nullptr;
    // Made directly on the device, this buffer is unknown to the canvas, whose Invalidate cannot
    // release it. It therefore blocks the reset.
    ASSERT_EQ(canvas->GetDevice()->CreateVertexBuffer(64, 0, 0x142, D3DPOOL_DEFAULT, &unregistered), D3D_OK);
    port::d3d8::LoseDevice(canvas->GetDevice(), 0);
    testing::internal::CaptureStdout();
    canvas->RestoreDevice();
    const std::string printed = testing::internal::GetCapturedStdout();
    // The output ends with the error, so no Restore follows a refused reset, and the device still
    // counts as lost.
    EXPECT_THAT(printed, ::testing::EndsWith("CanvasDX::Invalidate()\nD3DERR_INVALIDCALL\n"));
    EXPECT_TRUE(canvas->IsDeviceLost());

    // Once the blocking buffer is gone, a plain second call recovers the device; a failed attempt
    // leaves nothing that prevents a retry.
    unregistered->Release();
    canvas->RestoreDevice();
    EXPECT_FALSE(canvas->IsDeviceLost());
}

TEST_F(CanvasTest, ResetDeviceNeedsADevice)
{
    EXPECT_FALSE(canvas->ResetDevice());
    OpenDevice();
    EXPECT_TRUE(canvas->ResetDevice());
}

TEST_F(CanvasTest, ClearFillsTheBackBuffer)
{
    OpenDevice(4, 4);
    canvas->Clear(10, 20, 30);
    // The arguments 10, 20 and 30 are 0x0A, 0x14 and 0x1E, packed as red, green and blue.
    EXPECT_TRUE(ColoursNear(0x0A141E, ReadBackBuffer()[5], 0));
}

// Pixel i of a 32-bit surface holds i in its colour bits.
void NumberPixels(Surface& surface)
{
    // Rows are placed by pitch, which is in bytes and may exceed width * 4, while the numbering
    // uses width so that it has no gaps between rows. The surface must have four bytes a pixel.
    std::uint8_t* pixels = surface.Lock();
    for (std::int32_t row = 0; row < surface.height; ++row)
        for (std::int32_t column = 0; column < surface.width; ++column) {
            const std::uint32_t value = 0xFF000000u | static_cast<std::uint32_t>(row * surface.width + column);
            std::memcpy(pixels + row * surface.pitch + column * 4, &value, 4);
        }
    surface.Unlock();
}

TEST_F(CanvasTest, CursorImageIsTheTopLeftOfTheSurface)
{
    OpenDevice();
    // The surface is larger than the 32 x 32 cursor in both directions, so cropping can be told
    // from scaling.
    Surface large(40, 40, PixelFormat::A8R8G8B8(), "cursor");
    NumberPixels(large);
    port::d3d8::StartRecording();
    canvas->SetCursorImage(&large, 3, 4);
    // SDL's offscreen driver has no cursors, so whether the device takes the image
    // depends on the display; the image is handed over either way.
    EXPECT_THAT(TakeCalls(), ElementsAre("CreateImageSurface(32, 32, 21)", "SetCursorProperties(3, 4) @object"));
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(canvas->cursorSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Row 31 of the cursor must start with source pixel 31 * 40 = 1240 and end with 1271. A copy
    // that stepped by the cursor's width would start at 992 instead.
    const auto* row31 = reinterpret_cast<const std::uint32_t*>(static_cast<BYTE*>(locked.pBits) + 31 * locked.Pitch);
    EXPECT_EQ(row31[0], 0xFF000000u | (31 * 40));
    EXPECT_EQ(row31[31], 0xFF000000u | (31 * 40 + 31));
    canvas->cursorSurface->UnlockRect();

    // An active image set again only shows the cursor (the pointer is over the window).
    canvas->cursorActive = true;
    // The flag is set by hand above because the display decides whether the device took the image.
    // With it set, neither a new surface nor new cursor properties are expected.
    canvas->SetCursorImage(&large, 3, 4);
    EXPECT_THAT(TakeCalls(), ElementsAre("ShowCursor(1)"));
}

TEST_F(CanvasTest, NoCursorImageWithoutColourCursors)
{
    OpenDevice();
    // Clearing the canvas's own copy of the caps removes colour cursor support after the device is
    // open. SetCursorImage must then give up before it makes any device call.
    canvas->caps.CursorCaps = 0;
    Surface small(8, 8, PixelFormat::A8R8G8B8(), "cursor");
    port::d3d8::StartRecording();
    canvas->SetCursorImage(&small, 0, 0);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_FALSE(canvas->HasCursorImage());
}

} // namespace
