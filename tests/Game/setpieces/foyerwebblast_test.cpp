/*
 * Tests a single burst of sparks and clouds at a given point. Start takes the point, a size factor
 * and a delay; the steps run the delay down and throw the burst, and the piece stays active until
 * the last cloud has died.
 */
#include "Game/setpieces/foyerwebblast.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class FoyerWebBlastTest : public SetPieceFixture {
protected:
    FoyerWebBlast piece;

    FoyerWebBlastTest()
    {
        AddTexture("clouds", 1024, 512);
        for (const char* name : {"dust2", "lightray", "flare5"})
            AddTexture(name, 64, 64);
        LoadWithFlags("", {});
    }
};

TEST_F(FoyerWebBlastTest, SparksAndThirtyCloudsAfterTheDelayThenItEnds)
{
    const Vector3 web{640, 420, 0};
    piece.Start(&web, 2.1f, 0.125f);
    // Two steps make 0.1 s, short of the delay of 0.125 s; the third makes 0.15 s and brings all
    // 30 clouds at once.
    Step(piece, 0.05f);
    Step(piece, 0.05f);
    EXPECT_EQ(piece.emitter.GetParticleCount(), 0) << "waiting out the delay";
    Step(piece, 0.05f);
    EXPECT_EQ(piece.emitter.GetParticleCount(), 30);
    EXPECT_GE(piece.sparks.GetLiveCount(), 10);
    EXPECT_FLOAT_EQ(piece.cloudShader.width, 2 * 70 * 2.1f);
    int frames = 0;
    while (piece.IsActive() && frames < 300) {
        Step(piece);
        ++frames;
    }
    EXPECT_FALSE(piece.IsActive());
    // 2.67 s is about 160 frames, so the bound of 165 leaves a few to spare.
    EXPECT_LE(frames, 165) << "the last cloud dies within 2.67 s";
}

// Blown as the foyer blows it, until the last cloud is gone.
TEST_F(FoyerWebBlastTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/foyerwebblast.draws", "FoyerWebBlast");
    driver.course = &course;
    const Vector3 web{640, 420, 0};
    piece.Start(&web, 2.1f, 0);
    for (int i = 0; i < 300 && piece.IsActive(); ++i)
        Step(piece);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
