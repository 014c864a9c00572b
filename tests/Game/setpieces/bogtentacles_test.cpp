#include "Game/setpieces/bogtentacles.h"

#include "Game/core/inputblock.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class BogTentaclesTest : public SetPieceFixture {
protected:
    BogTentacles piece;

    BogTentaclesTest()
    {
        AddTexture("nav.tentacle1", 1024, 512);
        for (const char* name : {"nav.tentacle2", "nav.tentacle3"})
            AddTexture(name, 1024, 512);
        AddTexture("fire6", 64, 64);
        AddMask("nav.mask.tentacle", 2, 2, {255, 0, 255, 255});
        LoadWithFlags("", {"BogTentaclesShown", "DeathOrbDropped", "BogTentacleTipDropped", "BogTentaclesRemoved"});
    }
    ~BogTentaclesTest() override
    {
        while (IsInputBlocked())
            CountDownInputBlock();
    }
};

// Standing and dripping, then blackening and shrivelling once the orb drops.
TEST_F(BogTentaclesTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/bogtentacles.draws", "BogTentacles", 0.25f);
    driver.course = &course;
    SetFlag(u"BogTentaclesShown");
    piece.Setup();
    for (int i = 0; i < 60; ++i)
        Step(piece);
    course.Note("set DeathOrbDropped");
    SetFlag(u"DeathOrbDropped");
    for (int i = 0; i < 15 * 60 && piece.state != BogTentacles::stateWithered; ++i)
        Step(piece);
    ASSERT_EQ(piece.state, BogTentacles::stateWithered);
    for (int i = 0; i < 60; ++i)
        Step(piece);
    course.Check();
}

} // namespace
