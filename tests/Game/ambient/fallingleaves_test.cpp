/*
 * Checks how leaves are born, carried by the wind, given a picture frame and drawn. Setup takes
 * the screen area, depth range, life range and birth rate, and SetSource then adds wind and
 * flutter. Tests of single leaves use a rate of zero and call Spawn themselves, so they know which
 * slot a leaf takes; the others let the driver's frames bring the births. A pre-run asked for in
 * Setup happens only at the first frame, so a source set in between is already in place for it.
 */
#include "Game/ambient/fallingleaves.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

class FallingLeavesTest : public EffectFixture {
protected:
    FallingLeaves leaves;
    EffectDriver driver{shader};
    FRect area;
    Vector2 depths{2000, 6000};
    Vector2 lives{10, 10};

    FallingLeavesTest()
    {
        AddGrid("leaves", 256, 64);
        area.Set(100, 100, 800, 300);
    }

    // Counts leaves still waiting to appear as well: they are alive with a negative age.
    std::int32_t AliveCount() const
    {
        std::int32_t alive = 0;
        for (std::int32_t i = 0; i < leaves.leaves.count; ++i)
            alive += leaves.leaves[i].alive ? 1 : 0;
        return alive;
    }

    // Leaves drifting down and to the left in the wind, drawn for that many frames, then
    // for the later frames given from 10 s on, when every leaf of the pre-run has ended.
    void PlayCourse(const char* record, bool prerun, std::int32_t frames, std::int32_t laterFrames = 0)
    {
        DrawCourse course(shader, std::string("Game/ambient/records/") + record, "FallingLeaves", 0.25f);
        driver.course = &course;
        leaves.Setup(&area, &depths, &lives, 4, prerun);
        const Vector3 wind{-300, 200, 100};
        leaves.SetSource(&wind, 0.3f, 1);
        driver.Run(leaves, frames);
        if (laterFrames > 0) {
            // With 180 frames, 3 s have been drawn, so 7 s pass unseen. The 600 later frames last
            // 10 s and end at 13 s, which leaves 10 s to 13 s on record.
            course.PassUnseen(10 - frames * EffectDriver::frameSeconds, 0.5f);
            driver.Run(leaves, laterFrames);
        }
        course.Check();
    }
};

TEST_F(FallingLeavesTest, WithoutASourceLeavesStayWhereTheyAreBorn)
{
    leaves.Setup(&area, &depths, &lives, 0, false);
    leaves.Spawn(0);
    // A reference, so it follows the leaf through the frames, while the copy below keeps the birth
    // position.
    const Leaf& leaf = leaves.leaves[0];
    const Vector3 born = leaf.position;
    EXPECT_GE(born.z, 2000);
    EXPECT_LE(born.z, 6000);
    // ProjectToScreen overwrites its argument, so it is given a copy and the world position stays
    // for the comparison after the frames.
    Vector3 onScreen = born;
    leaves.camera.ProjectToScreen(onScreen);
    EXPECT_GE(onScreen.x, 100 - 0.01f);
    EXPECT_LE(onScreen.x, 900 + 0.01f);
    for (std::int32_t i = 0; i < 60; ++i)
        driver.Frame({&leaves});
    // Exact equality is meant: without a source nothing may be added to the position, not even a
    // rounding error.
    EXPECT_EQ(leaf.position.x, born.x);
    EXPECT_EQ(leaf.position.y, born.y);
    EXPECT_EQ(leaves.drawnCount, 1);
}

