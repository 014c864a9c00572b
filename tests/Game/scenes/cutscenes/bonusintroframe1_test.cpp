#include "Game/scenes/cutscenes/bonusintroframe1.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using BonusIntroFrame1Test = FrameFixture;

// The bonus chapter's only panel fading in under a slow zoom.
TEST_F(BonusIntroFrame1Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/bonusintroframe1.draws", "BonusIntroFrame1", 0.25f);
    PlayCourse<BonusIntroFrame1>(course, 0, 6);
}

} // namespace
