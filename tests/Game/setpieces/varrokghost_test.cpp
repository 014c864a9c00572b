/*
 * Drives the mirror piece by flags and checks its state, levels and particles: both candles raise
 * a faint ghost, the first dusting makes it clearer, and the second sends it through showing,
 * turning into the prince and leaving a key. Flags set before Setup count as already done, so the
 * piece starts at that point of the story; flags set later are met in the steps that follow. The
 * piece sets flags of its own on the way, which the tests read back.
 */
#include "Game/setpieces/varrokghost.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class VarrokGhostTest : public SetPieceFixture {
protected:
    VarrokGhost piece;

    VarrokGhostTest()
    {
        for (const char* name : {"nav.mirrormask", "nav.varrokghost", "nav.princeghost", "nav.key", "rain", "fire3"})
            AddTexture(name, 128, 128);
        AddSound("sfx.varrokghost", 3);
        LoadWithFlags("", {"AtlantisCandle1", "AtlantisCandle2", "MirrorDusted1", "MirrorDusted2",
                           "MirrorVarrokAppeared", "VarrokKeyAppeared", "VarrokKeyAcquired"});
    }

    // The least and the most the ghost shows over the next seconds.
    std::pair<float, float> GhostRange(int frames)
    {
        // Starts from the opposite ends, so the first frame's alpha, between 0 and 1, replaces
        // both.
        float low = 1, high = 0;
        for (int i = 0; i < frames; ++i) {
            Step(piece);
            low = std::min(low, piece.ghost.GetAlpha(0));
            high = std::max(high, piece.ghost.GetAlpha(0));
        }
        return {low, high};
    }
    float Key() const { return piece.key.GetAlpha(0); }
};

TEST_F(VarrokGhostTest, BothCandlesShowAFaintGhostThatDustingMakesClearer)
{
    SetFlag(u"AtlantisCandle1");
    SetFlag(u"AtlantisCandle2");
    piece.Setup();
    // GhostRange keeps the lowest alpha of its frames, so the ghost is first given a second to
    // rise.
    Steps(piece, 60);
    const auto [low, high] = GhostRange(4 * 60);
    EXPECT_NEAR(low, 0.063f, 0.002f);
    EXPECT_NEAR(high, 0.105f, 0.002f);
    SetFlag(u"MirrorDusted1");
    Steps(piece, 60);
    EXPECT_FLOAT_EQ(piece.ghostLevel, 0.35f);
    EXPECT_FALSE(IsFlagSet(u"MirrorVarrokAppeared"));
}

TEST_F(VarrokGhostTest, TheGhostShowsBecomesThePrinceAndLeavesAKeyThatIsTaken)
{
    SetFlag(u"AtlantisCandle1");
    SetFlag(u"AtlantisCandle2");
    piece.Setup();
    Steps(piece, 2);
    // The second dusting's flag is enough alone; the first one is left clear here.
    SetFlag(u"MirrorDusted2");
    Step(piece);
    EXPECT_TRUE(IsFlagSet(u"MirrorVarrokAppeared"));
    EXPECT_TRUE(Playing("sfx.varrokghost"));
    // Counts from wherever the last call left the piece, so the phases must be asked for in order;
    // one already passed gives 0. The limit of 600 ends the loop for a phase that never does, and
    // the count then misses the 120 or 180 expected.
    const auto framesIn = [this](std::int32_t phase) {
        int frames = 0;
        while (piece.state == phase && frames < 600) {
            Step(piece);
            ++frames;
        }
        return frames;
    };
    EXPECT_NEAR(framesIn(VarrokGhost::stateShowing), 2 * 60, 1);
    EXPECT_EQ(piece.ghostLevel, 1);
    EXPECT_EQ(piece.princeLevel, 0);
    EXPECT_NEAR(framesIn(VarrokGhost::stateTurning), 3 * 60, 1);
    EXPECT_EQ(piece.state, VarrokGhost::stateKey);
    EXPECT_EQ(piece.ghostLevel, 0) << "the ghost has become the prince";
    EXPECT_FALSE(IsFlagSet(u"VarrokKeyAppeared"));
    // The step that enters the key state does not set the flag yet; the next one does.
    Step(piece);
    EXPECT_TRUE(IsFlagSet(u"VarrokKeyAppeared"));
    Steps(piece, 2 * 60);
    EXPECT_EQ(Key(), 1) << "in over 2 s";

    SetFlag(u"VarrokKeyAcquired");
    Steps(piece, 12);
    EXPECT_NEAR(Key(), 0, 1e-5f) << "gone within 0.2 s";
    EXPECT_EQ(piece.state, VarrokGhost::stateKey) << "state 4 lasts 5 s";
    // So far 1 + 120 + 12 = 133 frames, about 2.2 s of the state, have run; 180 more make 313, or
    // 5.2 s, past its end.
    Steps(piece, 3 * 60);
    EXPECT_EQ(piece.state, VarrokGhost::stateKeyTaken);
    EXPECT_TRUE(piece.IsActive()) << "the candles burn on";
}

