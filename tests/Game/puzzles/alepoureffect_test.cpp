#include "Game/puzzles/alepoureffect.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

// The still's ale with its pictures loaded.
class AlePourEffectTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    AlePourEffect pour;

    void SetUp() override
    {
        AddTexture("puzzle.ale", 64, 128);
        AddTexture("puzzle.ale_anim", 256, 192);
        AddTexture("cloud6", 32, 32);
    }
};

// Started, the stream fades in, runs its four seconds and fades out, while the foam goes on
// rising from the mug.
TEST_F(AlePourEffectTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/alepoureffect.draws", "AlePourEffect", 0.25f);
    driver.course = &course;
    pour.Start();
    for (int i = 0; i < 600 && pour.state != 2; ++i)
        driver.Frame({&pour});
    ASSERT_EQ(pour.state, 2) << "the ale has run";
    for (int i = 0; i < 60; ++i)
        driver.Frame({&pour});
    course.Check();
}

} // namespace
