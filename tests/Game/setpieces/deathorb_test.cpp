#include "Game/setpieces/deathorb.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class DeathOrbTest : public SetPieceFixture {
protected:
    DeathOrb piece;

    DeathOrbTest()
    {
        AddTexture("nav.deathorb", 128, 128);
        for (const char* name : {"fire7", "cloud6", "hint_slash"})
            AddTexture(name, 64, 64);
        LoadWithFlags("", {"DeathOrbReleased", "DeathOrbAcquired"});
    }
};

// Hidden, shown once released, hovering in its flames, then taken and fading.
TEST_F(DeathOrbTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/deathorb.draws", "DeathOrb", 0.1f);
    driver.course = &course;
    piece.Setup();
    Step(piece);
    course.Note("set DeathOrbReleased");
    SetFlag(u"DeathOrbReleased");
    Steps(piece, 90);
    course.Note("set DeathOrbAcquired");
    SetFlag(u"DeathOrbAcquired");
    StepUntilIdle(piece, 5 * 60);
    course.Check();
}

// Entered once released: the orb hovers in its flames at full strength from the first
// frame, through its second bob (one every 9.1 s); taken, it fades.
TEST_F(DeathOrbTest, DrawsAnOrbReleasedBeforeEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/deathorbentered.draws", "DeathOrb", 0.1f);
    driver.course = &course;
    SetFlag(u"DeathOrbReleased");
    course.Note("entered with DeathOrbReleased set");
    piece.Setup();
    Steps(piece, 30);
    course.PassUnseen(1.5, 0.5f);
    Steps(piece, 11 * 60);
    course.PassUnseen(0, 0.1f);
    course.Note("set DeathOrbAcquired");
    SetFlag(u"DeathOrbAcquired");
    StepUntilIdle(piece, 5 * 60);
    course.Check();
}

} // namespace
