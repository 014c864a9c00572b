#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/gamesave.h"
#include "Game/director/gamedirector.h"
#include "Game/gameui/menusystem.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/canvas/canvasfixture.h"
#include "support/screensizes.h"
#include "support/tempfolder.h"

#include <filesystem>
#include <memory>

namespace {

// A director on a real device, in a temporary working directory, with a loader, save
// store and menus of the test's own.
class DirectorScreenshotTest : public CanvasTest {
protected:
    TempFolder folder;
    std::filesystem::path previousDirectory = std::filesystem::current_path();
    MouseDevice mouse;
    KeyboardDevice keyboard;
    ResourceLoader loader;
    GameSave store;
    std::unique_ptr<MenuSystem> menus; // its sprites draw through the device's shaders

    void SetUp() override
    {
        CanvasTest::SetUp();
        OpenDevice();
        ScreenSizes::Set(1280, 768, 16, 16);
        menus = std::make_unique<MenuSystem>();
        std::filesystem::current_path(folder.Path());
    }

    void TearDown() override
    {
        std::filesystem::current_path(previousDirectory);
        menus.reset();
        CanvasTest::TearDown();
    }
};

} // namespace

TEST_F(DirectorScreenshotTest, F11WritesTheFirstNumberNotTaken)
{
    folder.Write("ScreenShot000.bmp", "old");
    folder.Write("ScreenShot001.bmp", "old");
    {
        GameDirector director;
        director.SceneEnter();
        EXPECT_EQ(screenshotCounter, 2);

        keyboard.PressKey(GameDirector::screenshotKey);
        director.HandleInput();
        keyboard.NextFrame(); // held down: no second picture
        director.HandleInput();
    }
    EXPECT_EQ(screenshotCounter, 3);
    EXPECT_EQ(TempFolder::Read(folder / "ScreenShot000.bmp"), "old");
    EXPECT_EQ(TempFolder::Read(folder / "ScreenShot002.bmp").substr(0, 2), "BM");
    EXPECT_FALSE(std::filesystem::exists(folder / "ScreenShot003.bmp"));
}

TEST_F(DirectorScreenshotTest, WhereTheWorkingDirectoryTakesNoFileTheDataFolderGetsIt)
{
    TempFolder data;
    data.Write("ScreenShot000.bmp", "old");
    NarrowString& dataFolder = GameSave::Instance()->folder;
    const NarrowString previousDataFolder(dataFolder);
    dataFolder.Format("%s/", data.Path().c_str());
    // A working directory that is gone takes no file, whoever runs the test.
    std::filesystem::create_directory(folder / "gone");
    std::filesystem::current_path(folder / "gone");
    std::filesystem::remove(folder / "gone");
    screenshotCounter = 0;
    {
        GameDirector director;
        director.SceneEnter();
        EXPECT_EQ(screenshotCounter, 1); // the data folder's pictures count too
        keyboard.PressKey(GameDirector::screenshotKey);
        director.HandleInput();
    }
    dataFolder.Assign(previousDataFolder.data);
    EXPECT_EQ(TempFolder::Read(data / "ScreenShot000.bmp"), "old");
    EXPECT_EQ(TempFolder::Read(data / "ScreenShot001.bmp").substr(0, 2), "BM");
}

