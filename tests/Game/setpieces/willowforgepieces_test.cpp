/*
 * Steps the soul shard, forge smoke, honey drip and willow tears through their game flags and
 * checks the states, fades, particle counts and drawn output that follow. Setup reads the flags as
 * they stand at entry, so a flag set before it gives the settled look, while one set afterwards
 * takes effect on the next Step. The course tests attach a DrawCourse to the fixture's driver
 * before stepping, note each flag change, and end with Check.
 */
#include "Game/setpieces/willowforgepieces.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for each test, so flags and the shard never carry over from one test
// to the next. The aliases below share this one class and only give each set piece its own suite
// name.
class WillowForgePiecesTest : public SetPieceFixture {
protected:
    WillowForgePiecesTest()
    {
        for (const char* name : {"nav.tear", "sliver", "lava", "nav.soulshard", "cloud6", "rocketsmoke1",
                                 "hint_slash", "forgesmoke", "nav.honey"})
            AddTexture(name, 64, 64);
        LoadWithFlags("", {"WillowVinesRemoved", "RevealSoulShard1", "AcquireSoulShard1", "ForgeSmokeDiverted",
                           "BlacksmithPuzzleSolved", "RunnyHoney"});
    }

    // Can be called again on the same shard to enter afresh with the current flags. The 0.2f is
    // the fade length in seconds: a step of 0.1 s moves the fade by 0.5. The position is passed by
    // address, so it is kept as a fixture member and not as a local.
    void SetUpShard() { shard.Setup(&where, 0.2f, WideString(u"RevealSoulShard1"), WideString(u"AcquireSoulShard1")); }

    SoulShard shard;
    Vector3 where{570, 550, 20000};
};

using SoulShardTest = WillowForgePiecesTest;
using ForgeSmokeTest = WillowForgePiecesTest;
using HoneyDripTest = WillowForgePiecesTest;
using WillowTearsTest = WillowForgePiecesTest;

TEST_F(SoulShardTest, EntryFlagsDecideWhetherItShows)
{
    // With both flags set, taken wins over revealed, and the shard is inactive straight after
    // Setup.
    SetFlag(u"AcquireSoulShard1");
    SetFlag(u"RevealSoulShard1");
    SetUpShard();
    EXPECT_FALSE(shard.IsActive()) << "taken already";

    // Revealed but not taken: Setup alone gives the shown state at fade 1, with no step in
    // between.
    SetFlag(u"AcquireSoulShard1", false);
    SetUpShard();
    EXPECT_EQ(shard.state, SoulShard::stateShown);
    EXPECT_EQ(shard.fade, 1) << "revealed already: full at once";

    // With neither flag set, the step shows that the shard stays hidden until a flag changes.
    SetFlag(u"RevealSoulShard1", false);
    SetUpShard();
    Step(shard);
    EXPECT_EQ(shard.state, SoulShard::stateHidden);
    EXPECT_EQ(shard.fade, 0);
}

TEST_F(SoulShardTest, ShowsOverAFifthOfASecondAndFadesOutOnceTaken)
{
    SetUpShard();
    Step(shard, 0.05f);
    // The step that notices the flag changes the state but adds nothing to the fade. The next 0.1
    // s then gives 0.1 / 0.2 = 0.5; had the noticing step's 0.05 s counted, it would be 0.75.
    SetFlag(u"RevealSoulShard1");
    Step(shard, 0.05f);
    ASSERT_EQ(shard.state, SoulShard::stateShown);
    Step(shard, 0.1f);
    EXPECT_NEAR(shard.fade, 0.5f, 1e-5f);
    Step(shard, 0.1f);
    EXPECT_EQ(shard.fade, 1);

    // Fading out keeps the same timing: one step to notice, then 0.1 s down to 0.5. The shard
    // stays active until the fade has run out, so it goes on being stepped while it is still
    // partly visible.
    SetFlag(u"AcquireSoulShard1");
    Step(shard, 0.05f);
    ASSERT_EQ(shard.state, SoulShard::stateFading);
    Step(shard, 0.1f);
    EXPECT_NEAR(shard.fade, 0.5f, 1e-5f);
    EXPECT_TRUE(shard.IsActive());
    Step(shard, 0.1f);
    EXPECT_FALSE(shard.IsActive());
}

