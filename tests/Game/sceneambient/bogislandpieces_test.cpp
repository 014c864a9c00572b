// The bonus bog and the witch's island as their locations run them: the stones rising with
// the shells, the tentacles withering, the whirlwind, the poison puff and the kite strike.
#include "Game/core/inputblock.h"
#include "Game/sceneambient/support/bonuspiecesfixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

constexpr const char* bog = "Bonus/Nav/WitchBog";
constexpr const char* island = "Bonus/Nav/WitchIsland";

class BogIslandTest : public BonusPiecesTest {
protected:
    // The masks are added in the constructor, so they are there before any test enters a location.
    BogIslandTest() { AddBonusMasks(); }

    // The picture's zoom across; 1 while the screen stands still.
    float Zoom() { return shader.GetTransform(2).m11; }
    // Sets the zoom back to 1, so that a zoom read later comes from the frames run since.
    void StillScreen() { shader.SetScreenTransform(0, 0, 1, 1); }
};

TEST_F(BogIslandTest, ShellsPlacedBeforeEntryAllTakeEffectInTheFirstUpdate)
{
    // What the shells add is not a plain sum: one or two give a tremor of 2.5, all three give 4,
    // and three shells still make two bubble sources.
    const struct {
        std::initializer_list<const char16_t*> flags;
        std::int32_t rippleSources;
        std::int32_t bubbleSources;
        float bubbleLifeMax;
        std::int32_t state;
        float tremor;
    } cases[] = {
        {{}, 0, 0, 2, BogStones::stateWaiting, 0},
        {{u"MermaidShell2"}, 1, 1, 2, BogStones::stateWaiting, 2.5f},
        {{u"MermaidShell1", u"MermaidShell3"}, 1, 2, 1.3f, BogStones::stateWaiting, 2.5f},
        {{u"MermaidShell1", u"MermaidShell2", u"MermaidShell3"}, 1, 2, 1.3f, BogStones::stateRaised, 4},
        {{u"BogStonesRaised"}, 0, 0, 2, BogStones::stateRaised, 0},
    };
    const BogStones& stones = ambient.bogStones;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        Enter(bog, c.flags);
        // Between entry and the single frame, so a zoom left by the case before cannot be taken
        // for this one's tremor.
        StillScreen();
        Frames(1);
        EXPECT_EQ(stones.emitter.CountSources(BogStones::rippleGroup), c.rippleSources);
        EXPECT_EQ(stones.emitter.CountSources(BogStones::bubbleGroup), c.bubbleSources);
        EXPECT_FLOAT_EQ(stones.bubbleShader.life.max, c.bubbleLifeMax);
        EXPECT_EQ(stones.state, c.state);
        EXPECT_FLOAT_EQ(stones.tremorDuration, c.tremor);
        EXPECT_EQ(Zoom() > 1, c.tremor > 0) << "the tremor zooms the screen";
    }
    // Raised before: the stones stand at once and nothing ever bubbles or shakes.
    EXPECT_FLOAT_EQ(stones.stones.GetAlpha(0), 1);
    // The last case is still entered here, so these two seconds run with the stones already
    // raised.
    Updates(120);
    EXPECT_EQ(stones.emitter.GetSourceCount(), 0);
    EXPECT_EQ(stones.emitter.GetParticleCount(), 0);
    EXPECT_FLOAT_EQ(Zoom(), 1);
}

TEST_F(BogIslandTest, TheThirdShellRaisesTheStonesAndStillsTheBog)
{
    Enter(bog, {u"MermaidShell1", u"MermaidShell2"});
    const BogStones& stones = ambient.bogStones;
    Updates(90);
    EXPECT_GT(stones.emitter.GetGroupParticleCount(BogStones::bubbleGroup), 0);
    EXPECT_GT(stones.emitter.GetGroupParticleCount(BogStones::splashGroup), 0) << "dead bubbles splash";
    Set(u"MermaidShell3");
    Frames(2);
    EXPECT_EQ(stones.state, BogStones::stateRaised);
    EXPECT_EQ(stones.emitter.GetSourceCount(), 3) << "the bog bubbles on for a second";
    Updates(60);
    EXPECT_EQ(stones.emitter.GetSourceCount(), 0);
    EXPECT_LT(stones.stones.GetAlpha(0), 1);
    // Measured from here on, while the shell was set 1 s and 2 frames earlier; the check adds that
    // time back to reach the 3 s.
    const float risen = SecondsUntil([&] { return stones.stones.GetAlpha(0) == 1; }, 3);
    EXPECT_NEAR(1 + 2 * frame + risen, 3 + frame, 2 * frame) << "the stones fade in over 3 s";
}

