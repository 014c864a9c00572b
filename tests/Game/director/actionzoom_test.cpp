/*
 * Drives a close-up window from closed to open, closing and closed again, using set pointer
 * positions and chosen time steps. Most tests advance it through Frame, without rendering; the two
 * drawing tests run whole frames at 1/60 s and hand the draws of each to a course. A definition
 * has to be loaded before the action, which finds its scene by name. The window that is open can
 * be reached through a static pointer, so several tests also check when that pointer is set and
 * cleared.
 */
#include "Game/director/actionzoom.h"

#include "Game/core/closeup.h"
#include "Game/gameui/uipanel.h"
#include "Strevan/Common/stringvar.h"
#include "actionfixture.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A zoom spot at (100, 100, 50, 50) of a navigation scene; its window holds a drop
// zone for the gem at (10, 10) and a click zone at (100, 100), both 40 x 40, and an
// image tied to the drop. A second spot, "Well", is the mask "spot" laid at (300, 200).
class ActionZoomTest : public ActionFixture {
protected:
    // Declared before the action, so it is destroyed after it; the action is handed its address in
    // SetUp.
    UIPanel panel;
    Action_Zoom action;

    void SetUp() override
    {
        LoadScenes("<Yard type=\"nav\">"
                   "<Window type=\"zoom\" x=\"100\" y=\"100\" width=\"50\" height=\"50\">"
                   "<interaction name=\"Sill\" type=\"drop\" item=\"gem\"><zone x=\"10\" y=\"10\" width=\"40\" height=\"40\"/></interaction>"
                   "<interaction name=\"Latch\" type=\"click\"><zone x=\"100\" y=\"100\" width=\"40\" height=\"40\"/></interaction>"
                   "<data><image name=\"pic\" act=\"Sill\"/><zoom name=\"pic\" act=\"Sill\" x=\"5\" y=\"6\"/></data>"
                   "</Window>"
                   "<Well type=\"zoom\" x=\"300\" y=\"200\" width=\"4\" height=\"4\" mask=\"spot\">"
                   "<interaction name=\"Rope\" type=\"click\"><zone x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></interaction>"
                   "</Well>"
                   "</Yard>");
        action.Load(WideString(u"Window"), &panel);
    }

    // One step without drawing. The pointer is set first, so the input and the update of the same
    // step see it. A step without press leaves the button up, so a pressed step followed by a
    // plain one is a full click.
    void Frame(float seconds, int x, int y, bool press = false)
    {
        Point(x, y, press);
        action.HandleInput();
        action.Update(seconds);
    }

    void Open()
    {
        // The state is already open after this step, though the window is still fading in. The
        // next step of 0.2 s outlasts the 0.16 s of the opening, and its pointer at (0, 0) touches
        // nothing in the window.
        Frame(0.02f, 120, 120, true);
        ASSERT_EQ(action.zoomState, Action_Zoom::open);
        Frame(0.2f, 0, 0);
    }

    // An item in hand, built directly and not taken from the inventory; the position is in screen
    // coordinates, as the pointer's is.
    HeldItem Gem(float x, float y)
    {
        HeldItem item;
        item.name.Assign(u"gem");
        item.x = x;
        item.y = y;
        return item;
    }
};

TEST_F(ActionZoomTest, WindowWithoutBorderIsCentredAndGivesTheInteractionsTheirOrigin)
{
    const FRect& window = action.GetWindowRect();
    // On a screen 1280 wide the 256 wide window starts at (1280 - 256) / 2 = 512. Its top at 208
    // lies 48 above the exact middle, which would be 256.
    EXPECT_EQ(window.x, 512);
    EXPECT_EQ(window.y, 208);
    EXPECT_EQ(window.width, 256);
    EXPECT_EQ(window.height, 256);
    const InteractionInfo& sill = Interaction(u"Window", u"Sill");
    // Zones are given relative to the window, so this origin puts the sill's zone at (522, 218) to
    // (562, 258) on the screen and the latch's at (612, 308) to (652, 348). The pointer positions
    // in the tests below follow from that.
    EXPECT_EQ(sill.origin[0], 512);
    EXPECT_EQ(sill.origin[1], 208);
    ASSERT_EQ(action.zoomImages.count, 1);
    // The definition's offset (5, 6) added to the window's corner gives (517, 214), while the
    // scene image below keeps its own position.
    EXPECT_EQ(action.zoomImages[0].imageX, 517) << "zoom images are moved by the window";
    EXPECT_EQ(action.zoomImages[0].imageY, 214);
    ASSERT_EQ(action.sceneImages.count, 1);
    EXPECT_EQ(action.sceneImages[0].imageX, 0);
    EXPECT_EQ(action.acts[0].GetDepth(), Action_Zoom::actDepth);
    EXPECT_EQ(action.zoomState, Action_Zoom::closed);
    EXPECT_EQ(action.GetTypeName().Equals(u"Action_Zoom"), true);
    EXPECT_EQ(action.cursorPriority, Action_Zoom::zoomCursorPriority);
}

