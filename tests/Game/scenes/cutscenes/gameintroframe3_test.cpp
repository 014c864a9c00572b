#include "Game/scenes/cutscenes/gameintroframe3.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using GameIntroFrame3Test = FrameFixture;

// The last panel of the opening story: the figures in the water and the rising ripples.
TEST_F(GameIntroFrame3Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/gameintroframe3.draws", "GameIntroFrame3", 0.25f);
    PlayCourse<GameIntroFrame3>(course, 8, 12);
}

} // namespace
