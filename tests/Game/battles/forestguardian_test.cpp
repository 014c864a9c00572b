#include "Game/battles/forestguardian.h"

#include "Game/core/players.h"
#include "Game/setpieces/support/setpiecefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

// The guardian clearing's pictures and sounds, and its flags known to the game state.
class ForestGuardianTest : public SetPieceFixture {
protected:
    ForestGuardian guardian;

    ForestGuardianTest()
    {
        AddTexture("nav.demon", 512, 1024);
        AddTexture("nav.moonstone", 256, 128);
        AddTexture("nav.moonshard", 64, 64);
        AddTexture("cloud6", 64, 64);
        AddTexture("clouds", 1024, 512);
        AddTexture("nav.rubble", 64, 16);
        AddGrid("nav.demonwings", 1024, 512);
        AddGrid("lightning3", 256, 64);
        for (const char* name : {"sfx.attack", "sfx.eyebolt1", "sfx.eyebolt2", "sfx.eyebolt3", "sfx.eyebolt4"})
            AddSound(name, 0.1);
        AddSound("sfx.guardianexplode", 4);
        LoadWithFlags("", {"MoonShard1", "MoonShard2", "MoonShard3", "MoonShard4", "MoonShard5", "MoonStoneSet",
                           "GuardianDefeated"});
    }

    void PlaceShards()
    {
        for (const char16_t* shard : {u"MoonShard1", u"MoonShard2", u"MoonShard3", u"MoonShard4", u"MoonShard5"})
            SetFlag(shard);
    }

    // A fresh left click at (x, y), then the button held up again.
    void Click(int x, int y)
    {
        Point(x, y, true);
        guardian.Attack();
        Point(x, y);
    }

    // Seconds until the condition holds, stepping frames; -1 after the limit.
    template <class Condition>
    float Until(Condition done, float limit)
    {
        float t = 0;
        while (!done()) {
            if (t > limit)
                return -1;
            Step(guardian);
            t += frameSeconds;
        }
        return t;
    }

    // The last point of the strike bolt's first bolt, on the screen.
    Vector2 StrikeEndOnScreen() const
    {
        const Path& shape = guardian.strikeBolt.bolts[0].shape;
        Vector3 end;
        shape.GetPointPosition(&end, shape.points.count - 1);
        guardian.camera.ProjectToScreen(end);
        return {end.x, end.y};
    }
};

TEST_F(ForestGuardianTest, OnceDefeatedItStaysIdle)
{
    SetFlag(u"GuardianDefeated");
    PlaceShards();
    guardian.Setup();
    EXPECT_FALSE(guardian.IsActive());
    Click(640, 100);
    Step(guardian);
    EXPECT_FALSE(guardian.strikeBolt.IsActive());
    EXPECT_TRUE(driver.draws.empty());
}

// With every shard placed at the entry the shards stand raised, the explosion follows
// 0.5 s later and the defeat 0.4 s after it; the guardian ends with the last rubble.
TEST_F(ForestGuardianTest, AllShardsPlacedResumeTheDefeat)
{
    for (bool stoneSet : {true, false}) {
        SCOPED_TRACE(stoneSet);
        state.Reset();
        PlaceShards();
        SetFlag(u"MoonStoneSet", stoneSet);
        guardian.Setup();
        ASSERT_EQ(guardian.state, ForestGuardian::stateShardsRising);
        for (std::int32_t i = 0; i < guardian.shards.count; ++i) {
            EXPECT_EQ(guardian.shards[i].sprite.GetAlpha(0), 1);
            EXPECT_EQ(guardian.shards[i].sprite.y, guardian.shards[i].home.y - 60);
        }
        const float burst = Until([&] { return guardian.explosion.IsActive(); }, 2);
        EXPECT_NEAR(burst, 0.5f, 1.5f * frameSeconds);
        const float defeat = Until([&] { return IsFlagSet(u"GuardianDefeated"); }, 2);
        EXPECT_NEAR(defeat, 0.4f, 1.5f * frameSeconds);
        EXPECT_EQ(guardian.state, ForestGuardian::stateDefeated);
        EXPECT_GT(Until([&] { return !guardian.IsActive(); }, 12), 6) << "the rubble rains for 6 s";
        EXPECT_FALSE(guardian.explosion.IsActive());
        EXPECT_EQ(guardian.explosion.rubble.GetParticleCount(), 0);
    }
}

TEST_F(ForestGuardianTest, FiveShardsWaitForTheStoneThenRiseInOneUpdate)
{
    guardian.Setup();
    PlaceShards();
    Until([] { return false; }, 0.5f);
    EXPECT_EQ(guardian.state, ForestGuardian::stateGuarding);
    Click(640, 100);
    EXPECT_TRUE(guardian.strikeBolt.IsActive()) << "it still strikes";
    SetFlag(u"MoonStoneSet");
    Step(guardian);
    EXPECT_EQ(guardian.state, ForestGuardian::stateShardsRising);
    EXPECT_TRUE(Playing("sfx.guardianexplode"));
    for (std::int32_t i = 0; i < guardian.shards.count; ++i)
        EXPECT_EQ(guardian.shards[i].shardState, ForestGuardianItem::rising);
}