TEST_F(ActionZoomTest, DropOnTheClosedTriggerOpensTheWindowAndKeepsTheItem)
{
    Buy(u"Gem");
    EXPECT_TRUE(action.CanUseItem(Gem(120, 120)));
    EXPECT_FALSE(action.CanUseItem(Gem(300, 300)));
    // The first drop only opens the window and leaves the gem in hand, so that it can be dropped a
    // second time on the sill inside.
    EXPECT_EQ(action.UseItem(Gem(120, 120)), dropKeptInHand);
    EXPECT_EQ(action.zoomState, Action_Zoom::open);
    Frame(0.2f, 530, 230);
    EXPECT_EQ(action.windowAlpha, 1);
    EXPECT_TRUE(panel.GetInventoryPanel()->keepOpen);
    EXPECT_EQ(Action_Zoom::GetOpenZoom(), &action);

    EXPECT_TRUE(action.CanUseItem(Gem(530, 230)));
    EXPECT_EQ(action.UseItem(Gem(530, 230)), dropAccepted);
    EXPECT_TRUE(Interaction(u"Window", u"Sill").done);
}

TEST_F(ActionZoomTest, ClickOutsideOrOnTheCloseButtonCloses)
{
    Open();
    // (600, 300) is in the window but between the two zones, past the sill's and short of the
    // latch's, so the click completes nothing.
    Frame(0.02f, 600, 300, true);
    EXPECT_EQ(action.zoomState, Action_Zoom::open) << "a click inside";
    Frame(0.02f, 50, 50, true);
    EXPECT_EQ(action.zoomState, Action_Zoom::closing) << "a click outside";
    Frame(0.2f, 50, 50);
    EXPECT_EQ(action.zoomState, Action_Zoom::closed);
    EXPECT_EQ(action.windowAlpha, 0);
    EXPECT_EQ(Action_Zoom::GetOpenZoom(), nullptr);

    // On the screen the button covers (604, 431) to (676, 503). It acts on release, so it takes
    // two steps: one with the button down, one with it up again at the same place.
    Open();
    // The close button's hit rectangle (92, 28, 72, 72) sits at (512, 403).
    Frame(0.02f, 620, 450, true);
    EXPECT_EQ(action.zoomState, Action_Zoom::open) << "pressed, not yet released";
    Frame(0.02f, 620, 450);
    EXPECT_EQ(action.zoomState, Action_Zoom::closing) << "released over the button";
}

TEST_F(ActionZoomTest, ThePanelsMirrorIsLockedWhileTheCloseUpIsOpen)
{
    // Two different words, so that the text read back tells which of the two states the mirror is
    // in.
    DefineStringVar(u"Hint_Panel_HintLocked", u"Locked");
    DefineStringVar(u"Hint_Panel_HintAvailable", u"Hint");
    GetCurrentProfile()->SetHintTimer(0);
    panel.SetupInventory();
    panel.SetShown(true);
    // The tooltip of the pointer resting on the mirror.
    const auto tooltip = [this] {
        Point(197, 691);
        panel.HandleInput();
        const WideString& text = panel.helpText.GetText();
        return std::u16string(text.data, text.count);
    };
    EXPECT_EQ(tooltip(), u"Hint");
    Open();
    EXPECT_TRUE(IsCloseUpOpen());
    EXPECT_EQ(tooltip(), u"Locked");
    Frame(0.02f, 50, 50, true);
    Frame(0.2f, 50, 50);
    ASSERT_EQ(action.zoomState, Action_Zoom::closed);
    EXPECT_FALSE(IsCloseUpOpen());
    EXPECT_EQ(tooltip(), u"Hint");

    Open();
    // Stopping skips the closing fade, so the close-up has to count as closed at once, without a
    // further step.
    action.Stop();
    EXPECT_FALSE(IsCloseUpOpen()) << "stopped while open";
}