TEST_F(BogIslandTest, TentaclesWitherWhenTheOrbIsDroppedWithInputBlockedMeanwhile)
{
    BogTentacles& tentacles = ambient.bogTentacles;
    Enter(bog, {u"BogTentaclesRemoved"});
    Frames(1);
    EXPECT_FALSE(Shown(tentacles)) << "never shown, so idle even when removed";

    Enter(bog, {u"BogTentaclesShown", u"BogTentaclesRemoved"});
    Frames(1);
    ASSERT_TRUE(Shown(tentacles));
    EXPECT_EQ(tentacles.state, BogTentacles::stateWithered);
    EXPECT_EQ(tentacles.emitter.GetParticleCount(), 0);
    EXPECT_EQ(tentacles.emitter.GetSourceCount(), 0);
    EXPECT_FLOAT_EQ(tentacles.tentacles[0].GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(tentacles.tentacles[2].GetAlpha(0), 1);
    EXPECT_FALSE(tentacles.waver.IsActive());

    // Shown but not removed: the entry from which the withering itself can be watched.
    Enter(bog, {u"BogTentaclesShown"});
    Frames(10);
    EXPECT_GT(tentacles.emitter.GetGroupParticleCount(BogTentacles::slimeGroup), 0);
    // Clears any block left from entering, so that the blocks seen below come from the withering.
    while (IsInputBlocked())
        CountDownInputBlock();
    Set(u"DeathOrbDropped");
    // -1 means not seen yet, so each flag keeps the time at which it first appeared.
    float elapsed = 0, tipDropped = -1, removed = -1;
    bool blockedThroughout = true;
    // The 10 s limit ends the loop should the flag not come; removed then stays -1 and fails the
    // check below.
    while (removed < 0 && elapsed < 10) {
        Updates(1);
        elapsed += frame;
        if (tipDropped < 0 && IsSet(u"BogTentacleTipDropped"))
            tipDropped = elapsed;
        if (IsSet(u"BogTentaclesRemoved"))
            removed = elapsed;
        // Read before the block is counted down. Since the loop below clears it, the next update
        // has to block input again for this to stay true.
        blockedThroughout = blockedThroughout && IsInputBlocked();
        while (IsInputBlocked())
            CountDownInputBlock();
    }
    EXPECT_NEAR(tipDropped, 5, 3 * frame);
    EXPECT_NEAR(removed, 8, 3 * frame);
    EXPECT_TRUE(blockedThroughout);
    // The block was cleared after the last update, so this frame shows that it is no longer
    // renewed.
    Frames(1);
    EXPECT_FALSE(IsInputBlocked()) << "withered, the bog takes clicks again";
    EXPECT_EQ(tentacles.emitter.GetSourceCount(), 0);
    EXPECT_FLOAT_EQ(tentacles.tentacles[2].GetAlpha(0), 1);
}

TEST_F(BogIslandTest, WhirlwindIsFullyFormedAtEntryAndFadesWithinHalfASecond)
{
    const TempestuousAir& air = ambient.tempestuousAir;
    Enter(island, {u"AirEssenceAcquired"});
    Frames(1);
    EXPECT_FALSE(Shown(air));

    Enter(island);
    // Checked before any frame has run, so entering itself must have produced the wind. Five
    // seconds at 20 are about 100 particles, and 90 leaves room for a few less. Groups count from
    // 1.
    for (std::int32_t group = 1; group <= TempestuousAir::windCount; ++group)
        EXPECT_GT(air.emitter.GetGroupParticleCount(group), 90) << "five seconds of wind at 20 per second";
    Frames(5);
    Set(u"AirEssenceAcquired");
    // About half of the 0.5 s fade, hence the alpha near 0.5.
    Frames(16);
    EXPECT_NEAR(air.emitter.GetGroupAlpha(1), 0.5f, 0.05f);
    EXPECT_EQ(air.emitter.GetSourceCount(), 0);
    const float gone = SecondsUntil([&] { return !Shown(air); }, 1);
    // The 16 frames already run belong to the fade and are added to what was left.
    EXPECT_NEAR(16 * frame + gone, 0.5f + frame, 2 * frame);
}

TEST_F(BogIslandTest, PoisonIsOnePuffThatEndsWithItsLastParticle)
{
    const TentaclePoison& poison = ambient.tentaclePoison;
    Enter(island, {u"TentaclePoisonUsed"});
    Frames(1);
    EXPECT_FALSE(Shown(poison));

    Enter(island);
    Frames(3);
    EXPECT_EQ(poison.emitter.GetParticleCount(), 0);
    Set(u"TentaclePoisonUsed");
    Frames(1);
    // All 40 appear in one frame, which is what makes it a single puff.
    EXPECT_EQ(poison.emitter.GetGroupParticleCount(TentaclePoison::poisonGroup), 40);
    // It stops in the update after the one in which its last particle died.
    float elapsed = 0, lastDied = -1;
    // The 4 s limit keeps a puff that does not end from hanging the test.
    while (Shown(poison) && elapsed < 4) {
        Updates(1);
        elapsed += frame;
        // Notes only the first update without particles, so the check below can measure the one
        // extra update before the piece stops.
        if (lastDied < 0 && poison.emitter.GetParticleCount() == 0)
            lastDied = elapsed;
    }
    EXPECT_GT(lastDied, 2.4f);
    EXPECT_LE(lastDied, 3.5f + 2 * frame);
    EXPECT_FALSE(Shown(poison));
    EXPECT_NEAR(elapsed, lastDied + frame, frame / 2);
}

TEST_F(BogIslandTest, LightningStrikesTheKiteAndRunsDownItsString)
{
    KiteStrike& kite = ambient.kiteStrike;
    // With the flag set at entry the strike lies in the past and the piece stays hidden.
    Enter(island, {u"KiteLightning"});
    Frames(1);
    EXPECT_FALSE(Shown(kite));

    Enter(island);
    EXPECT_EQ(kite.glowShader.pixels.count, 2) << "mask pixels of alpha 10 and more";
    Frames(5);
    Set(u"KiteShown");
    const float strike = SecondsUntil([&] { return Heard("sfx.lightning1") == 1; }, 3);
    EXPECT_NEAR(strike, 2.2f + frame, 2 * frame);
    EXPECT_EQ(Heard("sfx.lightning3"), 3);
    EXPECT_EQ(Heard("sfx.lightning4"), 1);
    // Counts the bolts active at the moment of the strike: 18 of the 48 held.
    std::int32_t bolts = 0;
    for (std::int32_t i = 0; i < kite.bolts.elements.count; ++i)
        bolts += kite.bolts.elements[i]->IsActive() ? 1 : 0;
    EXPECT_EQ(bolts, 18);
    EXPECT_EQ(kite.bolts.elements.count, 48);
    EXPECT_TRUE(kite.mainBolt.IsActive());
    EXPECT_EQ(kite.emitter.GetGroupParticleCount(KiteStrike::glowGroup), 20);
    EXPECT_EQ(kite.emitter.GetGroupParticleCount(KiteStrike::sparkGroup), 40);
    // Timed from the strike, so the flag comes about 2.2 + 0.4 = 2.6 s after the kite is shown.
    const float flag = SecondsUntil([&] { return IsSet(u"KiteLightning"); }, 1);
    EXPECT_NEAR(flag, 0.4f + frame, 2 * frame);
    // The flag that hides the piece at entry does not end it when set during the visit.
    Frames(30);
    EXPECT_TRUE(Shown(kite)) << "held until the location is left";
}

} // namespace
