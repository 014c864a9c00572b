/*
 * Tests two kegs that burst on a flag each, into dust and wood shards. The piece stays active
 * between the bursts and goes idle once the second has settled; entered with both kegs smashed, it
 * is idle straight from Setup.
 */
#include "Game/setpieces/kegexplosion.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class KegExplosionTest : public SetPieceFixture {
protected:
    KegExplosion piece;
    const Vector3 keg{870, 510, 14000};

    KegExplosionTest()
    {
        AddTexture("snow", 32, 32);
        AddTexture("nav.woodshards", 128, 64);
        LoadWithFlags("", {"KegSmash1", "KegSmash2"});
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Step(piece);
    }
};

TEST_F(KegExplosionTest, EachKegBurstsOnItsFlagAndTheSecondEndsThePiece)
{
    piece.Setup(&keg, 50);
    // k = 14000 / 800 = 17.5: the dust square is 875 world units across.
    EXPECT_FLOAT_EQ(piece.firstShader.width, 875);
    // The first width is 50 * 17.5 = 875, and the second keg's dust is twice as wide.
    EXPECT_FLOAT_EQ(piece.secondShader.width, 1750);
    Frames(1);
    SetFlag(u"KegSmash1");
    Frames(2);
    EXPECT_EQ(piece.emitter.GetGroupParticleCount(KegExplosion::dustGroup), 20);
    EXPECT_EQ(piece.emitter.GetGroupParticleCount(KegExplosion::shardGroup), 22);
    // 5 s outlast the first burst, and an empty emitter must not end the piece while the second
    // keg is whole.
    Frames(300);
    EXPECT_TRUE(piece.IsActive()) << "waits for the second keg";
    EXPECT_EQ(piece.emitter.GetParticleCount(), 0);

    SetFlag(u"KegSmash2");
    Frames(2);
    // 20 of dust and 22 shards again, with nothing left over from the first keg.
    EXPECT_EQ(piece.emitter.GetParticleCount(), 42);
    Frames(4 * 60 + 10);
    EXPECT_FALSE(piece.IsActive()) << "gone with its dust";
}

TEST_F(KegExplosionTest, BothKegsSmashedBeforeEntryLeaveItIdle)
{
    SetFlag(u"KegSmash1");
    SetFlag(u"KegSmash2");
    piece.Setup(&keg, 50);
    EXPECT_FALSE(piece.IsActive());
}

// Both kegs, each burst until its dust has settled.
TEST_F(KegExplosionTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/kegexplosion.draws", "KegExplosion", 0.2f);
    driver.course = &course;
    piece.Setup(&keg, 50);
    Frames(1);
    course.Note("the first keg smashed");
    SetFlag(u"KegSmash1");
    Frames(2);
    // Runs until the particles are gone, not until the piece is idle, because it goes on waiting
    // for the second flag.
    for (int i = 0; i < 600 && piece.emitter.GetParticleCount() > 0; ++i)
        Step(piece);
    ASSERT_EQ(piece.emitter.GetParticleCount(), 0);
    course.Note("the second keg smashed");
    SetFlag(u"KegSmash2");
    for (int i = 0; i < 600 && piece.IsActive(); ++i)
        Step(piece);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
