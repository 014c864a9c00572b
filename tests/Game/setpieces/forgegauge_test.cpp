/*
 * Works the forge gauge's close-up with a simulated mouse: the needle is dragged to a notch, then
 * the button belonging to that notch is pressed, and three locked buttons complete the puzzle.
 * Complete, Load and ToggleZoom must come first, since the gauge ignores the pointer until the
 * valve and lever are done and the window is open. Frame then feeds one frame of input and
 * drawing, and Release, SetNeedle and PressButton are built on it. The tests share busyState to
 * tell what the mouse holds: -1 for nothing, a button's index, or busyDragging.
 */
#include "Game/setpieces/forgegauge.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "Strevan/Common/mathutil.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The gauge's window is 480 x 400 at (400, 136); its second picture lies 40 lower than
// the window's corner, so the needle's pivot is at (646, 481).
class ForgeGaugeTest : public SetPieceFixture {
protected:
    static constexpr float pivotX = 646;
    static constexpr float pivotY = 481;
    // Indexed by button, not sorted by angle. Angles run anticlockwise from +x, so with display y
    // growing downwards a point at angle a is at pivotY - r * sin(a); button 1's notch, at 90
    // degrees, is straight above the pivot.
    static constexpr float buttonAngles[3] = {DegToRad(-126), DegToRad(90), DegToRad(18)};

    ForgeGauge gauge;
    // The close-up drawn over the scene, as the scene draws its actions' overlays.
    class Overlay : public RenderLayer {
    public:
        ForgeGauge& of;
        explicit Overlay(ForgeGauge& action) : of(action) {}
        // Declared after gauge, the overlay can bind to it at construction. It draws when Frame
        // hands it to Step.
        void Render() override { of.RenderOverlay(); }
    } overlay{gauge};

    ForgeGaugeTest()
    {
        AddTexture("zoom.needle", 128, 32);
        AddTexture("zoom.gaugebutton", 64, 32);
        AddTexture("test.gaugedial", 480, 400);
        AddTexture("cloud4", 64, 64);
        AddSound("sfx.steam");
        AddSound("sfx.gaugewrong");
        AddSound("sfx.forgegaugecomplete", 5);
        LoadGauge();
    }

    // Loads the scene anew with its interactions undone, which is why the looping tests call it
    // for each case. By default the second picture lies 40 lower, and the gauge is placed by it;
    // the test with one picture passes its own list.
    void LoadGauge(const std::string& images = "<zoom name=\"test.gaugedial\" x=\"0\" y=\"0\" z=\"10\"/>"
                                               "<zoom name=\"test.gaugedial\" x=\"0\" y=\"40\" z=\"20\"/>")
    {
        LoadScenes("<forge type=\"nav\" path=\"Game/Nav/Forge\">"
                   "<forge_gauge type=\"zoom\" class=\"Action_ForgeGauge\" x=\"600\" y=\"300\" width=\"80\" height=\"80\">"
                   "<data><border width=\"480\" height=\"400\"/>"
                   + images
                   + "</data>"
                     "<interaction name=\"Valve\" type=\"click\"><zone x=\"10\" y=\"10\" width=\"20\" height=\"20\"/></interaction>"
                     "<interaction name=\"Lever\" type=\"click\"><zone x=\"40\" y=\"10\" width=\"20\" height=\"20\"/></interaction>"
                     "<interaction name=\"Puzzle\" type=\"custom\"/>"
                     "</forge_gauge></forge>");
    }
    // The gauge whose pictures fade with the window, drawn in the window's frame, as the recorded draws show it.
    void LoadFadingGauge()
    {
        AddTexture("ui_gameguide", 1024, 1024); // the window's frame
        LoadGauge("<zoom name=\"test.gaugedial\" x=\"0\" y=\"0\" z=\"10\" fadeParams=\"1,1\"/>"
                  "<zoom name=\"test.gaugedial\" x=\"0\" y=\"40\" z=\"20\" fadeParams=\"1,1\"/>");
    }
    void Complete(const char16_t* name) { state.InteractionComplete(WideString(u"forge_gauge"), WideString(name)); }
    bool PuzzleDone() { return Interaction(u"forge_gauge", u"Puzzle").done; }
    // Loaded with the valve and the lever done, the window open.
    void Ready()
    {
        // Both interactions are completed before Load, so the gauge starts at its puzzle stage.
        // The 20 frames at the end give the window time to open before a test uses the pointer.
        Complete(u"Valve");
        Complete(u"Lever");
        gauge.Load(WideString(u"forge_gauge"), nullptr);
        gauge.ToggleZoom(0);
        Release(20);
    }
    // One frame as the navigation scene runs its actions; down holds the left button.
    void Frame(float x, float y, bool press, bool down, float seconds = frameSeconds)
    {
        Point(static_cast<int>(x), static_cast<int>(y), press);
        // A press has the button down now, while a hold also has it down in the previous frame.
        // Marking the previous frame keeps a drag from being read as a new press each time. Input
        // is handled before the step, so its effects show in the same frame.
        mouse.buttons[MouseDevice::buttonLeft] = press || down ? 1 : 0;
        if (down && !press)
            mouse.previousButtons[MouseDevice::buttonLeft] = 1;
        gauge.HandleInput();
        Step(gauge, {&overlay}, seconds);
    }
    // Frames with the pointer away and the button up.
    void Release(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            Frame(0, 0, false, false);
    }
    // Grabs the needle 20 px out at the angle (clear of the window's close button below
    // the dial) and lets it go.
    void SetNeedle(float angle)
    {
        // Two frames are needed: the press starts the drag and sets the target, and letting go
        // moves the target to the nearest notch. That snap also absorbs the cut to whole pixels,
        // which can turn the angle by about 3 degrees at 20 px. The needle itself takes further
        // frames to arrive.
        Frame(pivotX + 20 * std::cos(angle), pivotY - 20 * std::sin(angle), true, true);
        Frame(pivotX + 20 * std::cos(angle), pivotY - 20 * std::sin(angle), false, false);
    }
    Vector2 Tip(std::int32_t k) const
    {
        // A point 25 px out along the button's current rotation. Reading the live position means
        // it must be called once the gauge has placed its buttons.
        const ForgeGaugeItem& button = gauge.buttons[k];
        const float theta = button.buttonSprite.rotation;
        return Vector2{button.positionX + 25 * std::cos(theta), button.positionY - 25 * std::sin(theta)};
    }
    void PressButton(std::int32_t k)
    {
        const Vector2 tip = Tip(k);
        // One frame of press, then one with the button up so that busyState is free for the next
        // grab.
        Frame(tip.x, tip.y, true, true);
        Release();
    }
    std::int32_t Plays(const std::string& name) const
    {
        std::int32_t n = 0;
        // Counts sounds still playing, not all those ever started, so a test must ask before the
        // sound ends and stop earlier ones first.
        for (const SoundLog::Play& play : sound.Playing())
            n += play.name == name ? 1 : 0;
        return n;
    }
};

