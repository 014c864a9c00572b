/*
 * Tests the arrow's life from set-up to hidden, by a few calls, a number of whole frames and a
 * look at its state, alpha, position and the last frame's draws. The states met are -1 stopped, 0
 * hidden, 1 shown and 2 hiding. Setup leads to hidden when the sheet is there, Show to shown, and
 * Hide to hiding, which the next update ends. These calls change the state at once, while the
 * position and the fade in need a frame to follow.
 */
#include "Game/puzzles/rotateui.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class RotateUITest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    RotateUI arrow;

    // The grid has to exist before Setup, which otherwise leaves the arrow stopped. On return the
    // arrow is placed but still hidden, so a test calls Show itself.
    void SetUpPlaced()
    {
        AddGrid("ui_inventory", 1024, 512);
        arrow.Setup();
        arrow.SetPivot(400, 300);
        arrow.Place(-88, 88, 120);
    }

    void Frames(std::int32_t count) { driver.Run(arrow, count); }
    float Alpha() const { return arrow.sprite.GetAlpha(0); }
};

TEST_F(RotateUITest, WithoutTheInterfaceSheetItStaysStopped)
{
    arrow.Setup();
    arrow.Place(0, 0, 120);
    arrow.Show();
    Frames(3);
    EXPECT_EQ(arrow.state, -1);
    EXPECT_FALSE(arrow.IsShown());
    EXPECT_FALSE(arrow.HitTest(0, 0));
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(RotateUITest, SetupCutsTheArrowCellAndLeavesItHiddenAndUnplaced)
{
    AddGrid("ui_inventory", 1024, 512);
    arrow.Setup();
    const ImageInfo& image = arrow.sprite.image;
    EXPECT_EQ(image.frameWidth, 128);
    EXPECT_EQ(image.frameHeight, 128);
    // On a 1024 by 512 sheet a 128-pixel cell spans 128 / 1024 = 0.125 across and 128 / 512 = 0.25
    // down, so v = 0.75 is the first column of the last of four rows.
    EXPECT_FLOAT_EQ(image.u, 0);
    EXPECT_FLOAT_EQ(image.v, 0.75f);
    EXPECT_FLOAT_EQ(image.du, 0.125f);
    EXPECT_FLOAT_EQ(image.dv, 0.25f);
    EXPECT_EQ(arrow.sprite.blend[1], 4);
    EXPECT_EQ(arrow.state, 0);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(arrow.sprite.visible);
}

TEST_F(RotateUITest, PlaceScalesToTheSizeAndTheArrowSitsAtPivotPlusOffset)
{
    SetUpPlaced();
    // The requested size over the cell size: 120 / 128 = 0.9375.
    EXPECT_FLOAT_EQ(arrow.sprite.scaleX, 0.9375f);
    EXPECT_FLOAT_EQ(arrow.sprite.scaleY, 0.9375f);
    arrow.Show();
    Frames(1);
    // 400 - 88 = 312 and 300 + 88 = 388. The sum is taken in the update, so a moved pivot shows
    // only after another frame.
    EXPECT_FLOAT_EQ(arrow.sprite.x, 312);
    EXPECT_FLOAT_EQ(arrow.sprite.y, 388);
    // Anchored at its centre: 60 pixels each way.
    EXPECT_TRUE(arrow.HitTest(252, 328));
    EXPECT_TRUE(arrow.HitTest(371.9f, 447.9f));
    // The box runs from 252 to 372 across and 328 to 448 down; the left and top edges belong to
    // it, the right and bottom ones do not.
    EXPECT_FALSE(arrow.HitTest(251.9f, 388));
    EXPECT_FALSE(arrow.HitTest(312, 448));
    arrow.SetPivot(500, 300);
    Frames(1);
    EXPECT_FLOAT_EQ(arrow.sprite.x, 412) << "follows its pivot";
}

TEST_F(RotateUITest, FadesInToSevenTenthsOnTheSeventhFrame)
{
    SetUpPlaced();
    arrow.Show();
    Frames(6);
    // Alpha climbs at 1 / 0.15 per second, so six frames of 1/60 s give about 0.667. A seventh
    // would reach 0.778 and is capped at 0.7.
    EXPECT_NEAR(Alpha(), 6.0f / 60 / 0.15f, 1e-4f);
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(), 0.7f);
    Frames(10);
    EXPECT_FLOAT_EQ(Alpha(), 0.7f);
}

