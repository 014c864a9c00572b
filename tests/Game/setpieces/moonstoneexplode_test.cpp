#include "Game/setpieces/moonstoneexplode.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

// The guardian's clearing: the moonstone over its sparkling snow, the shards it bursts
// into and the ice crystal they leave.
class MoonstoneExplodeTest : public SetPieceFixture {
protected:
    MoonstoneExplode piece;

    MoonstoneExplodeTest()
    {
        for (const char* name : {"nav.moonstone", "nav.icecrystal", "nav.glassshards", "snowflakes", "snow", "lava"})
            AddTexture(name, 128, 128);
        AddSound("sfx.moonstoneexplode", 1);
        LoadWithFlags("", {"GuardianDefeated", "IceCrystalAvailable", "IceCrystalAcquired"});
    }
};

// The guardian defeated, the burst five seconds on, the crystal taken and the shards
// falling.
TEST_F(MoonstoneExplodeTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/moonstoneexplode.draws", "MoonstoneExplode", 0.25f);
    driver.course = &course;
    piece.Setup();
    Steps(piece, 30);
    course.Note("guardian defeated");
    SetFlag(u"GuardianDefeated");
    for (int i = 0; i < 10 * 60 && !IsFlagSet(u"IceCrystalAvailable"); ++i)
        Step(piece);
    ASSERT_TRUE(IsFlagSet(u"IceCrystalAvailable"));
    Steps(piece, 2 * 60);
    course.Note("crystal taken");
    SetFlag(u"IceCrystalAcquired");
    Steps(piece, 3 * 60);
    course.Check();
}

// Entered after the guardian's defeat with the crystal still there: the crystal hangs
// among its shards at once, with no burst, until even the slowest shard (0.2 rad a second)
// has gone round once; once taken, the shards fall.
TEST_F(MoonstoneExplodeTest, DrawsTheCrystalWaitingAtEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/moonstoneexplodeentered.draws", "MoonstoneExplode", 0.25f);
    driver.course = &course;
    SetFlag(u"GuardianDefeated");
    course.Note("entered with GuardianDefeated set");
    piece.Setup();
    Steps(piece, 60);
    ASSERT_TRUE(IsFlagSet(u"IceCrystalAvailable"));
    course.PassUnseen(30, 1);
    Steps(piece, 34 * 60);
    course.PassUnseen(0, 0.25f);
    course.Note("crystal taken");
    SetFlag(u"IceCrystalAcquired");
    Steps(piece, 2 * 60);
    course.Check();
}

} // namespace
