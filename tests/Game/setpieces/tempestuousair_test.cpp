#include "Game/setpieces/tempestuousair.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class TempestuousAirTest : public SetPieceFixture {
protected:
    TempestuousAir piece;

    TempestuousAirTest()
    {
        for (const char* name : {"lightningorb", "cloud7", "snowflakes"})
            AddTexture(name, 128, 128);
        LoadWithFlags("", {"AirEssenceAcquired"});
    }
};

// The whirlwind turning, until the clouds of its set-up (each lives 6 s) have given way to
// later ones, then fading once its essence is taken.
TEST_F(TempestuousAirTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/tempestuousair.draws", "TempestuousAir", 0.25f);
    driver.course = &course;
    piece.Setup();
    for (int i = 0; i < 15; ++i)
        Step(piece);
    course.PassUnseen(5.75, 0.5f);
    Steps(piece, 8 * 60);
    course.PassUnseen(0, 0.25f);
    course.Note("air essence taken");
    SetFlag(u"AirEssenceAcquired");
    for (int i = 0; i < 2 * 60 && piece.IsActive(); ++i)
        Step(piece);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
