#include "Game/scenes/cutscenes/canopyframe3.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using CanopyFrame3Test = FrameFixture;

// The heroine drifting across while the camera moves in.
TEST_F(CanopyFrame3Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/canopyframe3.draws", "CanopyFrame3", 0.25f);
    PlayCourse<CanopyFrame3>(course, 8, 14);
}

} // namespace
