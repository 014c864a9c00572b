/*
 * Saves screenshots of a known frame and compares the bitmap files with the back buffer pixel by
 * pixel. The fixture draws the frame and keeps a copy of the back buffer; the tests then save a
 * part of it, the whole of it, or try to save with no usable device.
 */
#include "Engine/Win32/devicefixture.h"
#include "Engine/Win32/gameprocess.h"

#include "Strevan/Common/rect.h"
#include "support/bitmapfile.h"
#include "support/fakecanvas.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class SaveScreenshot : public DeviceTest {
protected:
    // A grey frame with blocks across the edges of the area {10, 20, 100, 50} and one
    // pixel inside it.
    void DrawKnownFrame()
    {
        OpenDevice(160, 96);
        IDirect3DDevice8* device = canvas->GetDevice();
        ASSERT_TRUE(canvas->BeginScene());
        canvas->Clear(90, 90, 90);
        // These rectangles are left, top, right, bottom, while the saved area is x, y, width,
        // height and so spans columns 10 to 109 and rows 20 to 69. The last block fills exactly
        // its bottom row, which an area one row off would miss.
        const std::pair<D3DRECT, D3DCOLOR> blocks[] = {
            {{0, 0, 15, 25}, 0xFFC00000}, {{100, 60, 120, 80}, 0xFF00C000}, {{50, 30, 51, 31}, 0xFF0000C0},
            {{10, 69, 110, 70}, 0xFFC0C000}};
        for (const auto& [rectangle, colour] : blocks)
            ASSERT_EQ(device->Clear(1, &rectangle, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
        canvas->EndScene();
        frame = ReadBackBuffer();
    }

    std::string Path(const char* name) const { return (folder / name).string(); }

    TempFolder folder;
    std::vector<DWORD> frame; // 160 x 96, rows top-down
};

TEST_F(SaveScreenshot, AnAreaIsCutFromTheBackBuffer)
{
    DrawKnownFrame();
    const Rect area{10, 20, 100, 50};
    GameProcess::SaveScreenshot(Path("ScreenShot000.bmp").c_str(), &area);
    const Bitmap shot = Bitmap::Read(folder / "ScreenShot000.bmp");
    ASSERT_EQ(shot.width, 100);
    ASSERT_EQ(shot.height, 50);
    for (std::int32_t y = 0; y < 50; ++y)
        for (std::int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(shot.pixels[y * 100 + x], frame[(y + 20) * 160 + x + 10] & 0xFFFFFF) << x << ", " << y;
    // In the cut image the pixel moves to (50 - 10, 30 - 20) = (40, 10).
    EXPECT_EQ(shot.pixels[10 * 100 + 40], 0x0000C0u) << "the pixel at (50, 30)";
}

TEST_F(SaveScreenshot, NoAreaSavesTheWholeBackBuffer)
{
    DrawKnownFrame();
    GameProcess::SaveScreenshot(Path("whole.bmp").c_str(), nullptr);
    const Bitmap shot = Bitmap::Read(folder / "whole.bmp");
    ASSERT_EQ(shot.width, 160);
    ASSERT_EQ(shot.height, 96);
    for (std::size_t i = 0; i < frame.size(); ++i)
        ASSERT_EQ(shot.pixels[i], frame[i] & 0xFFFFFF) << i;
}

TEST_F(SaveScreenshot, NothingWithoutADeviceOrTheDirect3DCanvas)
{
    // The canvas exists here, but no device has been opened on it.
    MakeCanvas();
    GameProcess::SaveScreenshot(Path("none.bmp").c_str(), nullptr);
    canvas.reset();
    {
        FakeCanvas other;
        GameProcess::SaveScreenshot(Path("other.bmp").c_str(), nullptr);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

} // namespace