TEST_F(ForgeGaugeTest, TheNeedleRestsOnTheNearestNotch)
{
    Ready();
    ASSERT_NEAR(gauge.needleSprite.x, pivotX, 0.01f);
    ASSERT_NEAR(gauge.needleSprite.y, pivotY, 0.01f);
    // Degrees. -140 and 170 lie outside the needle's range of -138 to 163, so the drag is first
    // held at the limit and then snaps to -126 and 162. The others are in range: 10 goes up 8 to
    // 18, and 100 goes down 10 to 90.
    const struct {
        float dragged, notch;
    } cases[] = {{-140, -126}, {-120, -126}, {10, 18}, {100, 90}, {170, 162}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dragged);
        Frame(pivotX + 20 * std::cos(DegToRad(c.dragged)), pivotY - 20 * std::sin(DegToRad(c.dragged)), true, true);
        // The press has to land near the pivot, but once the drag has begun the pointer may go far
        // out: at 120 px the angle still counts.
        Frame(pivotX + 120 * std::cos(DegToRad(c.dragged)), pivotY - 120 * std::sin(DegToRad(c.dragged)), false, true);
        EXPECT_EQ(gauge.busyState, ForgeGauge::busyDragging);
        EXPECT_LE(gauge.needleTarget, DegToRad(163) + 1e-5f);
        EXPECT_GE(gauge.needleTarget, DegToRad(-138) - 1e-5f);
        Release();
        EXPECT_NEAR(gauge.needleTarget, DegToRad(c.notch), 1e-4f);
        EXPECT_EQ(gauge.busyState, -1);
        ASSERT_EQ(gauge.zoomState, Action_Zoom::open);
    }
    Release(120);
    // Exact equality after 2 s: the needle must land on its target, not just creep closer to it.
    EXPECT_EQ(gauge.needleAngle, gauge.needleTarget) << "the needle follows and stops on it";
}

