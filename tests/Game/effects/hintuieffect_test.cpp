/*
 * Checks the ring of stars that gathers around a point, holds while turning slowly, and fades out.
 * Start sets the centre, radius and delay; the frames run by the driver then move eight emission
 * sources, whose offsets the tests read to measure radius and angle. Times are counted in frames
 * of EffectDriver::frameSeconds, so the checks allow about a frame of error. The last test
 * compares a full run with a record.
 */
#include "Game/effects/hintuieffect.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class HintUIEffectTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    HintUIEffect effect;
    TextureGrid* star = AddGrid("star5", 16, 16);
    const Vector3 centre{1086, 692, 0};

    // Distance of each emission source from the centre.
    std::vector<float> SourceRadii() const
    {
        std::vector<float> radii;
        for (std::int32_t i = 0; i < effect.emitter.sources.count; ++i) {
            const Vector3& at = effect.emitter.sources[i].offset;
            // Offsets are absolute positions, so the centre is subtracted before measuring.
            radii.push_back(std::hypot(at.x - centre.x, at.y - centre.y));
        }
        return radii;
    }

    // Frames until the effect is idle; -1 when it runs past the limit.
    std::int32_t FramesToEnd(std::int32_t limit)
    {
        // Counting from 1 makes the result the number of frames run, including the one in which
        // the effect stopped.
        for (std::int32_t i = 1; i <= limit; ++i) {
            driver.Run(effect, 1);
            if (!effect.IsActive())
                return i;
        }
        return -1;
    }
};

TEST_F(HintUIEffectTest, TheRingGathersFromSixTimesItsRadiusOntoAtLeast32Pixels)
{
    struct Case {
        float radius;
        float ring;
    };
    // A radius of 10 is raised to the minimum of 32, while 48 is kept; the ring then starts at 192
    // or 288 pixels.
    const Case cases[] = {{10, 32}, {48, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        effect.Start(&centre, c.radius, 5, 0);
        EXPECT_EQ(effect.baseRadius, c.ring);
        driver.Run(effect, 1);
        ASSERT_EQ(effect.emitter.sources.count, 8);
        for (const float r : SourceRadii())
            EXPECT_NEAR(r, 6 * c.ring, 0.01f * c.ring);
        // One frame has already run, so one is taken off to land on 0.6 s, half of the 1.2 s
        // gathering.
        driver.Run(effect, static_cast<std::int32_t>(0.6f / EffectDriver::frameSeconds) - 1);
        // At half time a quarter of the way is done, so the ring gathers speed as it closes: 48 *
        // 4.75 = 228 pixels, where an even pace would give 168.
        for (const float r : SourceRadii())
            EXPECT_NEAR(r, c.ring * (1 + 5 * 0.75f), 0.05f * c.ring) << "halfway";
        // The extra frame carries the ring past the end of the gathering, where it rests on its
        // final radius and the state changes.
        driver.Run(effect, static_cast<std::int32_t>(0.6f / EffectDriver::frameSeconds) + 1);
        for (const float r : SourceRadii())
            EXPECT_NEAR(r, c.ring, 0.01f);
        EXPECT_EQ(effect.state, 1);
    }
}

TEST_F(HintUIEffectTest, GathersHoldsAndFadesInSixPointFourSeconds)
{
    effect.Start(&centre, 48, 5, 0);
    driver.Run(effect, 9);
    EXPECT_NEAR(effect.emitter.GetGroupAlpha(0), 0.5f, 0.01f) << "fading in over 0.3 s";
    driver.Run(effect, static_cast<std::int32_t>(3 / EffectDriver::frameSeconds));
    EXPECT_EQ(effect.emitter.GetGroupAlpha(0), 1);
    EXPECT_GT(effect.emitter.GetParticleCount(), 20);
    // Starting again while it runs resets its time, so the full 6.4 s are measured from here.
    effect.Start(&centre, 48, 5, 0);
    // Should the effect never end, the -1 gives a negative time and the check fails.
    EXPECT_NEAR(static_cast<float>(FramesToEnd(600)) * EffectDriver::frameSeconds, 6.4f, 1.5f * EffectDriver::frameSeconds);
    effect.Start(&centre, 48, 5, 1);
    EXPECT_NEAR(static_cast<float>(FramesToEnd(600)) * EffectDriver::frameSeconds, 7.4f, 1.5f * EffectDriver::frameSeconds) << "after a delay of 1 s";
}

TEST_F(HintUIEffectTest, TheRingTurnsSlowly)
{
    effect.Start(&centre, 48, 5, 0);
    // After 1.5 s the 1.2 s gathering is over, so the radius is fixed and the source moves by
    // turning alone.
    driver.Run(effect, static_cast<std::int32_t>(1.5f / EffectDriver::frameSeconds));
    const Vector3 before = effect.emitter.sources[0].offset;
    driver.Run(effect, 60);
    const Vector3 after = effect.emitter.sources[0].offset;
    // The plain difference of angles holds as long as the source does not cross the jump of atan2
    // at plus or minus pi in this second.
    const float turned = std::atan2(after.y - centre.y, after.x - centre.x) -
                         std::atan2(before.y - centre.y, before.x - centre.x);
    EXPECT_NEAR(turned, 0.15f * 3.14159265f, 0.01f) << "0.15 pi per second";
}

TEST_F(HintUIEffectTest, DrawsItsStarsInTheCurrentView)
{
    effect.Start(&centre, 48, 5, 0);
    // The driver fails the test when Render changes a transform.
    driver.Run(effect, 60);
    ASSERT_FALSE(driver.draws.empty());
    for (const auto& draw : driver.draws) {
        EXPECT_EQ(draw.texture, star->slices[0].texture);
        EXPECT_EQ(draw.state, 7);
    }
}

// A hint finding nothing here: the ring of stars gathers on the button, holds and fades.
TEST_F(HintUIEffectTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/effects/records/hintuieffect.draws", "HintUIEffect", 0.25f);
    driver.course = &course;
    effect.Start(&centre, 48, 5, 0);
    // 600 frames are 10 s, ample for the 6.4 s course; reaching the limit fails the test.
    ASSERT_TRUE(driver.RunUntilIdle(effect, 600));
    course.Check();
}

} // namespace
