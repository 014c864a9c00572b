#include "Game/battles/forestguardian.h"

#include "Game/battles/support/screenview.h"
#include "Game/core/players.h"
#include "Game/effects/support/particletravel.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace {

// The guardian clearing's pictures and sounds, and its flags known to the game state.
class ForestGuardianTest : public SetPieceFixture {
protected:
    ForestGuardian guardian;

    ForestGuardianTest()
    {
        AddGrid("nav.demon", 512, 1024);
        AddGrid("nav.moonstone", 256, 128);
        AddGrid("nav.moonshard", 64, 64);
        AddGrid("cloud6", 64, 64);
        AddGrid("clouds", 1024, 512);
        AddGrid("nav.rubble", 64, 16);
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

    std::vector<std::string> Drawn(const std::vector<std::string>& wanted) const
    {
        return DrawnPictures(driver.draws, wanted);
    }
    float DrawnAlpha(const std::string& name) const { return FirstAlpha(shader, driver.draws, name); }
    bool Shaken()
    {
        const Matrix4& screen = shader.GetTransform(2);
        return screen.m11 != 1 || screen.m22 != 1 || screen.m41 != 0 || screen.m42 != 0;
    }
    // Until the explosion has begun.
    void Explode()
    {
        PlaceShards();
        SetFlag(u"MoonStoneSet");
        guardian.Setup();
        Until([&] { return guardian.explosion.IsActive(); }, 2);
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

// Set, the stone fires an eye bolt every 0.2 to 1 s, each with one of four sounds.
TEST_F(ForestGuardianTest, TheSetStoneFiresEyeBoltsEveryFifthOfASecondToASecondWithFourSounds)
{
    SetFlag(u"MoonStoneSet");
    guardian.Setup();
    std::set<std::string> heard;
    float countdown = guardian.eyeBoltCountdown;
    std::int32_t bolts = 0;
    Until([&] {
        for (const SoundLog::Play& play : sound.Playing())
            heard.insert(play.name);
        if (guardian.eyeBoltCountdown > countdown) {
            ++bolts;
            EXPECT_GE(guardian.eyeBoltCountdown, 0.2f);
            EXPECT_LT(guardian.eyeBoltCountdown, 1);
        }
        countdown = guardian.eyeBoltCountdown;
        return false;
    }, 30);
    EXPECT_GE(bolts, 30) << "one at least every second";
    EXPECT_EQ(heard, (std::set<std::string>{"sfx.eyebolt1", "sfx.eyebolt2", "sfx.eyebolt3", "sfx.eyebolt4"}));
    EXPECT_EQ(guardian.wings[0].state, DemonWing::stateBeating) << "the wings beat without pause";
}

// The wings under everything; the third shard behind the demon, the stone over it, the
// other shards in front; a strike's bolt and flashes over all; the explosion's rubble,
// then its clouds on top.
TEST_F(ForestGuardianTest, DrawsItsPiecesInOrder)
{
    const DrawOrderCase cases[] = {
        {"the shards raised",
         [&] {
             PlaceShards();
             SetFlag(u"MoonStoneSet");
             guardian.Setup();
             Until([] { return false; }, 0.3f);
         },
         {"nav.demonwings", "nav.moonshard", "nav.demon", "nav.moonstone", "nav.moonshard"}},
        {"a strike",
         [&] {
             guardian.Setup();
             Click(640, 100);
             Until([] { return false; }, 0.1f);
         },
         {"nav.demonwings", "nav.demon", "lightning3", "cloud6"}},
        {"the explosion",
         [&] {
             Explode();
             Until([] { return false; }, 1.2f);
         },
         {"nav.rubble", "clouds"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.Reset();
        c.reach();
        EXPECT_EQ(Drawn(c.order), c.order);
    }
}

// Over a second each moving part's sign of travel across (x) and down (y) the screen.
TEST_F(ForestGuardianTest, MovingPartsTravelTheirWay)
{
    const auto wing = [&](int i) { return [&, i] { return guardian.wings[i].position; }; };
    const struct {
        const char* what;
        std::function<void()> reach;
        std::function<Vector3()> where;
        float seconds;
        int across, down;
    } cases[] = {
        {"the shards rise",
         [&] {
             SetFlag(u"MoonStoneSet");
             guardian.Setup();
             PlaceShards();
             Until([] { return false; }, 0.3f);
         },
         [&] { return Vector3{guardian.shards[0].sprite.x, guardian.shards[0].sprite.y, 0}; }, 1, 0, -1},
        {"the left wing flies off out and up", [&] { Explode(); }, wing(0), 0.1f, -1, -1},
        {"the right wing flies off out and up", [&] { Explode(); }, wing(1), 0.1f, 1, -1},
        {"the rubble falls",
         [&] {
             Explode();
             Until([] { return false; }, 1.5f);
         },
         [&] {
             const float fall = ParticleTravel(guardian.explosion.rubble, 1, [&] { Until([] { return false; }, 1); }).y;
             return Vector3{0, fall, 0};
         },
         0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.Reset();
        c.reach();
        const Vector3 from = c.seconds > 0 ? c.where() : Vector3{};
        if (c.seconds > 0)
            Until([] { return false; }, c.seconds);
        const Vector3 to = c.where();
        const auto sign = [](float d) { return d > 0.5f ? 1 : d < -0.5f ? -1 : 0; };
        EXPECT_EQ(sign(to.x - from.x), c.across) << from.x << " to " << to.x;
        EXPECT_EQ(sign(to.y - from.y), c.down) << from.y << " to " << to.y;
    }
}

// A strike shakes the screen for a second; the explosion's tremor lasts 4 s, past the
// second of the explosion's own shake; then the frame's plain view stays.
TEST_F(ForestGuardianTest, StrikesAndTheExplosionShakeForTheirTimes)
{
    driver.input = [&] { shader.SetScreenTransform(0, 0, 1, 1); }; // as the frame loop does
    guardian.Setup();
    Click(640, 100);
    Until([] { return false; }, 0.9f);
    EXPECT_TRUE(Shaken()) << "0.9 s after the strike";
    Until([] { return false; }, 0.15f);
    EXPECT_FALSE(Shaken()) << "1.05 s after";

    state.Reset();
    Explode();
    for (const float at : {1.5f, 3.9f}) {
        Until([&] { return guardian.shakeClock >= at; }, 5);
        EXPECT_TRUE(Shaken()) << at << " s after the explosion began";
    }
    Until([&] { return guardian.shakeClock >= 4.05f; }, 1);
    EXPECT_FALSE(Shaken()) << "plain after 4 s";
}

// A shard placed now and the set stone fade in over 0.2 s; the demon fades in 0.4 s as
// the explosion begins.
TEST_F(ForestGuardianTest, PiecesFadeOnTheirTimes)
{
    const auto frames = [&](float seconds) {
        for (long i = std::lround(seconds / frameSeconds); i > 0; --i)
            Step(guardian);
    };
    guardian.Setup();
    Step(guardian);
    SetFlag(u"MoonShard2");
    Step(guardian); // the flag seen
    frames(0.1f);
    EXPECT_NEAR(DrawnAlpha("nav.moonshard"), 0.5f, 0.01f);
    frames(0.1f);
    EXPECT_NEAR(DrawnAlpha("nav.moonshard"), 1, 0.01f);

    SetFlag(u"MoonStoneSet");
    frames(0.1f); // the first sets the stone
    EXPECT_NEAR(DrawnAlpha("nav.moonstone"), 0.5f, 0.01f);

    state.Reset();
    Explode();
    EXPECT_NEAR(DrawnAlpha("nav.demon"), 1, 0.05f);
    Until([] { return false; }, 0.2f);
    EXPECT_NEAR(DrawnAlpha("nav.demon"), 0.5f, 0.05f);
    Until([] { return false; }, 0.2f);
    EXPECT_EQ(DrawnAlpha("nav.demon"), 0);
}

// A strike at a click; four shards placed one by one, bobbing (once every 5 s) and
// glowing into their second bob; the moonstone set, glowing, turning and firing its eye
// bolts with the wings beating, for 8 s; the fifth shard placed, then the shards' rise and
// the explosion until the guardian stops.
TEST_F(ForestGuardianTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/forestguardian.draws", "ForestGuardian", 1);
    driver.course = &course;
    const auto run = [&](float seconds) {
        for (long i = std::lround(seconds / frameSeconds); i > 0; --i) {
            SetFrameTransforms(shader);
            Step(guardian);
        }
    };
    guardian.Setup();
    run(0.5f);
    course.Note("click at 640,400");
    Click(640, 400);
    run(2);
    for (const char16_t* shard : {u"MoonShard1", u"MoonShard2", u"MoonShard3", u"MoonShard4"}) {
        course.Note("shard placed");
        SetFlag(shard);
        run(0.5f);
    }
    run(6);
    course.Note("the moonstone set");
    SetFlag(u"MoonStoneSet");
    run(8);
    ASSERT_EQ(guardian.state, ForestGuardian::stateStoneSet);
    course.Note("the fifth shard placed");
    SetFlag(u"MoonShard5");
    for (int i = 0; i < 1800 && guardian.IsActive(); ++i) {
        SetFrameTransforms(shader);
        Step(guardian);
    }
    ASSERT_FALSE(guardian.IsActive());
    run(0.1f);
    course.Check();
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
}

// The picture shakes from the end of the delay for one second, then rests.
TEST_F(GuardianExplosionTest, ShakesForASecondAfterItsDelay)
{
    explosion.Start(&from, &to, 0.5f);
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
        EXPECT_EQ(Shaken(), c.shaking);
    }
}

// Half a second's delay, the burst along its line, the rubble raining for its time.
TEST_F(GuardianExplosionTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/guardianexplosion.draws", "GuardianExplosion", 0.25f);
    driver.course = &course;
    explosion.Start(&from, &to, 0.5f);
    for (int i = 0; i < 900 && explosion.IsActive(); ++i) {
        SetFrameTransforms(shader);
        Step(explosion);
    }
    ASSERT_FALSE(explosion.IsActive());
    Step(explosion);
    course.Check();
}

} // namespace
