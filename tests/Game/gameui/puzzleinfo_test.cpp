/*
 * These tests drive a PuzzleInfo overlay through whole frames and read its fields to check how it
 * opens, fades, closes and draws. The fixture registers the sounds, grid, font and string before
 * Setup, then runs one frame so the button has its place. Each frame handles input, then updates,
 * then draws, and openAfterInput keeps what IsOpen said between the first two steps. Clicks and
 * timed runs are built from such frames, and the last test records a course of states and checks
 * it against a stored file.
 */
#include "Game/gameui/puzzleinfo.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Compares bytes, so a restored matrix has to be the saved one exactly, with no rounding; even 0
// and -0 count as different.
bool SameMatrix(const Matrix4& a, const Matrix4& b) { return std::memcmp(&a, &b, sizeof(Matrix4)) == 0; }

class PuzzleInfoTest : public UITestBed {
protected:
    static constexpr int emblemX = 1206; // 74 from the top right corner of a 1280-wide view
    static constexpr int emblemY = 74;

    PuzzleInfo info;
    bool openAfterInput = false; // what an owner asking after the input step sees

    PuzzleInfoTest()
    {
        AddSounds({"sfx.buttonover", "sfx.buttonclick"});
        AddGrid("ui_inventory", 1024, 1024);
        AddFont("font_subtitle");
        LoadStrings(u"[ClickToContinue] Click to continue\n");
        info.Setup(WideString(u"Pull the levers in turn"));
        Step(); // the button follows the emblem from the first update
    }

    // As a puzzle host drives it: input, update, drawing.
    UIWidget InfoWidget()
    {
        return {[this] {
                    // IsOpen is sampled here, before the update of the same frame, because the
                    // update may finish a fade and change the answer.
                    info.HandleInput();
                    openAfterInput = info.IsOpen();
                },
                [this](float seconds) { info.Update(seconds); }, &info};
    }
    void Step() { Frame({InfoWidget()}); }
    void Run(float seconds)
    {
        // The 1e-4 absorbs rounding in the summed time. With frames of a sixtieth, Run(0.1f) takes
        // steps at 0 to 5/60 and stops at 6/60, so six frames and not a seventh.
        for (float t = 0; t < seconds - 1e-4f; t += frameSeconds)
            Step();
    }
    // Press and release get a frame each, so the overlay sees the button held before it sees it
    // let go. Two frames of time have therefore passed on return.
    void ClickAt(int x, int y)
    {
        MoveTo(x, y);
        Press();
        Step();
        Release();
        Step();
    }
    // Needs a closed overlay, as the same click on an open one closes it. The 0.35 seconds outlast
    // the 0.3 second fade by a few frames. A failed ASSERT leaves only this helper; the calling
    // test runs on.
    void OpenFully()
    {
        ClickAt(emblemX, emblemY);
        ASSERT_EQ(info.state, PuzzleInfo::stateOpening);
        Run(0.35f);
        ASSERT_EQ(info.state, PuzzleInfo::stateOpen);
    }
};

} // namespace

TEST_F(PuzzleInfoTest, SetupLaysOutAClosedOverlayWithTheTexts)
{
    EXPECT_EQ(info.state, PuzzleInfo::stateClosed);
    EXPECT_TRUE(info.IsActive());
    EXPECT_FALSE(info.IsOpen());
    EXPECT_TRUE(info.instructionText.GetText().Equals(u"Pull the levers in turn"));
    EXPECT_TRUE(info.continueText.GetText().Equals(u"Click to continue"));
    EXPECT_EQ(info.instructionText.GetAlpha(), 0);
    EXPECT_EQ(info.backdrop.GetAlpha(0), 0);
    // A second Setup closes an open overlay.
    OpenFully();
    info.Setup(WideString(u"Other"));
    EXPECT_EQ(info.state, PuzzleInfo::stateClosed);
    EXPECT_TRUE(info.instructionText.GetText().Equals(u"Other"));
}

TEST_F(PuzzleInfoTest, TheButtonOpensTheInstructionsOverThreeTenthsOfASecond)
{
    ClickAt(emblemX, emblemY);
    EXPECT_EQ(info.state, PuzzleInfo::stateOpening);
    EXPECT_TRUE(info.IsOpen());
    Run(0.1f);
    EXPECT_GT(info.instructionText.GetAlpha(), 0);
    // A third of the way through the fade the alpha must lie strictly between its ends, which
    // rules out a jump to either.
    EXPECT_LT(info.instructionText.GetAlpha(), 1);
    Run(0.25f);
    EXPECT_EQ(info.state, PuzzleInfo::stateOpen);
    // The backdrop stops at 0.75 while both texts reach 1.
    EXPECT_FLOAT_EQ(info.backdrop.GetAlpha(0), 0.75f);
    EXPECT_FLOAT_EQ(info.instructionText.GetAlpha(), 1);
    EXPECT_FLOAT_EQ(info.continueText.GetAlpha(), 1);
}

