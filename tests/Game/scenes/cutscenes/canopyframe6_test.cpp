#include "Game/scenes/cutscenes/canopyframe6.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using CanopyFrame6Test = FrameFixture;

// The flurry of orbs under the dying shake.
TEST_F(CanopyFrame6Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/canopyframe6.draws", "CanopyFrame6");
    PlayCourse<CanopyFrame6>(course, 20, 23);
}

} // namespace