TEST_F(ForgeGaugeTest, AButtonLocksWithinNineDegreesOfItsNotch)
{
    // 8.9 and 9.05 sit close on either side of the 9 degree limit, and the negative cases check
    // both directions.
    const struct {
        float off;
        std::int32_t state;
        const char* sound;
    } cases[] = {{8.9f, ForgeGaugeItem::stateLocked, "sfx.steam"}, {-8.9f, ForgeGaugeItem::stateLocked, "sfx.steam"},
                 {9.05f, ForgeGaugeItem::stateWrong, "sfx.gaugewrong"}, {-30, ForgeGaugeItem::stateWrong, "sfx.gaugewrong"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off);
        LoadGauge();
        Ready();
        // Set directly, because a drag would snap to a notch and lose the offset. The press
        // follows at once, before the needle could have travelled there, so the lock is judged by
        // the target and not by the needle as drawn.
        gauge.needleTarget = buttonAngles[1] + DegToRad(c.off);
        sound.sound.StopAll();
        const Vector2 tip = Tip(1);
        Frame(tip.x, tip.y, true, true);
        EXPECT_EQ(gauge.buttons[1].state, c.state);
        EXPECT_EQ(gauge.busyState, 1) << "held";
        EXPECT_EQ(Plays(c.sound), 1);
        Release();
        EXPECT_EQ(gauge.busyState, -1);
        // Press, release and these 15 make 17 frames, or 0.28 s, just short of the 0.3 s
        // spring-back; the two frames after them reach 0.32 s.
        Release(15);
        EXPECT_EQ(gauge.buttons[1].state, c.state) << "0.28 s after the press";
        EXPECT_EQ(gauge.steamEmitter.CountSources(1), 1) << "a pressed button steams";
        Release(2);
        // A locked button stays down for good, so the spring-back below concerns wrong presses.
        if (c.state == ForgeGaugeItem::stateLocked)
            continue;
        EXPECT_EQ(gauge.buttons[1].state, ForgeGaugeItem::stateUp) << "springs back after 0.3 s";
        EXPECT_EQ(gauge.steamEmitter.CountSources(1), 0);
        gauge.needleTarget = buttonAngles[1];
        PressButton(1);
        EXPECT_EQ(gauge.buttons[1].state, ForgeGaugeItem::stateLocked) << "and can be pressed again";
    }
}

TEST_F(ForgeGaugeTest, AHeldButtonKeepsTheNeedleStill)
{
    Ready();
    const Vector2 tip = Tip(0);
    Frame(tip.x, tip.y, true, true);
    ASSERT_EQ(gauge.busyState, 0);
    // Straight above the pivot, where a fresh press would turn the needle to 90 degrees, as the
    // last lines show after the button is let go.
    Frame(pivotX, pivotY - 40, false, true);
    EXPECT_EQ(gauge.needleTarget, 0) << "no drag while the button is held";
    EXPECT_EQ(gauge.busyState, 0);
    Release();
    Frame(pivotX, pivotY - 40, true, true);
    EXPECT_EQ(gauge.busyState, ForgeGauge::busyDragging);
    EXPECT_NEAR(gauge.needleTarget, DegToRad(90), 1e-4f);
}

TEST_F(ForgeGaugeTest, AllThreeLockedInAnyOrderCompleteThePuzzleOnce)
{
    const std::vector<std::vector<std::int32_t>> orders = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order[0] * 100 + order[1] * 10 + order[2]);
        LoadGauge();
        Ready();
        sound.sound.StopAll();
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_FALSE(PuzzleDone());
            // The 2 degrees are taken out by the snap on release. No wait for the needle follows,
            // since the press goes by its target.
            SetNeedle(buttonAngles[order[i]] + DegToRad(2));
            PressButton(order[i]);
            EXPECT_EQ(gauge.buttons[order[i]].state, ForgeGaugeItem::stateLocked);
        }
        EXPECT_TRUE(PuzzleDone());
        // Keeps pressing on the dial after the end; a finish that ran again would play its sound a
        // second time. That sound lasts 5 s, so the first play still counts here.
        for (int i = 0; i < 10; ++i)
            Frame(pivotX, pivotY - 40, true, true);
        EXPECT_EQ(Plays("sfx.forgegaugecomplete"), 1);
        EXPECT_EQ(gauge.stage, 3);
    }
}

TEST_F(ForgeGaugeTest, TheGaugeTakesThePointerOnlyWithTwoDoneAndTheWindowOpen)
{
    // The rows are a closed window with the right stage, a stage too early, and a puzzle already
    // done.
    const struct {
        bool open;
        std::int32_t done;
    } cases[] = {{false, 2}, {true, 1}, {true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done + (c.open ? 10 : 0));
        LoadGauge();
        const char16_t* names[] = {u"Valve", u"Lever", u"Puzzle"};
        for (std::int32_t i = 0; i < c.done; ++i)
            Complete(names[i]);
        gauge.Load(WideString(u"forge_gauge"), nullptr);
        if (c.open)
            gauge.ToggleZoom(0);
        Frame(0, 0, false, false);
        // This press would set the target to 90 degrees if the gauge took it, so a target of 0
        // shows it was ignored.
        Frame(pivotX, pivotY - 40, true, true);
        EXPECT_EQ(gauge.needleTarget, 0);
        EXPECT_EQ(gauge.busyState, -1);
    }
}