TEST_F(PuzzleInfoTest, TheClosingClickLeavesTheOverlayOpenThroughItsFade)
{
    const struct {
        // The second click lands on the emblem's button, which must close the open overlay and not
        // open it again.
        const char* what;
        int x, y;
    } clicks[] = {{"anywhere", 400, 560}, {"on the button", emblemX, emblemY}};
    for (const auto& click : clicks) {
        OpenFully();
        ClickAt(click.x, click.y);
        ASSERT_EQ(info.state, PuzzleInfo::stateClosing) << click.what;
        // The click's own frames may already have advanced the closing timer, so the count starts
        // from the timer and not from 0.
        float closing = info.timer;
        // The limit of one second ends the loop if the overlay never closes; the checks below then
        // fail.
        while (info.IsOpen() && closing < 1) {
            // On the first pass this is the value from the frame of the release, so an owner
            // asking right after the closing click still sees the overlay as open.
            EXPECT_TRUE(openAfterInput) << click.what << " at " << closing;
            EXPECT_TRUE(info.IsBusy()) << click.what;
            Step();
            closing += frameSeconds;
        }
        // The fade may end only on a whole frame, so the closing time lies between 0.15 and one
        // frame more.
        EXPECT_GT(closing, 0.15f) << click.what;
        EXPECT_LT(closing, 0.15f + frameSeconds + 1e-4f) << click.what;
        EXPECT_EQ(info.state, PuzzleInfo::stateClosed);
        EXPECT_FALSE(info.IsBusy());
        EXPECT_EQ(info.backdrop.GetAlpha(0), 0);
        EXPECT_EQ(info.continueText.GetAlpha(), 0);
    }
}

TEST_F(PuzzleInfoTest, APressOnTheButtonDraggedOffNeitherOpensNorCloses)
{
    // The release point, 400,560, is where a full click does close an open overlay. Here the press
    // began on the button, so letting go there must change nothing.
    for (const bool open : {false, true}) {
        if (open)
            OpenFully();
        const std::int32_t before = info.state;
        MoveTo(emblemX, emblemY);
        Press();
        Step();
        EXPECT_TRUE(info.IsBusy()) << open;
        MoveTo(400, 560);
        Step();
        EXPECT_TRUE(info.IsBusy()) << "still held off the button, open " << open;
        Release();
        Step();
        EXPECT_FALSE(info.IsBusy()) << open;
        // Half a second is longer than either fade, so a change started by the release would have
        // reached a different state by now.
        Run(0.5f);
        EXPECT_EQ(info.state, before) << open;
    }
}

TEST_F(PuzzleInfoTest, OpenStartsOnlyFromClosed)
{
    info.Open();
    EXPECT_EQ(info.state, PuzzleInfo::stateOpening);
    EXPECT_EQ(info.timer, 0);

    struct Case {
        const char* what;
        std::int32_t state;
    };
    for (const Case& c : {Case{"opening", PuzzleInfo::stateOpening}, Case{"open", PuzzleInfo::stateOpen},
                          Case{"closing", PuzzleInfo::stateClosing}}) {
        // Setup brings the overlay back to closed, whatever state the previous case left, so Open
        // takes effect in each case.
        info.Setup(WideString(u"Text"));
        info.Open();
        Run(0.1f);
        if (c.state != PuzzleInfo::stateOpening)
            Run(0.25f);
        if (c.state == PuzzleInfo::stateClosing)
            ClickAt(400, 560);
        ASSERT_EQ(info.state, c.state) << c.what;
        const float timer = info.timer;
        info.Open();
        EXPECT_EQ(info.state, c.state) << c.what;
        // An unchanged timer shows that the fade was not restarted, which the state alone would
        // miss in the opening case.
        EXPECT_EQ(info.timer, timer) << c.what;
    }

    info.Stop();
    info.Open();
    EXPECT_FALSE(info.IsActive()) << "off stays off";
}

