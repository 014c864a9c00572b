/*
 * Records every draw of one sparkle from its delayed start through its release to its end, then
 * checks the recording.
 */
#include "Game/puzzles/tilesparkle.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

namespace {

class TileSparkleTest : public EffectFixture {
protected:
    TileSparkle sparkle;
    EffectDriver driver{shader};

    void SetUp() override
    {
        AddTexture("sliver", 32, 32);
        AddTexture("star2", 32, 32);
    }
};

// Started about a tile after a short delay, it glows, then is released and runs out.
TEST_F(TileSparkleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/tilesparkle.draws", "TileSparkle");
    driver.course = &course;
    sparkle.Start(640, 400, 1, 0.1f);
    driver.Run(sparkle, 60);
    course.Note("release");
    sparkle.Release(0);
    // The count caps the wait, so a sparkle that stays active after its release fails the
    // assertion below instead of looping forever.
    for (int i = 0; i < 300 && sparkle.IsActive(); ++i)
        driver.Run(sparkle, 1);
    ASSERT_FALSE(sparkle.IsActive()) << "its particles never ran out";
    driver.Run(sparkle, 6);
    course.Check();
}

} // namespace