TEST_F(ForgeSmokeTest, TheFlagsAtEntryAndLaterChooseTheSmoke)
{
    // Diverted decides on its own: the last row has the smoke blown aside even though the puzzle
    // is not solved.
    const struct {
        bool solved, diverted;
        std::int32_t state;
    } cases[] = {{false, false, ForgeSmoke::stateNoSmoke},
                 {true, false, ForgeSmoke::stateChimney},
                 {true, true, ForgeSmoke::stateDiverted},
                 {false, true, ForgeSmoke::stateDiverted}};
    for (const auto& c : cases) {
        // A failure names its row by two digits, so "10" means solved and not diverted.
        SCOPED_TRACE(std::to_string(c.solved) + std::to_string(c.diverted));
        SetFlag(u"BlacksmithPuzzleSolved", c.solved);
        SetFlag(u"ForgeSmokeDiverted", c.diverted);
        // A new object for each row, so that the state can come only from this row's flags.
        ForgeSmoke smoke;
        smoke.Setup();
        Step(smoke);
        EXPECT_EQ(smoke.state, c.state);
        // Source group 0 is the chimney and group 1 the diverted smoke. At most one of them has a
        // source, and with no smoke neither has.
        EXPECT_EQ(smoke.emitter.CountSources(0), c.state == ForgeSmoke::stateChimney ? 1 : 0);
        EXPECT_EQ(smoke.emitter.CountSources(1), c.state == ForgeSmoke::stateDiverted ? 1 : 0);
    }

    // The last row leaves ForgeSmokeDiverted set, so both flags are cleared before the changes
    // after entry are tried on a single object.
    SetFlag(u"BlacksmithPuzzleSolved", false);
    SetFlag(u"ForgeSmokeDiverted", false);
    ForgeSmoke smoke;
    smoke.Setup();
    Step(smoke);
    SetFlag(u"BlacksmithPuzzleSolved");
    Step(smoke);
    EXPECT_EQ(smoke.state, ForgeSmoke::stateChimney);
    SetFlag(u"ForgeSmokeDiverted");
    Step(smoke);
    EXPECT_EQ(smoke.state, ForgeSmoke::stateDiverted);
    // Diverting must also take away the chimney's source, or both smokes would go on together.
    EXPECT_EQ(smoke.emitter.CountSources(0), 0);
}

// No smoke, the chimney smoking once the puzzle is solved, then blown aside: each for
// longer than its puffs live (up to 5.5 s from the chimney, 3.5 s blown aside).
TEST_F(ForgeSmokeTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/forgesmoke.draws", "ForgeSmoke", 1);
    driver.course = &course;
    ForgeSmoke smoke;
    smoke.Setup();
    Step(smoke);
    course.Note("set BlacksmithPuzzleSolved");
    SetFlag(u"BlacksmithPuzzleSolved");
    // At sixty steps a second this is 7 s, past the 5.5 s of the longest-lived chimney puff, so
    // the first puffs have gone before the smoke is diverted.
    Steps(smoke, 7 * 60);
    course.Note("set ForgeSmokeDiverted");
    SetFlag(u"ForgeSmokeDiverted");
    // Long enough for the chimney puffs still in the air to die out, as well as the first ones
    // blown aside.
    Steps(smoke, 8 * 60);
    course.Check();
}

TEST_F(HoneyDripTest, HiddenUntilTheFrameTheHoneyIsSeenRunning)
{
    HoneyDrip honey;
    honey.Setup();
    Step(honey);
    EXPECT_EQ(honey.state, HoneyDrip::stateHidden);
    // Hidden means drawn with alpha 0, not empty: the group already holds particles, so the ooze
    // is fully formed when it appears.
    EXPECT_EQ(honey.emitter.groups[0].alpha, 0);
    EXPECT_GT(honey.emitter.GetGroupParticleCount(0), 0) << "the ooze is established before it shows";
    SetFlag(u"RunnyHoney");
    // One step takes the honey to full alpha in both groups; there is no fade in between.
    Step(honey);
    EXPECT_EQ(honey.state, HoneyDrip::stateShown);
    EXPECT_EQ(honey.emitter.groups[0].alpha, 1);
    EXPECT_EQ(honey.emitter.groups[1].alpha, 1);
}

