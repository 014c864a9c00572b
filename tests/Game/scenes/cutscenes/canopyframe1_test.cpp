#include "Game/scenes/cutscenes/canopyframe1.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using CanopyFrame1Test = FrameFixture;

// The canopy story's first panel: the flames rise, then the enchantress appears.
TEST_F(CanopyFrame1Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/canopyframe1.draws", "CanopyFrame1", 0.5f);
    PlayCourse<CanopyFrame1>(course, 0, 5);
}

} // namespace
