#include "Game/setpieces/cottagepieces.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

using ScytheStuckTest = SetPieceFixture;

// No location sets it up: run as the others are, it draws nothing.
TEST_F(ScytheStuckTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/scythestuck.draws", "ScytheStuck", 0.5f);
    driver.course = &course;
    ScytheStuck piece;
    for (int i = 0; i < 60; ++i)
        Step(piece);
    course.Check();
}

} // namespace
