#include "Game/scenes/cutscenes/canopyframe7.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using CanopyFrame7Test = FrameFixture;

// The five shards circling, each tied to her by its ribbon.
TEST_F(CanopyFrame7Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/canopyframe7.draws", "CanopyFrame7", 0.25f);
    PlayCourse<CanopyFrame7>(course, 23, 27);
}

} // namespace
