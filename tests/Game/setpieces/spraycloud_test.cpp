/*
 * Tests a one-shot burst of cloud set off by a flag that rises while the piece is running. Order
 * matters: Setup comes first and the flag second, because a flag already up at Setup leaves the
 * piece inactive. The tests then step the piece frame by frame, reading its emitter, its draws and
 * whether it is still active.
 */
#include "Game/setpieces/spraycloud.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class SprayCloudTest : public SetPieceFixture {
protected:
    SprayCloud piece;

    SprayCloudTest()
    {
        AddTexture("clouds", 1280, 512);
        LoadWithFlags("", {"CellarRootsRemoved"});
    }
};

TEST_F(SprayCloudTest, RootsRemovedBeforeEntryShowNothing)
{
    SetFlag(u"CellarRootsRemoved");
    piece.Setup();
    EXPECT_FALSE(piece.IsActive());
}

TEST_F(SprayCloudTest, RootsRemovedThereBurstFortyAtOnceThenTheCloudStopsOnceGone)
{
    piece.Setup();
    for (int i = 0; i < 30; ++i)
        Step(piece);
    EXPECT_EQ(piece.emitter.GetParticleCount(), 0) << "nothing before the flag";
    EXPECT_TRUE(driver.draws.empty());

    SetFlag(u"CellarRootsRemoved");
    Step(piece);
    EXPECT_EQ(piece.emitter.GetGroupParticleCount(SprayCloud::cloudGroup), 40) << "in the update that sees it";
    EXPECT_FALSE(driver.draws.empty());
    // The flag is still up in this second update, so a piece that burst on every update would now
    // hold 80.
    Step(piece);
    EXPECT_EQ(piece.emitter.GetParticleCount(), 40) << "one burst only";

    int frames = 0;
    // The frame cap keeps a piece that never stops from hanging the test.
    while (piece.IsActive() && frames < 3 * 60) {
        Step(piece);
        ++frames;
    }
    EXPECT_FALSE(piece.IsActive());
    // Two updates have already run since the flag rose, so a 1 s life leaves about 58 of its 60
    // frames to count.
    EXPECT_GE(frames, 50) << "clouds live 1 to 2 s";
    EXPECT_LE(frames, 2 * 60 + 2);
}

TEST_F(SprayCloudTest, StopFreesTheCloud)
{
    piece.Setup();
    SetFlag(u"CellarRootsRemoved");
    Step(piece);
    piece.Stop();
    EXPECT_EQ(piece.emitter.GetParticleCount(), 0);
}

// The burst of cloud when the roots are removed, until it has cleared.
TEST_F(SprayCloudTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/spraycloud.draws", "SprayCloud");
    driver.course = &course;
    piece.Setup();
    Step(piece, 0.2f);
    course.Note("roots removed");
    SetFlag(u"CellarRootsRemoved");
    for (int i = 0; i < 300 && piece.IsActive(); ++i)
        Step(piece);
    // The loop above also ends at 300 frames, so this makes sure the recorded course reached its
    // end before it is checked.
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