TEST_F(RotateUITest, HideVanishesAtOnceAndIsHiddenAfterTheNextUpdate)
{
    SetUpPlaced();
    arrow.Show();
    Frames(10);
    arrow.Hide();
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(arrow.state, 2);
    Frames(1);
    EXPECT_EQ(arrow.state, 0);
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(RotateUITest, ShowAndHideOnlyLeaveTheirOwnStartingState)
{
    struct Case {
        std::string name;
        std::function<void(RotateUI&)> reach; // from a placed, hidden arrow
        std::function<void(RotateUI&)> act;
        std::int32_t state;
    };
    const Case cases[] = {
        {"show while shown", [](RotateUI& a) { a.Show(); }, [](RotateUI& a) { a.Show(); }, 1},
        {"show while hiding", [](RotateUI& a) { a.Show(), a.Hide(); }, [](RotateUI& a) { a.Show(); }, 2},
        {"hide while hidden", [](RotateUI&) {}, [](RotateUI& a) { a.Hide(); }, 0},
        {"hide while hiding", [](RotateUI& a) { a.Show(), a.Hide(); }, [](RotateUI& a) { a.Hide(); }, 2},
        {"show while stopped", [](RotateUI& a) { a.Stop(); }, [](RotateUI& a) { a.Show(); }, -1},
        {"hide while stopped", [](RotateUI& a) { a.Stop(); }, [](RotateUI& a) { a.Hide(); }, -1},
    };
    SetUpPlaced();
    for (const Case& c : cases) {
        // Setup brings the arrow back to hidden whatever state the previous case left, so the
        // cases do not depend on their order.
        arrow.Setup();
        arrow.Place(0, 0, 120);
        c.reach(arrow);
        // A marker value, written after reach because the calls there may set the timer
        // themselves. If the ignored call restarted the timer, the marker would be gone even
        // though the state looked right.
        arrow.timer = 0.5f;
        c.act(arrow);
        EXPECT_EQ(arrow.state, c.state) << c.name;
        EXPECT_EQ(arrow.timer, 0.5f) << c.name << ": the timer restarted";
    }
}

TEST_F(RotateUITest, OnlyAShownPlacedArrowIsHitOrDrawn)
{
    AddGrid("ui_inventory", 1024, 512);
    arrow.Setup();
    arrow.Show();
    Frames(10);
    EXPECT_FALSE(arrow.HitTest(0, 0)) << "never placed";
    EXPECT_TRUE(driver.draws.empty()) << "never placed";

    arrow.Place(0, 0, 120);
    Frames(1);
    EXPECT_TRUE(arrow.HitTest(0, 0));
    EXPECT_EQ(driver.draws.size(), 1u);

    arrow.Hide();
    // The alpha is forced up by hand so that only the state can make the hit test refuse.
    arrow.sprite.SetAlpha(0, 0.7f);
    EXPECT_FALSE(arrow.HitTest(0, 0)) << "hiding, whatever its alpha";
    arrow.sprite.SetAlpha(0, 0);
    Frames(1);
    arrow.sprite.SetAlpha(0, 0.7f);
    EXPECT_EQ(arrow.state, 0);
    EXPECT_FALSE(arrow.HitTest(0, 0)) << "hidden, whatever its alpha";
}

TEST_F(RotateUITest, TheGlowIsDrawnOnlyWithTheArrow)
{
    SetUpPlaced();
    arrow.SetHighlight(true);
    EXPECT_FLOAT_EQ(arrow.sprite.GetAlpha(1), 0.7f) << "set while hidden";
    Frames(1);
    EXPECT_TRUE(driver.draws.empty());

    arrow.Show();
    Frames(7);
    // Seven frames leave two draws, the arrow and then the glow over it, because the list holds
    // the last frame only.
    ASSERT_EQ(driver.draws.size(), 2u);
    EXPECT_EQ(driver.draws[0].state, 3);
    EXPECT_EQ(driver.draws[1].state, 4);

    arrow.SetHighlight(false);
    Frames(1);
    EXPECT_EQ(driver.draws.size(), 1u);
    arrow.SetHighlight(true);
    arrow.Hide();
    Frames(1);
    EXPECT_TRUE(driver.draws.empty());
    EXPECT_FLOAT_EQ(arrow.sprite.GetAlpha(1), 0.7f) << "kept while hidden";
}

// Shown beside its tile, lit under the pointer, turned with the tile, hidden.
TEST_F(RotateUITest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/rotateui.draws", "RotateUI");
    driver.course = &course;
    SetUpPlaced();
    Frames(6);
    course.Note("show");
    arrow.Show();
    Frames(18);
    course.Note("highlight");
    arrow.SetHighlight(true);
    Frames(12);
    course.Note("turn an eighth");
    // Pi / 4, which is 45 degrees.
    arrow.SetAngle(0.7853982f);
    Frames(12);
    course.Note("highlight off, hide");
    arrow.SetHighlight(false);
    arrow.Hide();
    Frames(12);
    course.Check();
}

} // namespace