TEST_F(WillowTearsTest, TearsFallOnceTheVinesAreGoneAndTheNearSideSplashes)
{
    WillowTears near;
    WillowTears far;
    near.Setup(true);
    far.Setup(false);
    Step(near);
    EXPECT_EQ(near.state, WillowTears::stateDry);
    // While the vines are there the emitter holds no particles at all, unlike the hidden honey,
    // which is merely transparent.
    EXPECT_EQ(near.emitter.GetParticleCount(), 0);
    SetFlag(u"WillowVinesRemoved");
    Step(near);
    EXPECT_EQ(near.state, WillowTears::stateFalling);

    // Setting up again with the flag still set must give falling tears without a Step, with
    // particles already in the air.
    near.Setup(true);
    far.Setup(false);
    EXPECT_EQ(near.state, WillowTears::stateFalling) << "already falling at entry";
    EXPECT_GT(near.emitter.GetGroupParticleCount(0), 0) << "pre-run";
    EXPECT_GT(near.emitter.GetGroupParticleCount(2), 0) << "splashes";
    // Group 2 holds the splashes, which only the near side has.
    EXPECT_EQ(far.emitter.GetGroupParticleCount(2), 0);
    // The near tears live 510 / 700 s, about 0.73 s, against 1.1 s on the far side.
    EXPECT_NEAR(near.tearShader.life.max, 510.0f / 700, 1e-5f);
    EXPECT_NEAR(far.tearShader.life.max, 1.1f, 1e-5f);
}

// Revealed, shown, taken and faded.
TEST_F(SoulShardTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/soulshard.draws", "SoulShard");
    driver.course = &course;
    SetUpShard();
    Step(shard, 0.2f);
    course.Note("shard revealed");
    SetFlag(u"RevealSoulShard1");
    Steps(shard, 120);
    course.Note("shard taken");
    SetFlag(u"AcquireSoulShard1");
    // The 120 caps the wait, so the assertion after it tells a shard that went idle from one that
    // never did.
    StepUntilIdle(shard, 120);
    ASSERT_FALSE(shard.IsActive());
    course.Check();
}

// Entered once revealed: the shard shows at full strength from the first frame, and
// hovers on past its first whole bob (6.1 s) and second glint (3 s).
TEST_F(SoulShardTest, DrawsAShardRevealedBeforeEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/soulshardentered.draws", "SoulShard");
    driver.course = &course;
    // Set before SetUpShard, so that Setup itself finds the shard revealed and no fade in is
    // drawn.
    SetFlag(u"RevealSoulShard1");
    course.Note("entered with the shard revealed");
    SetUpShard();
    Steps(shard, 60);
    course.PassUnseen(1, 0.5f);
    Steps(shard, 7 * 60);
    course.Check();
}

// The ooze hidden, then the honey running and dripping, until the blobs that oozed out
// after it showed have run their 12 s down the comb and dropped.
TEST_F(HoneyDripTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/honeydrip.draws", "HoneyDrip", 0.25f);
    driver.course = &course;
    HoneyDrip honey;
    honey.Setup();
    // Stepped once with the flag clear, so that the course starts from the hidden ooze.
    Step(honey, 0.5f);
    course.Note("runny honey");
    SetFlag(u"RunnyHoney");
    Steps(honey, 180);
    course.PassUnseen(9, 0.5f);
    Steps(honey, 12 * 60);
    course.Check();
}

// The near side dry, then its tears falling and splashing once the vines are gone.
TEST_F(WillowTearsTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/willowtears.draws", "WillowTears", 0.25f);
    driver.course = &course;
    WillowTears near;
    near.Setup(true);
    Step(near, 0.5f);
    course.Note("vines removed");
    SetFlag(u"WillowVinesRemoved");
    Steps(near, 180);
    course.Check();
}

// The far side, entered with the vines already gone: its smaller, slower tears fall from
// the first frame, without splashes, through two of their 1.1-s lives.
TEST_F(WillowTearsTest, DrawsTheFarSideFallingAtEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/willowtearsfar.draws", "WillowTears", 0.25f);
    driver.course = &course;
    // Must come before Setup, or the tears would start from the dry state.
    SetFlag(u"WillowVinesRemoved");
    WillowTears far;
    course.Note("entered with the vines removed");
    far.Setup(false);
    // At sixty steps a second this is 2.5 s, just past the 2.2 s that two lives take.
    Steps(far, 150);
    course.Check();
}

} // namespace