TEST_F(PuzzleInfoTest, TheEmblemKeepsToTheVisibleAreasTopRightCorner)
{
    const struct {
        float offsetX, offsetY;
        // The expected x is 1206 less offsetX and y is 74 plus offsetY: an offset of 128 gives
        // 1078, and one of 40 gives 114.
        float x, y;
    } views[] = {{0, 0, 1206, 74}, {128, 0, 1078, 74}, {0, 40, 1206, 114}};
    for (const auto& view : views) {
        ScreenSizes::SetViewOffset(view.offsetX, view.offsetY);
        // Starts with the pointer away from the button, so the hover checked below comes from the
        // second move.
        MoveTo(100, 600);
        Step();
        EXPECT_FLOAT_EQ(info.emblem.x, view.x) << view.offsetX << ", " << view.offsetY;
        EXPECT_FLOAT_EQ(info.emblem.y, view.y);
        EXPECT_FLOAT_EQ(info.button.GetOffsetX(), view.x - 64);
        EXPECT_FLOAT_EQ(info.button.GetOffsetY(), view.y - 64);
        // The display shows the view from its corner, so the pointer reaches the button there.
        MoveTo(static_cast<int>(view.x - view.offsetX), static_cast<int>(view.y - view.offsetY));
        Step();
        EXPECT_TRUE(info.button.IsHover()) << view.offsetX << ", " << view.offsetY;
    }
}

TEST_F(PuzzleInfoTest, TheEmblemSpinsFasterWhileThePointerIsOverTheButton)
{
    const struct {
        int x, y;
        // The rates are 2π/25 and 2π/5, five times as fast; half a second turns the emblem by
        // about 0.126 and 0.628 radians.
        float speed; // radians per second
    } pointers[] = {{400, 560, 0.251327f}, {emblemX, emblemY, 1.25664f}};
    for (const auto& pointer : pointers) {
        MoveTo(pointer.x, pointer.y);
        // This frame lets the hover take hold before the first angle is read.
        Step();
        const float before = info.emblem.rotation;
        Run(0.5f);
        EXPECT_NEAR(info.emblem.rotation - before, 0.5f * pointer.speed, 1e-4f) << pointer.x;
    }
}

TEST_F(PuzzleInfoTest, RenderDrawsInCanvasPixelsAndRestoresTransformsTwoThenZero)
{
    OpenFully();
    // Update is called outside Frame here, so the test locks the vertex buffers around it itself.
    shader.LockVertexBuffers();
    info.Update(frameSeconds);
    shader.UnlockVertexBuffers();
    // A scene zoomed and moved.
    Matrix4 sceneView;
    // A shift unlike the -640 expected below, so a draw that inherited the scene's view would be
    // caught.
    sceneView.m41 = -300;
    shader.SetTransform(0, sceneView, false);
    shader.SetScreenTransform(-100, -50, 2, 2);
    const Matrix4 view = shader.GetTransform(0);
    const Matrix4 zoom = shader.GetTransform(2);

    info.Render();
    ASSERT_FALSE(shader.draws.empty());
    for (const RecordingShaderManager::Draw& draw : shader.draws) {
        // -640 is half the 1280-wide view, so canvas pixels are counted from the corner and not
        // from the centre.
        EXPECT_EQ(draw.view.m41, -640);
        EXPECT_EQ(draw.view.m42, -384);
    }
    // The order counts too: transform 2 is put back before transform 0.
    EXPECT_EQ(shader.restoredTransforms, (std::vector<std::int32_t>{2, 0}));
    EXPECT_TRUE(SameMatrix(shader.GetTransform(0), view));
    EXPECT_TRUE(SameMatrix(shader.GetTransform(2), zoom));

    shader.draws.clear();
    shader.restoredTransforms.clear();
    info.Stop();
    info.Render();
    EXPECT_TRUE(shader.draws.empty());
    EXPECT_TRUE(shader.restoredTransforms.empty()) << "nothing is touched while off";
}

// Closed and calm, hovered, opened by the button, open, closed by a click elsewhere, opened
// by its owner, and stopped.
TEST_F(PuzzleInfoTest, EveryStateAsDrawn)
{
    DrawCourse record(shader, "Game/gameui/records/puzzleinfo.draws", "PuzzleInfo", 0.05f);
    course = &record;
    MoveTo(400, 560);
    record.Note("closed");
    Run(0.5f);
    record.Note("pointer on the button");
    MoveTo(emblemX, emblemY);
    Run(0.5f);
    record.Note("click on the button");
    ClickAt(emblemX, emblemY);
    Run(0.5f);
    record.Note("click at 400,560");
    ClickAt(400, 560);
    // Longer than the 0.15 second closing fade, so the Open that follows starts from closed and is
    // not ignored.
    Run(0.3f);
    record.Note("opened by the owner");
    info.Open();
    Run(0.4f);
    record.Note("stop");
    info.Stop();
    Run(0.1f);
    record.Check();
}
