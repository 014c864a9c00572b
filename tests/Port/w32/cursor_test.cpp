/*
 * Checks cursor loading, the cursor shown and mouse capture, using a window fixture. A null module
 * loads system cursors by id, while the executable's module loads PNG pictures named by id from
 * media/cursors under the current folder. Loading the same cursor again gives the same handle, so
 * the tests compare handles to tell which cursor is shown.
 */
#include "windowfixture.h"

#include "Port/w32/lasterror.h"
#include "Port/w32/module.h"
#include "Port/w32/pointer.h"
#include "support/tempfolder.h"

#include <stb/stb_image_write.h>

#include <unistd.h>

namespace {

using Cursor = WindowTest;

// The test runs inside a folder with its own media tree.
class OwnCursors : public WindowTest {
protected:
    // The current folder is saved before it changes, so that TearDown can go back to it. From then
    // on the relative media path lies inside the temporary folder.
    void SetUp() override
    {
        WindowTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        std::filesystem::create_directories("media/cursors");
    }
    void TearDown() override
    {
        // Members are destroyed after TearDown, so the process has left the temporary folder
        // before that object goes.
        std::filesystem::current_path(previous);
        WindowTest::TearDown();
    }

    static void WritePicture(int id, int side)
    {
        // Opaque white at four bytes a pixel: a side of 32 takes 4096 bytes, in rows of 128.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(side * side * 4), 0xFF);
        const std::string path = "media/cursors/" + std::to_string(id) + ".png";
        ASSERT_TRUE(stbi_write_png(path.c_str(), side, side, 4, pixels.data(), side * 4));
    }

    TempFolder folder;
    std::filesystem::path previous;
};

TEST_F(Cursor, SystemCursorsAreSharedHandles)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    for (const char* id : {IDC_APPSTARTING, IDC_CROSS, IDC_HAND, IDC_HELP, IDC_IBEAM, IDC_ICON, IDC_NO, IDC_SIZE,
                           IDC_SIZEALL, IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_WAIT}) {
        HCURSOR cursor = LoadCursorA(nullptr, id);
        EXPECT_NE(cursor, nullptr);
        EXPECT_NE(cursor, arrow);
    }
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32000)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadCursorA(nullptr, "arrow"), nullptr);
}

TEST_F(Cursor, SetCursorReturnsTheOneShownBefore)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(hand), arrow);
    EXPECT_EQ(GetCursor(), hand);
    EXPECT_EQ(SetCursor(nullptr), hand);
    EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(Cursor, DefaultProcedureShowsTheClassCursorInTheClientArea)
{
    MakeWindow();
    SetCursor(nullptr);
    // The low word of lParam is the hit-test code. Anything but HTCLIENT here leaves the cursor
    // alone and returns false; HTCLIENT shows the window class's cursor, the arrow, and returns
    // true.
    EXPECT_FALSE(DefWindowProcA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(2, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_TRUE(DefWindowProcA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(OwnCursors, LoadFromTheMediaFolder)
{
    WritePicture(104, 32);
    WritePicture(106, 16);
    {
        std::ofstream broken("media/cursors/107.png", std::ios::binary);
        broken << "not a picture";
    }
    HMODULE executable = GetModuleHandleA(nullptr);
    HCURSOR hover = LoadCursorA(executable, MAKEINTRESOURCEA(104));
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(LoadCursorA(executable, MAKEINTRESOURCEA(104)), hover);
    EXPECT_NE(hover, LoadCursorA(nullptr, IDC_ARROW));
    // Three ways to fail with one error: 105 has no file, 106 is 16 pixels wide instead of 32, and
    // 107 is no PNG.
    for (int id : {105, 106, 107}) {
        // Cleared so that the error checked below cannot be left over from the round before.
        SetLastError(0);
        EXPECT_EQ(LoadCursorA(executable, MAKEINTRESOURCEA(static_cast<WORD>(id))), nullptr) << id;
        EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND) << id;
    }
}

TEST_F(Cursor, CaptureFollowsTheCallsAndTheWindow)
{
    MakeWindow();
    EXPECT_EQ(SetCapture(window), nullptr);
    EXPECT_EQ(GetCapture(), window);
    EXPECT_EQ(SetCapture(window), window);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // Captured again, so that the destruction of the window is what ends the capture.
    SetCapture(window);
    DestroyWindow(window);
    window = nullptr;
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
