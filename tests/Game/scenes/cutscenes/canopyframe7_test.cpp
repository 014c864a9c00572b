#include "Game/scenes/cutscenes/canopyframe7.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using CanopyFrame7Test = FrameFixture;

// The five shards circling, each tied to her by its ribbon.
TEST_F(CanopyFrame7Test, DrawsItsCourse)
{
    CanopyFrame7 frame;
    DrawCourse course(shader, "Game/scenes/cutscenes/records/canopyframe7.draws", "CanopyFrame7", 0.25f);
    PlayCourse(frame, course, 23, 27);
}

} // namespace
