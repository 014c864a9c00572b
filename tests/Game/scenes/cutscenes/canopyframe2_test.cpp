#include "Game/scenes/cutscenes/canopyframe2.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using CanopyFrame2Test = FrameFixture;

// The dolly towards the enchantress.
TEST_F(CanopyFrame2Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/canopyframe2.draws", "CanopyFrame2");
    PlayCourse<CanopyFrame2>(course, 5, 8);
}

} // namespace
