#include "Game/scenes/cutscenes/canopyframe4.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using CanopyFrame4Test = FrameFixture;

// The glowing swarm gathering before the start, the splatter and the growing shake.
TEST_F(CanopyFrame4Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/canopyframe4.draws", "CanopyFrame4");
    PlayCourse<CanopyFrame4>(course, 14, 17);
}

} // namespace