TEST_F(FallingLeavesTest, ASourceDriftsThemAndFlutterSwingsThem)
{
    leaves.Setup(&area, &depths, &lives, 0, false);
    const Vector3 wind{100, 0, 0};
    leaves.SetSource(&wind, 0, 0);
    leaves.Spawn(0);
    const Leaf& leaf = leaves.leaves[0];
    const Vector3 born = leaf.position;
    for (std::int32_t i = 0; i < 60; ++i)
        driver.Frame({&leaves});
    // 60 frames of 1/60 s at 100 units a second.
    EXPECT_NEAR(leaf.position.x - born.x, 100, 1);
    EXPECT_NEAR(leaf.position.y, born.y, 1e-3f);

    leaves.SetSource(&wind, 0, 1);
    leaves.Spawn(0);
    // The first leaf is 1 s into its 10 s life and keeps slot 0, so the new one lands in slot 1.
    const Leaf& fluttering = leaves.leaves[1];
    const Vector3 start = fluttering.position;
    for (std::int32_t i = 0; i < 60; ++i)
        driver.Frame({&leaves});
    // The wind blows along x alone, so movement in y or z can come only from the flutter.
    EXPECT_GT(std::fabs(fluttering.position.y - start.y) + std::fabs(fluttering.position.z - start.z), 1);
}

TEST_F(FallingLeavesTest, OneFrameImagesUseFrameZero)
{
    leaves.Setup(&area, &depths, &lives, 0, false);
    std::set<std::int32_t> frames;
    // No frame is stepped, so no leaf ends and birth i fills slot i. Fifty births give each of the
    // five picture frames ample chance to turn up.
    for (std::int32_t i = 0; i < 50; ++i) {
        leaves.Spawn(0);
        frames.insert(leaves.leaves[i].frame);
    }
    EXPECT_EQ(frames.size(), 5u);
    ImageInfo single;
    single.SetWholeTexture(nullptr);
    leaves.SetImage(&single);
    // The 50 earlier leaves still hold their slots, so these births go to slots 50 to 99 and are
    // the first with the new picture.
    for (std::int32_t i = 50; i < 100; ++i) {
        leaves.Spawn(0);
        EXPECT_EQ(leaves.leaves[i].frame, 0);
    }
}

TEST_F(FallingLeavesTest, SlowRatesBringLeavesAtIrregularGaps)
{
    leaves.Setup(&area, &depths, &lives, 0.2f, false);
    std::set<float> delays;
    std::int32_t births = 0;
    for (std::int32_t frame = 0; frame < 60 * 60; ++frame) {
        const std::int32_t before = AliveCount();
        driver.Frame({&leaves});
        // A birth shows as a rise in the count at once, even if the leaf is to wait before it is
        // seen.
        if (AliveCount() > before) {
            ++births;
            for (std::int32_t i = 0; i < leaves.leaves.count; ++i) {
                const Leaf& leaf = leaves.leaves[i];
                if (leaf.alive && leaf.age < 0) {
                    // The gap at this rate is 1 / 0.2 = 5 s, and no leaf may wait longer than one
                    // and a half gaps, 7.5 s.
                    EXPECT_GT(leaf.age, -7.5f);
                    delays.insert(leaf.age);
                }
            }
        }
    }
    EXPECT_NEAR(births, 12, 1) << "one leaf every 5 s";
    EXPECT_GT(delays.size(), 8u) << "each with its own delay";
}

TEST_F(FallingLeavesTest, APrerunFillsTheSceneAtTheFirstUpdate)
{
    leaves.Setup(&area, &depths, &lives, 2, true);
    EXPECT_EQ(AliveCount(), 0);
    driver.Frame({&leaves});
    // 16 leaves are 8 s of births at 2 a second; with lives of 10 s none of them has ended yet.
    EXPECT_NEAR(AliveCount(), 16, 2);
    EXPECT_GT(leaves.drawnCount, 10);
    leaves.Stop();
    driver.Frame({&leaves});
    EXPECT_TRUE(driver.draws.empty());
}

// Leaves pre-run at the first frame, drifting down and to the left in the wind; then from
// 10 s, when those of the pre-run (living 10 s) have given way to later ones, to 13 s, past
// the slowest flutter (every 6.7 s).
TEST_F(FallingLeavesTest, DrawsItsCourse)
{
    PlayCourse("fallingleaves.draws", true, 180, 10 * 60);
}

// Set up without the pre-run, the leaves start from none and thicken as they are born.
TEST_F(FallingLeavesTest, DrawsItsCourseWithoutPrerun)
{
    PlayCourse("fallingleavesfresh.draws", false, 120);
}

} // namespace
