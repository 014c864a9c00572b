/*
 * Plays a single puff of poison: a quarter second with its flag clear, then frames with the flag
 * set until the piece goes idle, all of them drawn into one course.
 */
#include "Game/setpieces/tentaclepoison.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class TentaclePoisonTest : public SetPieceFixture {
protected:
    TentaclePoison piece;

    TentaclePoisonTest()
    {
        AddTexture("fire6", 128, 128);
        LoadWithFlags("", {"TentaclePoisonUsed"});
    }
};

// The one puff of poison, until its last particle is gone.
TEST_F(TentaclePoisonTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/tentaclepoison.draws", "TentaclePoison", 0.25f);
    driver.course = &course;
    piece.Setup();
    Step(piece, 0.25f);
    course.Note("poison used");
    SetFlag(u"TentaclePoisonUsed");
    // The limit of 300 frames makes a puff that never ends fail the assertion below instead of
    // hanging.
    for (int i = 0; i < 5 * 60 && piece.IsActive(); ++i)
        Step(piece);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