// A shard placed during the visit is ready only 0.2 s after its flag is seen.
TEST_F(ForestGuardianTest, AShardPlacedNowIsReadyAfterAFifthOfASecond)
{
    for (const char16_t* shard : {u"MoonShard1", u"MoonShard2", u"MoonShard3", u"MoonShard4", u"MoonStoneSet"})
        SetFlag(shard);
    guardian.Setup();
    Step(guardian);
    ASSERT_EQ(guardian.state, ForestGuardian::stateStoneSet);
    SetFlag(u"MoonShard5");
    const float rise = Until([&] { return guardian.state == ForestGuardian::stateShardsRising; }, 1);
    EXPECT_NEAR(rise, 0.2f + frameSeconds, 1.5f * frameSeconds);
}

TEST_F(ForestGuardianTest, AStrikeAimsAtLeastTwoHundredPixelsFromTheStone)
{
    const struct {
        const char* name;
        Vector2 offset; // of the click from the stone
        Vector2 aim;    // from the stone
    } cases[] = {
        {"50 px right", {50, 0}, {200, 0}},
        {"50 px up and left", {-30, -40}, {-120, -160}},
        {"300 px down", {0, 300}, {0, 300}},
        {"on the stone", {0.5f, 0}, {250, 0}},
    };
    guardian.Setup();
    const Vector2 stone = guardian.StoneOnScreen();
    EXPECT_NEAR(stone.x, 627, 1e-3f);
    EXPECT_NEAR(stone.y, 174, 1e-3f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 aim =
            ForestGuardian::AimPoint(stone, {stone.x + c.offset.x, stone.y + c.offset.y});
        EXPECT_NEAR(aim.x - stone.x, c.aim.x, 1e-3f);
        EXPECT_NEAR(aim.y - stone.y, c.aim.y, 1e-3f);
    }
    // The bolt runs from the stone towards the viewer along the line through the aim.
    Click(677, 174);
    ASSERT_TRUE(guardian.strikeBolt.IsActive());
    const Vector2 end = StrikeEndOnScreen();
    EXPECT_NEAR(end.y, 174, 0.5f);
    EXPECT_GT(end.x, 627 + 200);
    EXPECT_TRUE(Playing("sfx.attack"));
    EXPECT_EQ(guardian.shakeDuration, 1);
}

TEST_F(ForestGuardianTest, OnlyAFreshClickInThePlayAreaWhileGuardingStrikes)
{
    guardian.Setup();
    Point(640, 624, true);
    guardian.Attack();
    EXPECT_FALSE(guardian.strikeBolt.IsActive()) << "the panel's strip";
    Point(640, 100);
    guardian.Attack();
    EXPECT_FALSE(guardian.strikeBolt.IsActive()) << "no fresh press";

    SetFlag(u"MoonStoneSet");
    guardian.Setup();
    Click(640, 100);
    EXPECT_FALSE(guardian.strikeBolt.IsActive()) << "the stone is set";
}

TEST_F(ForestGuardianTest, ASecondClickRebuildsTheBoltAndRestartsTheTremor)
{
    guardian.Setup();
    Click(900, 300);
    Until([] { return false; }, 0.2f);
    const float firstEnd = StrikeEndOnScreen().x;
    Click(300, 300);
    EXPECT_EQ(guardian.strikeBolt.bolts.count, 2);
    EXPECT_LT(StrikeEndOnScreen().x, 627) << "aimed the new way";
    EXPECT_GT(firstEnd, 627);
    EXPECT_EQ(guardian.shakeClock, 0);
    EXPECT_GT(guardian.wings[0].beatDuration, 5);
}

TEST_F(ForestGuardianTest, TheSetStoneFiresEyeBoltsWithFourSounds)
{
    SetFlag(u"MoonStoneSet");
    guardian.Setup();
    std::set<std::string> heard;
    Until([&] {
        for (const SoundLog::Play& play : sound.Playing())
            heard.insert(play.name);
        return false;
    }, 30);
    EXPECT_EQ(heard, (std::set<std::string>{"sfx.eyebolt1", "sfx.eyebolt2", "sfx.eyebolt3", "sfx.eyebolt4"}));
    EXPECT_EQ(guardian.wings[0].state, DemonWing::stateBeating) << "the wings beat without pause";
}

class GuardianExplosionTest : public ForestGuardianTest {
protected:
    GuardianExplosion explosion;
    const Vector2 from{627, 174};
    const Vector2 to{640, 500};
};

TEST_F(GuardianExplosionTest, LowDetailBurstsFewerCloudsAndSmoke)
{
    const struct {
        bool low;
        std::int32_t clouds, smoke;
    } cases[] = {{false, 50, 40}, {true, 15, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.low);
        Players::Instance()->SetLowDetail(c.low);
        explosion.Start(&from, &to, 0);
        EXPECT_EQ(explosion.clouds.GetGroupParticleCount(GuardianExplosion::cloudGroup), c.clouds);
        EXPECT_EQ(explosion.clouds.GetGroupParticleCount(GuardianExplosion::smokeGroup), c.smoke);
    }
    Players::Instance()->SetLowDetail(false);
}

// The picture shakes from the end of the delay for one second, then rests.
TEST_F(GuardianExplosionTest, ShakesForASecondAfterItsDelay)
{
    explosion.Start(&from, &to, 0.5f);
    const auto shaken = [&] {
        const Matrix4& screen = shader.GetTransform(2);
        return screen.m11 != 1 || screen.m22 != 1 || screen.m41 != 0 || screen.m42 != 0;
    };
    const struct {
        float at; // seconds from the start
        bool shaking;
    } cases[] = {{0.3f, false}, {0.8f, true}, {1.3f, true}, {1.6f, false}};
    float t = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        while (t < c.at) {
            SetFrameTransforms(shader);
            Step(explosion);
            t += frameSeconds;
        }
        EXPECT_EQ(shaken(), c.shaking);
    }
}

} // namespace
