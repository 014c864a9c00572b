/*
 * Checks the upsell scene, a single picture that waits for a left press or Escape and then asks
 * the process to quit. The fixture supplies the picture and an ambient sound, and the tests feed
 * input frame by frame. They watch two things: the process's quit flag, which they clear
 * themselves, and the scene's state, which stays at quitting once the request is made.
 */
#include "Game/scenes/sceneupsell.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/ambientsound.h"
#include "Game/core/startupconfig.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/xmldocument.h"
#include "scenefixture.h"

#include <gtest/gtest.h>

namespace {

// The process's quit request, which the frame loop reads.
struct QuitRequest : GameProcess {
    // Deriving from GameProcess gives access to its static flag. It is returned by reference so
    // that tests can clear it as well as read it, and being static it keeps its value from one
    // case or test to the next.
    static bool& Flag() { return quitRequested; }
};

class SceneUpsellTest : public SceneFixture {
protected:
    SceneUpsell scene;

    SceneUpsellTest()
    {
        AddTexture("background", 1280, 768);
        GetSettingsXml().Parse(u"<Settings><sound><Upsell><ambient loop=\"true\"><sound name=\"amb.upsell\"/>"
                               u"</ambient></Upsell></sound></Settings>");
    }

    // Nothing held, the pointer in the middle.
    void Release()
    {
        keyboard.Clear();
        Point(640, 384);
    }

    // Up in the previous frame and down in this one, which reads as a fresh press and not as a
    // button being held.
    void PressRight()
    {
        Point(640, 384);
        mouse.previousButtons[MouseDevice::buttonRight] = 0;
        mouse.buttons[MouseDevice::buttonRight] = 1;
    }
};

TEST_F(SceneUpsellTest, OnlyALeftPressOrEscapeEndsTheProgram)
{
    const struct Case {
        const char* what;
        int key;     // 0: none
        int button;  // -1: none
        bool quits;
    } cases[] = {
        {"Escape", VK_ESCAPE, -1, true},
        {"left press", 0, MouseDevice::buttonLeft, true},
        {"Enter", 13, -1, false},
        {"space", 32, -1, false},
        {"right press", 0, MouseDevice::buttonRight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that quits leaves the flag set, so it is cleared before the next one.
        QuitRequest::Flag() = false;
        Release();
        // The cases share one scene object, so entering also has to bring it back from quitting to
        // waiting.
        scene.SceneEnter();
        RunFrame(scene);
        Release();
        if (c.key != 0)
            Press(c.key);
        if (c.button == MouseDevice::buttonLeft)
            Point(640, 384, true);
        else if (c.button == MouseDevice::buttonRight)
            PressRight();
        RunFrame(scene);
        EXPECT_EQ(QuitRequest::Flag(), c.quits);
        EXPECT_EQ(scene.state, c.quits ? SceneUpsell::stateQuitting : SceneUpsell::stateWaiting);
    }
}

TEST_F(SceneUpsellTest, TheQuitIsRequestedOnceAndLaterInputIsIgnored)
{
    Release();
    scene.SceneEnter();
    Frame(scene, 640, 384, true);
    ASSERT_TRUE(QuitRequest::Flag());
    // Cleared by hand after the first request, so that another one from the later press or Escape
    // would show.
    QuitRequest::Flag() = false;
    Frame(scene, 640, 384);
    Frame(scene, 640, 384, true);
    Press(VK_ESCAPE);
    RunFrame(scene);
    EXPECT_FALSE(QuitRequest::Flag());
    EXPECT_EQ(scene.state, SceneUpsell::stateQuitting);
}

TEST_F(SceneUpsellTest, AButtonHeldOnEntryQuitsOnlyWhenPressedAgain)
{
    Point(640, 384, true);
    mouse.previousButtons[MouseDevice::buttonLeft] = 1; // held since before the scene
    scene.SceneEnter();
    EXPECT_FALSE(QuitRequest::Flag());
    for (int i = 0; i < 30; ++i) {
        // Moves the current buttons into the previous ones with the button still down, so each of
        // the thirty frames sees it held and none sees a new press.
        mouse.NextFrame();
        RunFrame(scene);
    }
    EXPECT_FALSE(QuitRequest::Flag()) << "still held";
    Frame(scene, 640, 384);
    EXPECT_FALSE(QuitRequest::Flag()) << "let go";
    Frame(scene, 640, 384, true);
    EXPECT_TRUE(QuitRequest::Flag());
}

TEST_F(SceneUpsellTest, ShowsItsPictureWithItsOwnSoundAndTheDefaultCursor)
{
    Release(); // no cursor asked for yet
    scene.SceneEnter();
    EXPECT_EQ(scene.picture.image.texture, host.loader.Find("background"));
    EXPECT_EQ(scene.picture.blend[0], 5);
    EXPECT_TRUE(scene.picture.IsVisible());
    const AmbientSound& ambience = *AmbientSound::Instance();
    ASSERT_EQ(ambience.sounds.count, 1);
    EXPECT_EQ(Text(ambience.sounds[0].name), u"amb.upsell");
    EXPECT_TRUE(mouse.cursorSet) << "the default cursor";
    EXPECT_EQ(mouse.cursorType, 0);
}

TEST_F(SceneUpsellTest, WithoutItsPictureTheScreenStaysBlack)
{
    // Taken from the loader before the scene enters, so the scene finds no picture; it has to go
    // on running, with the picture hidden and no quit requested.
    host.loader.Release(host.loader.Find("background"));
    Release();
    scene.SceneEnter();
    RunFrame(scene);
    EXPECT_FALSE(scene.picture.IsVisible());
    EXPECT_FALSE(QuitRequest::Flag());
}

// The picture over the whole screen, drawn opaque, the same through a key other than
// Escape, a right click and the left click that ends the program.
TEST_F(SceneUpsellTest, DrawsItsCourse)
{
    DrawCourse draws = Course("Game/scenes/records/sceneupsell.draws", "SceneUpsell");
    course = &draws;
    Release();
    scene.SceneEnter();
    draws.Note("entered");
    RunFrames(scene, 6);
    draws.Note("Enter");
    Press(13);
    RunFrame(scene);
    Release();
    RunFrames(scene, 5);
    draws.Note("a right click");
    PressRight();
    RunFrame(scene);
    Release();
    RunFrames(scene, 5);
    draws.Note("a left click: the program ends");
    Point(640, 384, true);
    RunFrame(scene);
    EXPECT_TRUE(QuitRequest::Flag());
    Release();
    // The request doesn't stop the drawing by itself: the scene is still run for six more frames,
    // and these belong to the record too.
    RunFrames(scene, 6);
    course = nullptr;
    draws.Check();
}

} // namespace
