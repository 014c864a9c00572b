#include "Game/scenes/cutscenes/gameintroframe2.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using GameIntroFrame2Test = FrameFixture;

// The second panel of the opening story, its leaves blowing from before its start.
TEST_F(GameIntroFrame2Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/gameintroframe2.draws", "GameIntroFrame2");
    PlayCourse<GameIntroFrame2>(course, 4, 8);
}

} // namespace
