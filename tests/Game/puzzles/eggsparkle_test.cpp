#include "Game/puzzles/eggsparkle.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

// A red pedestal's sparkle at (340, 492), its pictures loaded.
class EggSparkleTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    EggSparkle sparkle;

    void SetUp() override
    {
        AddTexture("sliver", 32, 32);
        AddTexture("star2", 32, 32);
    }
};

// Started with half a second's delay, it fades in and runs; told to, it fades out and ends.
TEST_F(EggSparkleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/eggsparkle.draws", "EggSparkle");
    driver.course = &course;
    sparkle.Start(0xFFFF4020, 340, 492, 1, 0.5f, 7);
    for (int i = 0; i < 150; ++i)
        driver.Frame({&sparkle});
    course.Note("fades out");
    sparkle.FadeOut();
    for (int i = 0; i < 60 && sparkle.IsActive(); ++i)
        driver.Frame({&sparkle});
    ASSERT_FALSE(sparkle.IsActive());
    driver.Frame({&sparkle});
    course.Check();
}

} // namespace