TEST_F(ActionZoomTest, ClosesItselfOnceTheSceneIsCompleteAndItsImagesHaveSettled)
{
    Buy(u"Gem");
    Open();
    // The scene has two interactions and completes only when both are done: the sill by this drop,
    // the latch by the click that follows.
    EXPECT_EQ(action.UseItem(Gem(530, 230)), dropAccepted);
    Frame(0.02f, 620, 320, true); // the latch
    ASSERT_TRUE(state.FindScene(WideString(u"Window"))->complete);
    EXPECT_EQ(action.zoomState, Action_Zoom::open) << "the zoom image is still fading";
    float waited = 0;
    // The limit of 1 s ends the loop if the window never starts to close; the assertion after it
    // then fails instead of the test hanging.
    while (action.zoomState == Action_Zoom::open && waited < 1) {
        Frame(0.05f, 0, 0);
        waited += 0.05f;
    }
    ASSERT_EQ(action.zoomState, Action_Zoom::closing);
    EXPECT_EQ(action.zoomImages[0].fadeState, ActionImage::fadeSettled);
    EXPECT_FLOAT_EQ(action.timer, -Action_Zoom::autoCloseDelay) << "the close and its sound wait 0.8 s";
    // The timer starts at -0.8 and counts up. After 0.75 s it is at -0.05 and the window is still
    // opaque, after 0.1 s more it is at 0.05 and fading, and the last 0.2 s take it past 0.16,
    // where it is closed.
    Frame(0.75f, 0, 0);
    EXPECT_EQ(action.windowAlpha, 1);
    Frame(0.1f, 0, 0);
    EXPECT_LT(action.windowAlpha, 1);
    Frame(0.2f, 0, 0);
    EXPECT_EQ(action.zoomState, Action_Zoom::closed);
}

TEST_F(ActionZoomTest, OpenZoomIsForgottenWhenStoppedOrDestroyed)
{
    Open();
    ASSERT_EQ(Action_Zoom::GetOpenZoom(), &action);
    action.Stop();
    EXPECT_EQ(Action_Zoom::GetOpenZoom(), nullptr);
    EXPECT_FALSE(action.IsActive());

    {
        // Still open when its block ends and never stopped by the test, so its destruction has to
        // clear the static pointer, which would otherwise point at a dead object.
        Action_Zoom other;
        other.Load(WideString(u"Window"), &panel);
        Point(120, 120, true);
        other.HandleInput();
        other.Update(0.02f);
        ASSERT_EQ(Action_Zoom::GetOpenZoom(), &other);
    }
    EXPECT_EQ(Action_Zoom::GetOpenZoom(), nullptr);
}

TEST_F(ActionZoomTest, AMaskedTriggersSparklesLieOnThePixelsItIsHitOn)
{
    // The mask has to be in the loader before the action loads. Its one opaque pixel, (1, 2), lies
    // at (301, 202) on the screen once the mask is laid at (300, 200).
    host.loader.AddResource(MakeMask("spot", 4, 4, OpaqueAt(4, 4, {{1, 2}})));
    Action_Zoom well;
    well.Load(WideString(u"Well"), &panel);
    ASSERT_NE(well.trigger.mask, nullptr);
    ActionHL::ResetFrameCounts();
    std::int32_t sparkles = 0;
    for (int frame = 0; frame < 240; ++frame) {
        shader.LockVertexBuffers();
        well.Update(0.05f);
        shader.UnlockVertexBuffers();
        const EffectManager& running = well.triggerHighlight.sparkleManager;
        for (std::int32_t i = 0; i < running.effects.count; ++i) {
            const Vector3& at = static_cast<ActionSparkle*>(running.effects[i])->starShader.centre;
            EXPECT_EQ(at.x, 301);
            EXPECT_EQ(at.y, 202);
            ++sparkles;
        }
    }
    // Without this count the checks in the loop would also pass if no sparkle had ever appeared
    // during the 12 s.
    EXPECT_GT(sparkles, 0);
    // Half a pixel is added to aim at pixel centres: the first point falls in the opaque pixel,
    // the second in its transparent left neighbour.
    EXPECT_TRUE(well.trigger.HitTest(301.5f, 202.5f));
    EXPECT_FALSE(well.trigger.HitTest(300.5f, 202.5f));
}