TEST_F(VarrokGhostTest, AKeyShownButNotTakenIsThereAtOnce)
{
    SetFlag(u"AtlantisCandle1");
    SetFlag(u"AtlantisCandle2");
    // Setup goes straight to the key on the dusting, though the key's own flag is still clear; the
    // first step sets that.
    SetFlag(u"MirrorDusted2");
    piece.Setup();
    EXPECT_EQ(piece.state, VarrokGhost::stateKey);
    EXPECT_EQ(piece.smokeEmitter.GetSourceCount(), 2);
    EXPECT_GT(piece.smokeEmitter.GetParticleCount(), 0) << "the smoke is already there";
    Step(piece);
    EXPECT_EQ(Key(), 1);
    EXPECT_TRUE(IsFlagSet(u"VarrokKeyAppeared"));
    EXPECT_FALSE(Playing("sfx.varrokghost"));
}

TEST_F(VarrokGhostTest, ACandleLitInTheRoomBurnsAtOnceAndOnlyOnce)
{
    piece.Setup();
    Steps(piece, 2);
    EXPECT_EQ(piece.smokeEmitter.GetSourceCount(), 0);
    EXPECT_FALSE(piece.candleFlames[1].IsActive());
    SetFlag(u"AtlantisCandle2");
    Step(piece);
    EXPECT_EQ(piece.smokeEmitter.CountSources(1), 1);
    EXPECT_TRUE(piece.candleFlames[1].IsActive());
    EXPECT_FALSE(piece.candleFlames[0].IsActive());
    // The flag stays set through all these frames, so the count would grow if the piece added a
    // source whenever it found the flag set.
    Steps(piece, 30);
    EXPECT_EQ(piece.smokeEmitter.GetSourceCount(), 1);
    EXPECT_EQ(piece.state, VarrokGhost::stateWaiting) << "one candle raises no ghost";
}

// The faint ghost, the dusted mirror, the ghost turning into the prince, the key shown
// and taken.
TEST_F(VarrokGhostTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/varrokghost.draws", "VarrokGhost", 0.25f);
    driver.course = &course;
    SetFlag(u"AtlantisCandle1");
    SetFlag(u"AtlantisCandle2");
    piece.Setup();
    Steps(piece, 60);
    course.Note("mirror dusted once");
    SetFlag(u"MirrorDusted1");
    Steps(piece, 60);
    course.Note("mirror dusted twice");
    SetFlag(u"MirrorDusted2");
    // Showing and turning take about 120 and 180 frames, so 900 is ample and only stops a piece
    // that gets stuck.
    for (int i = 0; i < 900 && piece.state != VarrokGhost::stateKey; ++i)
        Step(piece);
    ASSERT_EQ(piece.state, VarrokGhost::stateKey);
    Steps(piece, 150);
    course.Note("key taken");
    SetFlag(u"VarrokKeyAcquired");
    for (int i = 0; i < 900 && piece.state != VarrokGhost::stateKeyTaken; ++i)
        Step(piece);
    ASSERT_EQ(piece.state, VarrokGhost::stateKeyTaken);
    Steps(piece, 30);
    course.Check();
}

// The bedroom dark, its candles lit one by one while the player is there: each flame and
// its smoke start, and with both lit the ghost rises faintly in the mirror; on past the
// end of the first smoke (it lives 5 to 8 s) and a whole sway of the ghost (8.3 s).
TEST_F(VarrokGhostTest, DrawsTheCandlesLitInTurn)
{
    DrawCourse course(shader, "Game/setpieces/records/varrokghostcandles.draws", "VarrokGhost", 0.25f);
    driver.course = &course;
    piece.Setup();
    Steps(piece, 30);
    course.Note("set AtlantisCandle1");
    SetFlag(u"AtlantisCandle1");
    Steps(piece, 60);
    course.Note("set AtlantisCandle2");
    SetFlag(u"AtlantisCandle2");
    Steps(piece, 120);
    course.PassUnseen(6, 0.5f);
    // By the end the ghost has had 120 + 480 frames, 10 s, and the first candle's smoke 11 s, so
    // the 8.3 s sway and the 8 s life are both over.
    Steps(piece, 8 * 60);
    course.Check();
}

// Entered with the key shown but not taken: candles, smoke and key are there from the first
// frame, the key bobbing (every 5 s) and glinting (every 3.3 s) through its second bob;
// taken, the key fades.
TEST_F(VarrokGhostTest, DrawsTheKeyWaitingAtEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/varrokghostkey.draws", "VarrokGhost", 0.25f);
    driver.course = &course;
    for (const char16_t* flag : {u"AtlantisCandle1", u"AtlantisCandle2", u"MirrorDusted1", u"MirrorDusted2"})
        SetFlag(flag);
    course.Note("entered with the mirror dusted twice");
    piece.Setup();
    Steps(piece, 60);
    course.PassUnseen(1, 0.5f);
    // With the 60 before, 660 frames or 11 s: room for two bobs of 5 s and three glints of 3.3 s.
    Steps(piece, 10 * 60);
    course.PassUnseen(0, 0.25f);
    course.Note("key taken");
    SetFlag(u"VarrokKeyAcquired");
    Steps(piece, 60);
    course.Check();
}

} // namespace
