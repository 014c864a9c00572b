/*
 * Drives the dinner set piece through its two flags: DinnerServed, set by the tests, starts the
 * puff, and DinnerRevealed, set by the piece, marks the dinner as showing. Entry with the first
 * flag already set skips the puff; otherwise the tests time it from its sound to its last particle
 * and compare the whole course with recorded draws.
 */
#include "Game/setpieces/dinnerserved.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class DinnerServedTest : public SetPieceFixture {
protected:
    DinnerServed piece;

    DinnerServedTest()
    {
        AddTexture("cloud4", 64, 64);
        AddTexture("star11", 32, 32);
        AddSound("sfx.dinnerappears", 2);
        LoadWithFlags("", {"DinnerServed", "DinnerRevealed"});
    }
};

TEST_F(DinnerServedTest, ServedBeforeEntryIsRevealedWithoutThePuff)
{
    SetFlag(u"DinnerServed");
    piece.Setup();
    // No Step has run yet, so Setup alone must set the second flag and leave the piece idle.
    EXPECT_FALSE(piece.IsActive());
    EXPECT_TRUE(IsFlagSet(u"DinnerRevealed"));
    EXPECT_FALSE(Playing("sfx.dinnerappears"));
}

TEST_F(DinnerServedTest, ThePuffRevealsTheDinnerAfterNineTenthsOfASecond)
{
    piece.Setup();
    Step(piece);
    SetFlag(u"DinnerServed");
    Step(piece);
    EXPECT_TRUE(Playing("sfx.dinnerappears"));
    EXPECT_EQ(piece.emitter.GetSourceCount(), 2);
    int frames = 0;
    while (!IsFlagSet(u"DinnerRevealed") && frames < 120) {
        Step(piece);
        ++frames;
    }
    // 0.9 s at 60 frames a second is 54 frames, with a frame's leeway for crossing the threshold.
    EXPECT_NEAR(frames, 55, 1);
    EXPECT_EQ(piece.emitter.GetSourceCount(), 0);
    EXPECT_GT(piece.emitter.GetParticleCount(), 0);
    frames = 0;
    while (piece.IsActive() && frames < 200) {
        Step(piece);
        ++frames;
    }
    EXPECT_FALSE(piece.IsActive()) << "stops once the puff is gone";
    EXPECT_LE(frames, 91);
}

// The puff over the table, the dinner revealed inside it, the puff clearing.
TEST_F(DinnerServedTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/dinnerserved.draws", "DinnerServed", 0.1f);
    driver.course = &course;
    piece.Setup();
    Step(piece);
    course.Note("set DinnerServed");
    SetFlag(u"DinnerServed");
    for (int i = 0; i < 10 * 60 && piece.IsActive(); ++i)
        Step(piece);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
