#include "Game/setpieces/deathorbdrop.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class DeathOrbDropTest : public SetPieceFixture {
protected:
    DeathOrbDrop piece;

    DeathOrbDropTest()
    {
        AddTexture("nav.deathorb", 128, 128);
        AddTexture("fire7", 64, 64);
        LoadWithFlags("", {"DeathOrbDropped"});
    }
};

// Dropped: its flight out over the bog in its flames, its hold and its fade, the screen
// trembling.
TEST_F(DeathOrbDropTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/deathorbdrop.draws", "DeathOrbDrop", 0.25f);
    driver.course = &course;
    piece.Setup();
    Step(piece);
    course.Note("set DeathOrbDropped");
    SetFlag(u"DeathOrbDropped");
    for (int i = 0; i < 15 * 60 && piece.IsActive(); ++i)
        Step(piece);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
