// The bonus guardian's clearing and the forest entrance as their locations run them: the
// moonstone's burst and ice crystal, the death orb, the burning tree and the orb's drop
// into the bog.
#include "Game/sceneambient/support/bonuspiecesfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char* guardian = "Bonus/Nav/Guardian";

// Where a shard is drawn, in world units.
Vector3 At(const MoonstoneExplodeItem& item)
{
    Vector3 at;
    item.shard.GetPosition(&at);
    return at;
}

TEST_F(BonusPiecesTest, MoonstoneStartsWhereTheGuardiansFlagsLeftIt)
{
    // Defeated before: the crystal hangs at P2 = screen (627, 350) at depth 3600 through a
    // camera of focal length 700, the shards at their full orbit (40 s to 52 s with
    // s = 4000 / 700) and alpha 0.75; nothing bursts.
    Enter(guardian, {u"GuardianDefeated"});
    MoonstoneExplode& piece = ambient.moonstoneExplode;
    ASSERT_TRUE(Shown(piece));
    EXPECT_NEAR(piece.position.x, -66.857f, 1e-3f);
    EXPECT_NEAR(piece.position.y, -174.857f, 1e-3f);
    EXPECT_FLOAT_EQ(piece.position.z, 3600);
    EXPECT_FLOAT_EQ(piece.crystal.GetAlpha(0), 1);
    EXPECT_FALSE(IsSet(u"IceCrystalAvailable"));
    Frames(1);
    EXPECT_TRUE(IsSet(u"IceCrystalAvailable")) << "in the first timed update";
    const float s = 4000.0f / 700;
    for (std::int32_t i = 0; i < piece.shards.count; ++i) {
        const MoonstoneExplodeItem& item = piece.shards[i];
        const Vector3 at = At(item);
        const float radius = std::hypot(at.x - piece.position.x, at.z - piece.position.z);
        EXPECT_NEAR(radius, item.orbitRadius, 0.01f) << "shard " << i;
        EXPECT_GE(item.orbitRadius, 40 * s);
        EXPECT_LE(item.orbitRadius, 52 * s);
        EXPECT_FLOAT_EQ(item.shard.GetAlpha(0), 0.75f);
    }
    EXPECT_EQ(piece.shards.count, 32);
    Frames(30);
    EXPECT_EQ(Heard("sfx.moonstoneexplode"), 0);

    // Taken before: nothing left to show.
    Enter(guardian, {u"GuardianDefeated", u"IceCrystalAcquired"});
    Frames(1);
    EXPECT_FALSE(Shown(piece));
}

TEST_F(BonusPiecesTest, MoonstoneBurstsFiveSecondsAfterTheDefeatAndFallsWhenTheCrystalIsTaken)
{
    Enter(guardian);
    MoonstoneExplode& piece = ambient.moonstoneExplode;
    Frames(10);
    EXPECT_EQ(piece.state, MoonstoneExplode::stateWaiting);
    EXPECT_GT(piece.emitter.GetGroupParticleCount(MoonstoneExplode::snowGroup), 0) << "the snow sparkles at once";
    Set(u"GuardianDefeated");
    const float burst = SecondsUntil([&] { return Heard("sfx.moonstoneexplode") == 1; }, 6);
    EXPECT_NEAR(burst, 5 + frame, 2 * frame);
    EXPECT_EQ(piece.emitter.GetGroupParticleCount(MoonstoneExplode::snowflakeGroup), 48);
    EXPECT_FALSE(IsSet(u"IceCrystalAvailable"));
    Frames(1);
    EXPECT_TRUE(IsSet(u"IceCrystalAvailable"));
    Updates(120);

    Set(u"IceCrystalAcquired");
    Updates(60);
    for (std::int32_t i = 0; i < piece.shards.count; ++i)
        EXPECT_FLOAT_EQ(piece.shards[i].shard.GetAlpha(0), 0) << "shard " << i << " has vanished within a second";
    EXPECT_FLOAT_EQ(piece.crystal.GetAlpha(0), 0);
    ASSERT_TRUE(Shown(piece));
    const float gone = SecondsUntil([&] { return !Shown(piece); }, 2);
    EXPECT_NEAR(1 + gone, 1.5f + frame, 2 * frame);
}