TEST_F(ForgeGaugeTest, WithOneZoomPictureTheGaugeSitsAtTheWindowAndFadesWithIt)
{
    LoadGauge("<zoom name=\"test.gaugedial\" x=\"0\" y=\"0\" z=\"10\"/>");
    Complete(u"Valve");
    Complete(u"Lever");
    gauge.Load(WideString(u"forge_gauge"), nullptr);
    gauge.ToggleZoom(0);
    Release(5);
    // The alphas are compared partway through the opening, since at full opacity equal values
    // would prove little.
    ASSERT_LT(gauge.windowAlpha, 0.9f) << "still opening";
    EXPECT_NEAR(gauge.needleSprite.y, pivotY - 40, 0.01f);
    EXPECT_FLOAT_EQ(gauge.buttons[0].buttonSprite.GetAlpha(0), gauge.windowAlpha);
    EXPECT_FLOAT_EQ(gauge.needleSprite.GetAlpha(0), gauge.windowAlpha);
}

// The window opening on the gauge, then each button locked in turn with the needle set
// on its notch, to the puzzle's end.
TEST_F(ForgeGaugeTest, DrawsItsCourse)
{
    LoadFadingGauge();
    DrawCourse course(shader, "Game/setpieces/records/forgegauge.draws", "ForgeGauge", 0.25f);
    driver.course = &course;
    Complete(u"Valve");
    Complete(u"Lever");
    gauge.Load(WideString(u"forge_gauge"), nullptr);
    course.Note("open the close-up");
    gauge.ToggleZoom(0);
    Release(20);
    for (std::int32_t k : {0, 1, 2}) {
        course.Note("drag the needle to button " + std::to_string(k) + "'s notch");
        SetNeedle(buttonAngles[k]);
        Release(40);
        const Vector2 tip = Tip(k);
        // Cutting the tip to whole pixels matches what Frame does, so the note names the pixel
        // that is really pressed.
        course.Note("press " + std::to_string(int(tip.x)) + "," + std::to_string(int(tip.y)));
        PressButton(k);
        Release(40);
    }
    ASSERT_TRUE(PuzzleDone());
    // The close-up shuts by itself, so the loop idles until a frame draws nothing, for at most 5
    // s.
    for (int i = 0; i < 5 * 60 && !driver.draws.empty(); ++i)
        Release();
    ASSERT_TRUE(driver.draws.empty()) << "the close-up closes once the puzzle is done";
    course.Check();
}

// The close-up opened with only the valve done shows the dial without its needle, which
// appears once the lever is done. A button pressed with the needle on another's notch then
// sinks, steams and springs back; with the needle on its own notch the next press locks it.
TEST_F(ForgeGaugeTest, DrawsTheGaugeBeforeItsStageAndAWrongPress)
{
    LoadFadingGauge();
    DrawCourse course(shader, "Game/setpieces/records/forgegaugewrong.draws", "ForgeGauge", 0.1f);
    driver.course = &course;
    Complete(u"Valve");
    gauge.Load(WideString(u"forge_gauge"), nullptr);
    course.Note("open the close-up with the valve done");
    gauge.ToggleZoom(0);
    Release(20);
    course.Note("the lever done");
    // Completed with the window already open, so the gauge has to notice the change during its
    // updates and not just in Load.
    Complete(u"Lever");
    Release(10);
    course.Note("drag the needle to button 0's notch");
    SetNeedle(buttonAngles[0]);
    Release(30);
    const Vector2 tip = Tip(1);
    course.Note("press button 1 at " + std::to_string(int(tip.x)) + "," + std::to_string(int(tip.y)) + ": wrong");
    PressButton(1);
    // 40 frames are 0.67 s, well past the 0.3 s after which a wrong button comes up again and can
    // be pressed.
    Release(40);
    ASSERT_EQ(gauge.buttons[1].state, ForgeGaugeItem::stateUp) << "sprung back";
    course.Note("drag the needle to button 1's notch");
    SetNeedle(buttonAngles[1]);
    Release(30);
    course.Note("press button 1 again: locked");
    PressButton(1);
    Release(30);
    ASSERT_EQ(gauge.buttons[1].state, ForgeGaugeItem::stateLocked);
    course.Check();
}

} // namespace