// The window's border opening over 0.16 s as the trigger is clicked; its one act clicked,
// its picture fading out, and the window closing by itself 0.8 s after the picture has
// settled, again over 0.16 s.
TEST_F(ActionZoomTest, TheBorderDrawsItsCourse)
{
    shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 4096, 1);
    AddFakeGrid(host.loader, "ui_gameguide", 1024, 1024);
    AddFakeGrid(host.loader, "test.drawer", 64, 64);
    LoadScenes("<Study type=\"nav\">"
               "<Cupboard type=\"zoom\" x=\"100\" y=\"100\" width=\"50\" height=\"50\">"
               "<interaction name=\"Drawer\" type=\"click\"><zone x=\"20\" y=\"20\" width=\"60\" height=\"60\"/></interaction>"
               "<data><zoom name=\"test.drawer\" act=\"Drawer\" x=\"20\" y=\"20\" fadeParams=\"1,0\"/></data>"
               "</Cupboard></Study>");
    Action_Zoom cupboard;
    cupboard.Load(WideString(u"Cupboard"), &panel);
    DrawCourse course(shader, "Game/director/records/zoomborder.draws", "ZoomBorder", 0.05f);
    Frames(cupboard, course, 6, 0, 0);
    course.Note("trigger clicked");
    Frames(cupboard, course, 1, 120, 120, true);
    Frames(cupboard, course, 23, 0, 0);
    course.Note("the drawer clicked in the window at (560, 260)");
    Frames(cupboard, course, 1, 560, 260, true);
    // With the click's frame this makes 78 frames, or 1.3 s. The wait and the closing take 0.96 s
    // of it, which leaves 0.34 s for the picture to fade.
    Frames(cupboard, course, 77, 0, 0);
    EXPECT_EQ(cupboard.zoomState, Action_Zoom::closed);
    course.Check();
}

// A cupboard in the scene, its spot glinting (idle sparkles, two to four seconds apart
// while its act's objective is known); the spot clicked, the window opening over the
// darkened scene with the drawer in it; a click outside closing it; the spot clicked
// again, then the drawer, fading out in the window as the cupboard's picture dims in the
// scene; then the action stopped, drawing nothing.
TEST_F(ActionZoomTest, DrawsTheSceneSpotAndTheWindow)
{
    SetUpCourse();
    AddFakeGrid(host.loader, "ui_gameguide", 1024, 1024);
    AddFakeGrid(host.loader, "test.cupboard", 60, 80);
    AddFakeGrid(host.loader, "test.drawer", 64, 64);
    LoadScenes("<Study type=\"nav\">"
               "<Cupboard type=\"zoom\" x=\"100\" y=\"100\" width=\"50\" height=\"50\">"
               "<interaction name=\"Drawer\" type=\"click\" obj=\"Goal\">"
               "<zone x=\"20\" y=\"20\" width=\"60\" height=\"60\"/></interaction>"
               "<data><image name=\"test.cupboard\" act=\"Drawer\" x=\"95\" y=\"85\" fadeParams=\"1,0.4\" fadeTime=\"0.2\"/>"
               "<zoom name=\"test.drawer\" act=\"Drawer\" x=\"20\" y=\"20\" fadeParams=\"1,0\" fadeTime=\"0.2\"/></data>"
               "</Cupboard></Study>");
    GetCurrentProfile()->MarkStateSeen(Interaction(u"Cupboard", u"Drawer").objective);
    Action_Zoom cupboard;
    cupboard.Load(WideString(u"Cupboard"), &panel);
    DrawCourse course(shader, "Game/director/records/actionzoom.draws", "Action_Zoom");
    // These 240 frames last 4 s, as long as the longest gap between two glints.
    Frames(cupboard, course, 240, 0, 0);
    course.Note("the spot clicked");
    Frames(cupboard, course, 18, 120, 120, true);
    course.Note("a click outside the window");
    Frames(cupboard, course, 18, 0, 0, true);
    course.Note("the spot clicked again");
    Frames(cupboard, course, 18, 120, 120, true);
    course.Note("the drawer clicked in the window at (560, 260)");
    // In 0.4 s both fades of 0.2 s finish, but the 0.8 s wait doesn't, so the action is stopped
    // with its window still open.
    Frames(cupboard, course, 24, 560, 260, true);
    course.Note("stopped");
    cupboard.Stop();
    // Frames still calls Render on a stopped action and skips only the highlights, window and help
    // text, so Render itself has to draw nothing here.
    Frames(cupboard, course, 6, 0, 0);
    course.Check();
}

} // namespace