TEST_F(BonusPiecesTest, DeathOrbShowsOnceReleasedAndFadesOnceTaken)
{
    DeathOrb& orb = ambient.deathOrb;
    Enter(guardian, {u"DeathOrbReleased"});
    EXPECT_FLOAT_EQ(orb.visibility, 1) << "released before: seen at once";

    Enter(guardian);
    Frames(10);
    EXPECT_FLOAT_EQ(orb.visibility, 0);
    EXPECT_FLOAT_EQ(orb.flames.GetGroupAlpha(0), 0);
    Set(u"DeathOrbReleased");
    EXPECT_NEAR(SecondsUntil([&] { return orb.visibility == 1; }, 1), 0.2f + frame, 2 * frame);
    Set(u"DeathOrbReleased", false);
    Frames(10);
    EXPECT_FLOAT_EQ(orb.visibility, 1) << "once shown the release flag is not read again";
    Set(u"DeathOrbAcquired");
    EXPECT_NEAR(SecondsUntil([&] { return !Shown(orb); }, 1), 0.2f + frame, 2 * frame);

    // Taken while still hidden: straight to the fade, never seen.
    Enter(guardian);
    Frames(2);
    Set(u"DeathOrbAcquired");
    Frames(2);
    EXPECT_FALSE(Shown(orb));
    EXPECT_FLOAT_EQ(orb.visibility, 0);

    Enter(guardian, {u"DeathOrbAcquired"});
    Frames(1);
    EXPECT_FALSE(Shown(orb));
}

TEST_F(BonusPiecesTest, TreeBurnsAtFullStrengthFromTheFirstFrameOnlyWithItsMask)
{
    Enter("Bonus/Nav/ForestEntrance");
    Frames(1);
    EXPECT_FALSE(Shown(ambient.treeFlame)) << "no mask";
    EXPECT_EQ(ambient.treeFlame.emitter.GetParticleCount(), 0);

    AddBonusMasks();
    Enter("Bonus/Nav/ForestEntrance");
    Frames(1);
    TreeFlame& tree = ambient.treeFlame;
    ASSERT_TRUE(Shown(tree));
    EXPECT_FLOAT_EQ(tree.emitter.GetGroupAlpha(TreeFlame::flameGroup), 1);
    EXPECT_FLOAT_EQ(tree.emitter.GetGroupAlpha(TreeFlame::lavaGroup), 1);
    EXPECT_GT(tree.emitter.GetGroupParticleCount(TreeFlame::flameGroup), 40) << "two seconds of flames already";
    Updates(300);
    EXPECT_TRUE(Shown(tree)) << "it never ends by itself";
}

TEST_F(BonusPiecesTest, DeathOrbDropOutlivesItsEightSecondTremor)
{
    AddBonusMasks();
    Enter("Bonus/Nav/WitchBog");
    DeathOrbDrop& drop = ambient.deathOrbDrop;
    Frames(5);
    Set(u"DeathOrbDropped");
    // The flight ends 2 s later far out over the bog at screen (692, 272), depth 40000.
    Updates(2 * 60 + 2);
    EXPECT_NEAR(drop.position.x, (692 - 640) * 40000.0f / 720, 0.5f);
    EXPECT_NEAR(drop.position.y, (272 - 384) * 40000.0f / 720, 0.5f);
    EXPECT_FLOAT_EQ(drop.position.z, 40000);
    // Held there for 2 s, its flames fed for 3 s, then fading over 2 s.
    Updates(110);
    EXPECT_FLOAT_EQ(drop.visibility, 1);
    EXPECT_EQ(drop.emitter.GetSourceCount(), 1);
    Updates(60);
    EXPECT_LT(drop.visibility, 1);
    EXPECT_EQ(drop.emitter.GetSourceCount(), 1);
    Updates(20);
    EXPECT_EQ(drop.emitter.GetSourceCount(), 0);
    // Faded by 6 s; with every flame gone too it still waits for the tremor.
    Updates(4 * 60 + 30 - 190);
    EXPECT_FLOAT_EQ(drop.visibility, 0);
    drop.emitter.KillAll();
    Updates(30);
    ASSERT_TRUE(Shown(drop));
    const float left = SecondsUntil([&] { return !Shown(drop); }, 2);
    // The tremor began in the update that saw the flag, 422 updates ago.
    EXPECT_NEAR(left, 8 - 422 * frame + frame, 2 * frame);
}

} // namespace
