#include "Game/scenes/cutscenes/gameintroframe1.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using GameIntroFrame1Test = FrameFixture;

// The story's first panel, shown at once, its storm clouds gathering from its start.
TEST_F(GameIntroFrame1Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/gameintroframe1.draws", "GameIntroFrame1", 0.25f);
    PlayCourse<GameIntroFrame1>(course, 0, 4);
}

} // namespace
