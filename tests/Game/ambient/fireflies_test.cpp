/*
 * Checks a swarm of fireflies kept in a linked list, whose links are slot numbers and end at -1.
 * Setup pre-warms the swarm at once, so the list can be walked before a frame is stepped. New
 * flies join at the tail, and one with a negative age is in the list but not yet drawn. Tests read
 * ages, positions and the tail straight from the list and compare them with the drawn count or the
 * birth rate.
 */
#include "Game/ambient/fireflies.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FirefliesTest : public EffectFixture {
protected:
    Fireflies swarm;
    EffectDriver driver{shader};
    FRect area;

    FirefliesTest()
    {
        AddGrid("firefly", 128, 64);
        AddGrid("fireflyglow", 64, 64);
        AddGrid("flare5", 32, 32);
        area.Set(200, 100, 600, 400);
    }

    // Leaves out the flies still waiting with a negative age, so the result can be compared with
    // drawnCount.
    std::int32_t BornCount() const
    {
        std::int32_t born = 0;
        for (std::int32_t i = swarm.flies.head; i != -1; i = swarm.flies.node(i).next)
            born += swarm.flies[i].age >= 0 ? 1 : 0;
        return born;
    }
};

TEST_F(FirefliesTest, SetupPrewarmsThirtyOneStepsAndFliesLieDeeperTowardsTheTop)
{
    swarm.Setup(area, 5000, 20000, 2);
    EXPECT_TRUE(swarm.IsActive());
    // 31 steps of 0.1 s. At 2 flies a second that is 6.2 births, hence about 6 in the list.
    EXPECT_NEAR(swarm.clock, 3.1f, 1e-4f);
    EXPECT_NEAR(swarm.flies.Count(), 6, 1);
    for (std::int32_t i = swarm.flies.head; i != -1; i = swarm.flies.node(i).next) {
        const Firefly& fly = swarm.flies[i];
        if (fly.age > 0)
            continue; // moved since its birth
        // Back on the screen, the birth row tells the depth: 20000 at the top, 5000 at the bottom.
        const float row = (fly.position.y - 384) * 640 / fly.position.z + 384;
        EXPECT_GE(row, 100 - 0.01f);
        // Halfway down, at row 300, the depth is 20000 - 15000 * 200 / 400 = 12500.
        EXPECT_NEAR(fly.position.z, 20000 + (5000 - 20000) * (row - 100) / 400, 0.5f);
    }
}

TEST_F(FirefliesTest, AZeroFrameSpawnsAndAgesNothingYetDrawsEveryBornFly)
{
    swarm.Setup(area, 5000, 20000, 2);
    driver.Frame({&swarm});
    std::vector<float> ages;
    for (std::int32_t i = swarm.flies.head; i != -1; i = swarm.flies.node(i).next)
        ages.push_back(swarm.flies[i].age);
    const std::int32_t born = BornCount();
    ASSERT_GT(born, 0);
    driver.Frame({&swarm}, {}, 0);
    std::size_t n = 0;
    for (std::int32_t i = swarm.flies.head; i != -1; i = swarm.flies.node(i).next)
        EXPECT_EQ(swarm.flies[i].age, ages[n++]);
    // The same number of flies as before shows that the empty frame brought no new one.
    EXPECT_EQ(n, ages.size());
    EXPECT_EQ(swarm.drawnCount, born);
}

TEST_F(FirefliesTest, ADelayedFlyShowsOnceItsDoublyAdvancedAgeReachesZero)
{
    // One fly in 1000 s: none will be born during the test, and clearing the list removes any from
    // the pre-warm, so the drawn count speaks for the waiting fly alone.
    swarm.Setup(area, 5000, 20000, 0.001f);
    swarm.flies.Clear();
    Firefly waiting{};
    waiting.age = -0.1f;
    waiting.life = 5;
    waiting.position = {640, 384, 5000};
    swarm.flies.PushBack(waiting);
    const float dt = 0.04f;
    // Each frame adds 0.04 twice: -0.1 becomes -0.02, still hidden, and the next frame takes it to
    // 0.06.
    driver.Frame({&swarm}, {}, dt);
    EXPECT_EQ(swarm.drawnCount, 0) << "age -0.02";
    driver.Frame({&swarm}, {}, dt);
    EXPECT_EQ(swarm.drawnCount, 1) << "age 0.06";
    EXPECT_FLOAT_EQ(swarm.flies[swarm.flies.head].age, -0.1f + 4 * dt);
}

TEST_F(FirefliesTest, HalfAFlyASecondComesEveryTwoSeconds)
{
    swarm.Setup(area, 3000, 8000, 0.5f);
    std::vector<std::int32_t> birthFrames;
    // The last fly of the pre-warm is noted first, so that it is not taken for a birth in frame 0.
    std::int32_t tail = swarm.flies.tail;
    float tailPhase = tail == -1 ? 0 : swarm.flies[tail].orbitPhase;
    for (std::int32_t frame = 0; frame < 60 * 30; ++frame) {
        driver.Frame({&swarm});
        const std::int32_t now = swarm.flies.tail;
        // A new fly may be given the slot number of one that has ended, so the number alone could
        // hide a birth; a changed orbit phase gives it away. An emptied list is no birth.
        if (now != -1 && (now != tail || swarm.flies[now].orbitPhase != tailPhase))
            birthFrames.push_back(frame);
        tail = now;
        tailPhase = now == -1 ? 0 : swarm.flies[now].orbitPhase;
    }
    // 30 s at one fly every 2 s give 15, or one more or less depending on where the pre-warm left
    // off.
    ASSERT_GE(birthFrames.size(), 14u);
    EXPECT_LE(birthFrames.size(), 16u);
    for (std::size_t i = 1; i < birthFrames.size(); ++i)
        EXPECT_NEAR(birthFrames[i] - birthFrames[i - 1], 120, 1);
}

TEST_F(FirefliesTest, StopEmptiesTheSwarm)
{
    swarm.Setup(area, 5000, 20000, 2);
    swarm.Stop();
    EXPECT_FALSE(swarm.IsActive());
    EXPECT_TRUE(swarm.flies.IsEmpty());
    driver.Frame({&swarm});
    EXPECT_TRUE(driver.draws.empty());
}

// A pre-warmed swarm rising and glowing up and out, until the flies of the pre-warm have
// given way to later ones (each lives 1.5 to 3 s and waits up to 2 s to be born).
TEST_F(FirefliesTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/fireflies.draws", "Fireflies", 0.25f);
    driver.course = &course;
    swarm.Setup(area, 5000, 20000, 2);
    driver.Run(swarm, 180);
    // Recording resumes at 6 s, later than the 5 s a pre-warmed fly can last at most (2 s waiting,
    // 3 s alive), and runs to 7 s.
    course.PassUnseen(3, 0.5f);
    driver.Run(swarm, 4 * 60);
    course.Check();
}

} // namespace
