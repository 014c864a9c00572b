/*
 * Runs trees for a frame or more and compares the vertices they wrote to the shared buffer with
 * the bend worked out by hand. A tree turns a point about its pivot by its angle times the point's
 * distance from the pivot, as a share of the picture's diagonal; bending by height shifts whole
 * rows instead. An attached branch is updated and drawn through its trunk, so the trunk alone goes
 * to the driver. The Waterfall tests check that it stays idle and draw its empty course.
 */
#include "Game/effects/treeanimation.h"
#include "Game/effects/waterfall.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TreeAnimationTest : public EffectFixture {
protected:
    static constexpr float width = 200;
    static constexpr float height = 100;
    TreeAnimation tree;
    EffectDriver driver{shader};

    // The size must match width and height above, which the expected positions are worked out
    // from.
    TreeAnimationTest() { AddGrid("tree", 200, 100); }

    // Held at the angle: no wind, no spring.
    void HoldAt(TreeAnimation& t, float angle)
    {
        t.SetSway(0, 0.4f, TreeAnimation::defaultStiffness);
        // With the rest angle equal to the angle the spring has nothing to pull at, and zero
        // velocity leaves no swing to carry on.
        t.angle = t.restAngle = angle;
        t.velocity = 0;
    }

    SpriteVertex Vertex(const TreeAnimation& t, std::int32_t row, std::int32_t column, std::int32_t edge) const
    {
        // A row is a strip with two vertices at each column line: two columns have three lines, so
        // six vertices. Rows count from the top; edge 0 is a row's lower edge and edge 1 its
        // upper. Row 3, column 1, edge 0 is vertex 3 * 6 + 2 = 20. The tree must have been through
        // a frame first.
        const std::int32_t perRow = 2 * (t.columns + 1);
        return shader.VertexAt<SpriteVertex>(sharedVertexKey, t.strips.firstVertex + row * perRow + 2 * column + edge);
    }
};

TEST_F(TreeAnimationTest, ThePivotStaysAndCornersTurnByTheirDistanceFromIt)
{
    const float angle = 0.3f;
    struct Case {
        const char* pivot;
        float ax, ay;
        std::int32_t column; // of the top corner looked at
        float dx, dy;        // that corner from the pivot
        float turn;          // of the angle
    };
    // For the bottom centre the corner is sqrt(20000) away and the diagonal is sqrt(50000), so it
    // turns by 0.632 of the angle, 0.19 for 0.3. From the bottom left the far top corner is a
    // whole diagonal away and turns by all of it.
    const Case cases[] = {
        {"bottom centre", 0.5f, 1, 0, -width / 2, -height,
         std::sqrt((width * width / 4 + height * height) / (width * width + height * height))},
        {"bottom left", 0, 1, 2, width, -height, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pivot);
        tree.SetupWhole("tree", 2, 1);
        tree.SetAnchor(c.ax, c.ay);
        tree.SetPosition(500, 400);
        HoldAt(tree, angle);
        driver.Frame({&tree});
        const SpriteVertex pivot = Vertex(tree, 0, c.column == 0 ? 1 : 0, 0);
        EXPECT_FLOAT_EQ(pivot.x, 500);
        EXPECT_FLOAT_EQ(pivot.y, 400);
        const float p = angle * c.turn;
        const SpriteVertex corner = Vertex(tree, 0, c.column, 1);
        // A rotation with y pointing down: a positive angle carries points above the pivot to the
        // left.
        EXPECT_NEAR(corner.x, 500 + c.dx * std::cos(p) + c.dy * std::sin(p), 1e-3f);
        EXPECT_NEAR(corner.y, 400 + c.dy * std::cos(p) - c.dx * std::sin(p), 1e-3f);
    }
}

TEST_F(TreeAnimationTest, BendingByHeightSlidesWholeRows)
{
    tree.SetupWhole("tree", 2, 4);
    tree.SetBendByHeight();
    HoldAt(tree, 0.2f);
    driver.Frame({&tree});
    // This starting value is not compared: the first row visited is the pivot's, which sets it to
    // its own slide.
    float previous = -1;
    for (std::int32_t row = 3; row >= 0; --row) { // bottom to top
        const float slide = Vertex(tree, row, 0, 0).x - 0;
        // At rest the column lines are 100 pixels apart, so taking that off must leave the same
        // slide across the row.
        for (std::int32_t column = 1; column <= 2; ++column)
            EXPECT_NEAR(Vertex(tree, row, column, 0).x - static_cast<float>(column) * width / 2, slide, 1e-3f);
        if (row == 3) {
            EXPECT_FLOAT_EQ(slide, 0) << "the pivot's row";
        } else {
            EXPECT_LT(slide, previous) << "higher rows slide further";
        }
        previous = slide;
    }
}

