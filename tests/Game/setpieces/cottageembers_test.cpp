#include "Game/setpieces/cottageembers.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class CottageEmbersTest : public SetPieceFixture {
protected:
    CottageEmbers piece;

    CottageEmbersTest()
    {
        AddTexture("fire7", 64, 64);
        AddTexture("lava", 32, 32);
        LoadWithFlags("", {});
    }
};

TEST_F(CottageEmbersTest, TheHearthIsAlightFromTheFirstFrameAndNeverGoesOut)
{
    piece.Setup();
    EXPECT_GT(piece.emitter.GetGroupParticleCount(CottageEmbers::emberGroup), 0) << "pre-run";
    Step(piece);
    EXPECT_FALSE(driver.draws.empty());
    for (int i = 0; i < 60 * 30; ++i)
        Step(piece);
    EXPECT_TRUE(piece.IsActive());
    EXPECT_GT(piece.emitter.GetGroupParticleCount(CottageEmbers::emberGroup), 0);
}

TEST_F(CottageEmbersTest, ASecondSetUpStartsAfresh)
{
    piece.Setup();
    const std::int32_t keys = piece.sparkShader.sizeCurve.count;
    piece.Setup();
    EXPECT_EQ(piece.sparkShader.sizeCurve.count, keys);
    EXPECT_EQ(piece.emitter.GetSourceCount(), 2);
}

// The hearth burning on: it never ends, so nine seconds of it, past the second
// generation of embers (each lives 3 to 4 s) and the third of sparks (2 to 3 s).
TEST_F(CottageEmbersTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/cottageembers.draws", "CottageEmbers", 0.5f);
    driver.course = &course;
    piece.Setup();
    for (int i = 0; i < 9 * 60; ++i)
        Step(piece);
    course.Check();
}

} // namespace
