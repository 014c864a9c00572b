/*
 * Tests the two cuts of a hedge that end with its niche exposed. RoseHedgeTrimmed throws a small
 * burst of soot and hedge bits, ButlerRestored a large one with the robot's sound; when the last
 * particle is gone the piece sets RoseNicheExposed and goes idle. Between the cuts it stays active
 * and waits. Setup turns a screen point with a depth into a world position and picks the soot size
 * by whether the first flag is already set.
 */
#include "Game/setpieces/hedgetrim.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class HedgeTrimTest : public SetPieceFixture {
protected:
    HedgeTrim piece;
    const Vector3 hedge{715, 455, 16000};

    HedgeTrimTest()
    {
        AddTexture("soot", 64, 64);
        AddTexture("nav.hedgebits", 128, 128);
        AddSound("sfx.robotcutroses", 1);
        LoadWithFlags("", {"RoseHedgeTrimmed", "ButlerRestored", "RoseNicheExposed"});
    }

    std::int32_t Soot() const { return piece.emitter.GetGroupParticleCount(HedgeTrim::sootGroup); }
    std::int32_t Bits() const { return piece.emitter.GetGroupParticleCount(HedgeTrim::bitsGroup); }
};

TEST_F(HedgeTrimTest, TheHedgeLiesAtItsPointDeepInTheView)
{
    // The offsets from (640, 384) are scaled by k: (715 - 640) * 20 = 1500 and (455 - 384) * 20 =
    // 1420. The radius is 60 * 20, and the expected centre is the point less that radius.
    piece.Setup(&hedge, 60);
    // k = 16000 / 800 = 20: the world point (1500, 1420, 16000), radius 1200.
    EXPECT_FLOAT_EQ(piece.firstShader.centre.x, 1500 - 1200);
    EXPECT_FLOAT_EQ(piece.firstShader.centre.y, 1420 - 1200);
    EXPECT_FLOAT_EQ(piece.firstShader.centre.z, 16000);
    EXPECT_FLOAT_EQ(piece.firstShader.width, 2400);
    // The soot grows to 2 s early in its life: s = 0.75 k before the first trim, 1.15 k after.
    EXPECT_FLOAT_EQ(piece.firstShader.sizeCurve[1].value, 2 * 0.75f * 20);
    SetFlag(u"RoseHedgeTrimmed");
    // The size is chosen in Setup, 30 before the first trim and 46 after it, so entering again
    // between the cuts changes how the robot's cut looks.
    piece.Setup(&hedge, 60);
    EXPECT_FLOAT_EQ(piece.firstShader.sizeCurve[1].value, 2 * 1.15f * 20);
}

TEST_F(HedgeTrimTest, ASmallTrimThenTheRobotsLongCutExposesTheNiche)
{
    piece.Setup(&hedge, 60);
    Steps(piece, 2);
    SetFlag(u"RoseHedgeTrimmed");
    Steps(piece, 2);
    EXPECT_EQ(Soot(), 24);
    EXPECT_EQ(Bits(), 32);
    EXPECT_FALSE(Playing("sfx.robotcutroses"));
    Step(piece);
    EXPECT_EQ(piece.state, HedgeTrim::stateWaiting) << "waits for the second step";

    // 2.5 s is enough for the small burst to die out, so the later counts are those of the robot's
    // cut alone.
    Steps(piece, 150);
    EXPECT_EQ(piece.emitter.GetParticleCount(), 0);
    SetFlag(u"ButlerRestored");
    Step(piece);
    EXPECT_NEAR(StartTime("sfx.robotcutroses"), -0.5f, 1.5f / 60) << "0.5 s after the flag";
    Step(piece);
    EXPECT_EQ(Soot(), 180);
    EXPECT_EQ(Bits(), 180);
    int frames = 0;
    while (!IsFlagSet(u"RoseNicheExposed") && frames < 600) {
        // Going idle before the flag is set would leave the niche hidden, so that fails at once
        // instead of running to the limit.
        ASSERT_TRUE(piece.IsActive());
        Step(piece);
        ++frames;
    }
    EXPECT_EQ(piece.emitter.GetParticleCount(), 0) << "once the last particle has died";
    EXPECT_GT(frames, 3 * 60);
    EXPECT_FALSE(piece.IsActive());
}

TEST_F(HedgeTrimTest, BothStepsAtOnceGiveOnlyTheBigBurst)
{
    piece.Setup(&hedge, 60);
    Step(piece);
    SetFlag(u"RoseHedgeTrimmed");
    SetFlag(u"ButlerRestored");
    Steps(piece, 2);
    // Had the small burst come as well, the counts would be 180 + 24 = 204 and 180 + 32 = 212.
    EXPECT_EQ(Soot(), 180);
    EXPECT_EQ(Bits(), 180);
}

TEST_F(HedgeTrimTest, BothStepsDoneBeforeEntryLeaveTheNicheExposed)
{
    SetFlag(u"RoseHedgeTrimmed");
    SetFlag(u"ButlerRestored");
    piece.Setup(&hedge, 60);
    // No step is run: Setup sets the flag itself, so a courtyard left before the last particle
    // fell does not lose its niche.
    EXPECT_FALSE(piece.IsActive());
    EXPECT_TRUE(IsFlagSet(u"RoseNicheExposed"));
}

// The small trim, then the robot's cut, until the last bit has fallen.
TEST_F(HedgeTrimTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/hedgetrim.draws", "HedgeTrim", 0.5f);
    driver.course = &course;
    piece.Setup(&hedge, 60);
    Steps(piece, 2);
    course.Note("hedge trimmed");
    SetFlag(u"RoseHedgeTrimmed");
    Steps(piece, 2);
    // The piece stays active between the cuts, so the particle count, not IsActive, tells when the
    // small trim is over.
    for (int i = 0; i < 600 && piece.emitter.GetParticleCount() > 0; ++i)
        Step(piece);
    ASSERT_EQ(piece.emitter.GetParticleCount(), 0);
    course.Note("the butler's robot cuts");
    SetFlag(u"ButlerRestored");
    StepUntilIdle(piece, 900);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

// The courtyard left after the small trim and entered again: the robot's cut then throws
// larger soot than in one visit.
TEST_F(HedgeTrimTest, DrawsTheRobotsCutAfterTheCourtyardWasEnteredAgain)
{
    DrawCourse course(shader, "Game/setpieces/records/hedgetrimreentered.draws", "HedgeTrim", 0.5f);
    driver.course = &course;
    SetFlag(u"RoseHedgeTrimmed");
    course.Note("entered with the hedge trimmed");
    piece.Setup(&hedge, 60);
    Steps(piece, 30);
    course.Note("the butler's robot cuts");
    SetFlag(u"ButlerRestored");
    StepUntilIdle(piece, 900);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