TEST_F(TreeAnimationTest, ABranchFollowsItsTrunkWithoutWindOfItsOwn)
{
    TreeAnimation branch;
    tree.SetupWhole("tree", 2, 2);
    tree.SetPosition(500, 400);
    HoldAt(tree, 0.05f);
    // Undoes part of HoldAt so that the spring moves the trunk in this frame. The expected values
    // therefore use the trunk's angle after the frame, which the branch must have followed.
    tree.restAngle = 0;
    branch.SetupWhole("tree", 2, 2);
    branch.SetChildSway(5, DegToRad(2));
    tree.AttachChild(&branch, 60, -80, 10);
    driver.Frame({&tree});
    EXPECT_EQ(branch.windAmplitude, 0);
    EXPECT_EQ(branch.windForce, 0);
    // The joint lies 100 pixels from the pivot against a diagonal of 223.6, so it turns by 0.447
    // of the trunk's angle. The branch's rest angle is that turn times the 10 given to
    // AttachChild.
    const float p = tree.angle * std::sqrt((60.0f * 60 + 80 * 80) / (width * width + height * height));
    EXPECT_FLOAT_EQ(branch.restAngle, 10 * p);
    EXPECT_FLOAT_EQ(branch.x, 500 + 60 * std::cos(p) - 80 * std::sin(p));
    EXPECT_GT(branch.angle, 0) << "pulled towards its rest angle";
    EXPECT_LT(branch.angle, branch.restAngle) << "damped";
    EXPECT_EQ(driver.draws.size(), 4u) << "the trunk's two rows, then the branch's";

    // Stopping the trunk also lets go of its branches.
    tree.Stop();
    EXPECT_EQ(tree.branches.count, 0);
}

TEST_F(TreeAnimationTest, WindSwaysATreeAndAMissingImageLeavesItIdle)
{
    tree.SetupWhole("tree", 1, 1);
    for (std::int32_t i = 0; i < 120; ++i)
        driver.Frame({&tree});
    EXPECT_NE(tree.angle, 0);
    EXPECT_LT(std::fabs(tree.angle), 0.1f);
    // Set up again over the tree that has just swayed for two seconds: a missing image must not
    // leave the earlier one running.
    tree.SetupWhole("no such tree", 1, 1);
    EXPECT_FALSE(tree.IsActive());
}

class WaterfallTest : public EffectFixture {};

TEST_F(WaterfallTest, NothingArmsItSoItStaysInactive)
{
    Waterfall waterfall;
    EXPECT_FALSE(waterfall.IsActive());
    waterfall.Update(0.5f);
    EXPECT_FALSE(waterfall.IsActive());
    waterfall.Stop();
    EXPECT_EQ(waterfall.state, -1);
}

// A foliage trunk swaying in the wind with a twig that follows it; then from 12 s, when
// the wind, a cycle of 10 s that a tree joins 0 to 5 s in, blows its second cycle, to 20 s.
TEST_F(TreeAnimationTest, DrawsItsCourse)
{
    AddGrid("test.foliage", 512, 512);
    DrawCourse course(shader, "Game/effects/records/treeanimation.draws", "TreeAnimation", 0.5f);
    driver.course = &course;
    TreeAnimation twig;
    // The twig is cut from the right half of the sheet and the trunk from the left. Anchors are
    // shares of the piece: 0.328125 of 256 and 0.13671875 of 512 put the twig's pivot at pixel 84,
    // 70.
    twig.Setup("test.foliage", FRect{256, 0, 256, 512}, 2, 2);
    twig.SetAnchor(0.328125f, 0.13671875f);
    twig.SetChildSway(3, DegToRad(3));
    tree.Setup("test.foliage", FRect{0, 0, 256, 512}, 5, 5);
    tree.SetAnchor(0.2734375f, 0.83984375f);
    tree.SetPosition(66, 659);
    tree.SetSway(DegToRad(10), 1, DegToRad(2));
    tree.AttachChild(&twig, 14, -360, 6);
    driver.Run(tree, 360);
    course.PassUnseen(6, 1);
    // Six seconds have run, so 14 more reach 20 s; the first six of them pass unseen, up to 12 s.
    driver.Run(tree, 14 * 60 + 1);
    course.Check();
}

// A wide stack bent by height only: its rows shift sideways by their height above the
// pivot, however far out they reach; and again from 12 s to 20 s, in the wind's next cycle.
TEST_F(TreeAnimationTest, DrawsItsCourseBentByHeight)
{
    AddGrid("test.foliage", 512, 512);
    DrawCourse course(shader, "Game/effects/records/treeanimationbyheight.draws", "TreeAnimation", 0.5f);
    driver.course = &course;
    tree.SetupWhole("test.foliage", 4, 4);
    tree.SetBendByHeight();
    tree.SetPosition(400, 700);
    tree.SetSway(DegToRad(10), 1, DegToRad(2));
    driver.Run(tree, 180);
    course.PassUnseen(9, 1);
    // From 3 s on to 20 s, with the nine seconds up to 12 s unseen.
    driver.Run(tree, 17 * 60 + 1);
    course.Check();
}

// Nothing arms the pooled waterfall, so the ambient pools' frames draw nothing of it.
TEST_F(WaterfallTest, DrawsItsCourse)
{
    EffectDriver driver{shader};
    DrawCourse course(shader, "Game/effects/records/waterfall.draws", "Waterfall", 0.5f);
    driver.course = &course;
    Waterfall waterfall;
    driver.Run(waterfall, 120);
    course.Check();
}

} // namespace
