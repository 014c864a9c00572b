/*
 * Checks the steps of the main loop one at a time, by calling GameProcess's static functions
 * directly and not through a running loop. Time comes from a test clock, scenes write their calls
 * into a log and a recording shader manager keeps the draws, so each result is compared as a plain
 * value. Some steps depend on order: a scene update uses the timer as it was last read, and the
 * bars are made, committed and then rendered.
 */
#include "Engine/Win32/gameprocess.h"
#include "Engine/Win32/recordingscene.h"
#include "Engine/sprite.h"
#include "Engine/spritevertex.h"
#include "support/recordingshadermanager.h"
#include "Strevan/Win32/scenemanager.h"
#include "support/testclock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GameProcess, FrameCapSleepsTheRestOfTheBudgetInAWindowOnly)
{
    struct Case {
        float elapsed;
        bool windowed;
        bool frameLimit;
        int maxFps;
        DWORD sleep;
    };
    // The budget is 1000 / maxFps milliseconds: 10 at 100 fps, so 3.4 elapsed leaves 6.6. At 120
    // fps it is 8.33, which the last case cuts to 8.
    const Case cases[] = {
        {3.4f, true, true, 100, 6},   // 6.6 ms left, cut to whole milliseconds
        {9.9f, true, true, 100, 1},   // 0.1 ms left is raised to 1
        {10.0f, true, true, 100, 0},  // the budget is spent
        {25.0f, true, true, 100, 0},
        {3.4f, false, true, 100, 0},  // full screen never sleeps
        {3.4f, true, false, 100, 0},  // nor does a window without the cap
        {0.0f, true, true, 120, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameProcess::FrameCapSleep(c.elapsed, c.windowed, c.frameLimit, c.maxFps), c.sleep)
            << c.elapsed << " ms, windowed " << c.windowed << ", cap " << c.frameLimit << ", " << c.maxFps << " fps";
}

TEST(GameProcess, AFrameOverASecondOrMarkedByTheWindowCountsAsNoTime)
{
    ScopedTestClock testClock;
    Timer clock;
    struct Case {
        std::int64_t milliseconds;
        bool timeReset;
        std::int64_t deltaMilliseconds;
    };
    // One clock runs through the cases, so each frame is measured from the end of the one before.
    // The limit is strict: exactly 1000 ms still counts in full, while the mark zeroes even a 16
    // ms frame.
    const Case cases[] = {{16, false, 16}, {1500, false, 0}, {1000, false, 1000}, {16, true, 0}, {1500, true, 0}};
    for (const Case& c : cases) {
        testClock.AdvanceMilliseconds(c.milliseconds);
        GameProcess::MeasureFrame(clock, c.timeReset);
        EXPECT_EQ(clock.deltaTicks, c.deltaMilliseconds * 1'000'000) << c.milliseconds << " ms, mark " << c.timeReset;
    }
    // Had the zeroed 1500 ms frame left the old start in place, this one would measure 1505 ms and
    // come out as zero too.
    testClock.AdvanceMilliseconds(5);
    GameProcess::MeasureFrame(clock, false);
    EXPECT_EQ(clock.deltaTicks, 5'000'000) << "a zeroed frame still moves the clock on";
}

// Where a virtual row lands on the display: +1 is the top edge, -1 the bottom.
float DisplayY(const ScreenTransforms& screen, float virtualY)
{
    // Both calls change p in place, and the view has to come before the projection.
    Vector3 p{0, virtualY, 0};
    screen.view.TransformPoint(p);
    screen.projection.TransformPoint(p);
    return p.y;
}

TEST(GameProcess, TheVirtualScreenIsShownOnePixelPerDisplayPixel)
{
    struct Case {
        std::uint32_t displayHeight;
        float shift;
        float topRow;    // the virtual row at the display's top edge
        float bottomRow; // the virtual row at its bottom edge
        float mouseOffsetY;
    };
    // For 720 the centring cuts (768 - 720) / 2 = 24 rows and the shift adds 24 more: the top row
    // is 48 and the bottom 48 + 720 = 768. For 800 the centring gives -16, and -16 + 800 = 784.
    const Case cases[] = {
        {720, 24, 48, 768, 48},   // shorter: the top 48 rows are cut
        {800, 0, -16, 784, -16},  // taller: centred, the bars fill rows -16..-1 and 768..783
        {768, 0, 0, 768, 0},
    };
    for (const Case& c : cases) {
        const ScreenTransforms screen =
            GameProcess::MakeScreenTransforms(1280, 768, static_cast<int>(c.displayHeight), 1280, c.displayHeight);
        EXPECT_EQ(screen.shift, c.shift) << c.displayHeight;
        EXPECT_NEAR(DisplayY(screen, c.topRow), 1.0f, 1e-5f) << c.displayHeight;
        EXPECT_NEAR(DisplayY(screen, c.bottomRow), -1.0f, 1e-5f) << c.displayHeight;

        const Matrix4 transforms[3] = {screen.view, screen.projection, Matrix4()};
        // The mapping turns a display position into a virtual one, so its vertical offset is the
        // virtual row under display row 0, the same number as topRow.
        const MouseMapping mouse = GameProcess::MapMouse(transforms, 1280, c.displayHeight);
        EXPECT_NEAR(mouse.scaleX, 1.0f, 1e-5f) << c.displayHeight;
        EXPECT_NEAR(mouse.scaleY, 1.0f, 1e-5f) << c.displayHeight;
        EXPECT_NEAR(mouse.offsetX, 0.0f, 1e-3f) << c.displayHeight;
        EXPECT_NEAR(mouse.offsetY, c.mouseOffsetY, 1e-3f) << c.displayHeight;
    }
}

TEST(GameProcess, ANarrowerDisplayIsCentredHorizontally)
{
    const ScreenTransforms screen = GameProcess::MakeScreenTransforms(1280, 768, 768, 1024, 768);
    // The display is 1280 - 1024 = 256 columns short, so 128 are cut on each side.
    Vector3 left{128, 0, 0};
    screen.view.TransformPoint(left);
    screen.projection.TransformPoint(left);
    EXPECT_NEAR(left.x, -1.0f, 1e-5f) << "virtual column 128 is the display's left edge";

    const Matrix4 transforms[3] = {screen.view, screen.projection, Matrix4()};
    const MouseMapping mouse = GameProcess::MapMouse(transforms, 1024, 768);
    EXPECT_NEAR(mouse.offsetX, 128.0f, 1e-3f);
    EXPECT_NEAR(mouse.offsetY, 0.0f, 1e-3f);
}

TEST(GameProcess, ARootSwitchExitsTheOldRootBeforeTheNewOneEnters)
{
    SceneManager scenes;
    std::vector<std::string> log;
    RecordingScene oldRoot("old", log);
    RecordingScene newRoot("new", log);
    scenes.root = &oldRoot;
    IScene* pending = &newRoot;

    ScopedTestClock testClock;
    Timer clock;
    testClock.AdvanceMilliseconds(7);
    GameProcess::ReadTimer(clock);

    // The timer holds 7 ms, yet the new root's first update must see 0. The second call below
    // passes the same timer and gets 7000000, so the switch must not change the timer itself.
    GameProcess::UpdateRootScene(scenes, pending, clock);
    EXPECT_EQ(log, (std::vector<std::string>{"old exit", "new enter", "new update 0"}));
    EXPECT_EQ(scenes.root, &newRoot);
    EXPECT_EQ(pending, nullptr);
    EXPECT_TRUE(scenes.changing) << "the new root is not drawn in the frame of the switch";

    log.clear();
    GameProcess::UpdateRootScene(scenes, pending, clock);
    EXPECT_EQ(log, (std::vector<std::string>{"new update 7000000"}));
    EXPECT_FALSE(scenes.changing);
}

TEST(GameProcess, TheFirstRootEntersWithoutAnExit)
{
    SceneManager scenes;
    std::vector<std::string> log;
    RecordingScene root("root", log);
    IScene* pending = &root;
    const Timer clock;
    GameProcess::UpdateRootScene(scenes, pending, clock);
    EXPECT_EQ(log, (std::vector<std::string>{"root enter", "root update 0"}));

    // pending is already null from the first call. changing is set by hand to show that without a
    // root the call leaves it alone, where an ordinary update clears it.
    scenes.root = nullptr;
    scenes.changing = true;
    log.clear();
    GameProcess::UpdateRootScene(scenes, pending, clock);
    EXPECT_TRUE(log.empty()) << "nothing to update without a root";
    EXPECT_TRUE(scenes.changing);
}

TEST(GameProcess, TheBarsCoverTheSixteenRowsAboveAndBelowTheScreen)
{
    RecordingShaderManager shaders;
    // The corners are read back from the buffer under this key, so it has to exist before the bars
    // are committed.
    shaders.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 16384, 4);
    Sprite bars;
    GameProcess::MakeLetterbox(bars, 1280);
    GameProcess::CommitLetterbox(bars, 768);
    GameProcess::RenderLetterbox(bars);

    ASSERT_EQ(shaders.draws.size(), 2u);
    struct Expected {
        float top, bottom;
    };
    const Expected expected[] = {{-16, 0}, {768, 784}};
    for (std::size_t bar = 0; bar < 2; ++bar) {
        const RecordingShaderManager::Draw& draw = shaders.draws[bar];
        EXPECT_EQ(draw.state, 8) << "untextured quads in the vertex colour";
        EXPECT_EQ(draw.texture, nullptr);
        EXPECT_EQ(draw.primitiveCount, 2);
        // Two triangles from four vertices form a strip, so the fourth vertex is the corner
        // opposite the first, and these two give the whole rectangle.
        const auto topLeft = shaders.VertexAt<SpriteVertex>(sharedVertexKey, draw.firstVertex);
        const auto bottomRight = shaders.VertexAt<SpriteVertex>(sharedVertexKey, draw.firstVertex + 3);
        EXPECT_EQ(topLeft.x, 0) << bar;
        EXPECT_EQ(topLeft.y, expected[bar].top) << bar;
        EXPECT_EQ(bottomRight.x, 1280) << bar;
        EXPECT_EQ(bottomRight.y, expected[bar].bottom) << bar;
        EXPECT_EQ(topLeft.z, 1) << bar;
        EXPECT_EQ(topLeft.colour, 0xFF000000u) << bar;
    }
}

// Reads the pending display change the loop would apply, and drops it.
class PendingDisplayChange : public GameProcess {
public:
    struct Request {
        bool pending, fullScreen, wide;
    };
    static Request Take()
    {
        const Request request{displayChangePending, requestedFullScreen, requestedWide};
        // Clearing the flag is enough to let the next request in; the requested values just stay
        // until then. The state is static, so this also keeps a request from reaching later tests
        // in the same process.
        displayChangePending = false;
        return request;
    }
};

TEST(GameProcess, TheFirstPendingDisplayChangeWins)
{
    GameProcess::RequestDisplayChange(true, false);
    GameProcess::RequestDisplayChange(false, true);
    const PendingDisplayChange::Request first = PendingDisplayChange::Take();
    EXPECT_TRUE(first.pending);
    EXPECT_TRUE(first.fullScreen);
    EXPECT_FALSE(first.wide);

    GameProcess::RequestDisplayChange(false, true);
    const PendingDisplayChange::Request next = PendingDisplayChange::Take();
    EXPECT_FALSE(next.fullScreen) << "once applied, the next request is taken";
    EXPECT_TRUE(next.wide);
}

} // namespace
