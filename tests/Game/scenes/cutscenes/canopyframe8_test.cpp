#include "Game/scenes/cutscenes/canopyframe8.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using CanopyFrame8Test = FrameFixture;

// The captured shard bobbing by her, the two strands, the snow and the stars.
TEST_F(CanopyFrame8Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/canopyframe8.draws", "CanopyFrame8", 0.25f);
    PlayCourse<CanopyFrame8>(course, 27, 32);
}

} // namespace
