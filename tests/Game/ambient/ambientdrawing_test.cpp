// What the ambient effects show, read from their draws and their moving records: the order
// of their pictures in a frame, the way their moving things travel and how their pictures
// fade.
#include "Engine/spritevertex.h"
#include "Game/ambient/bats.h"
#include "Game/ambient/brazierflame.h"
#include "Game/ambient/candleflame.h"
#include "Game/ambient/chandelier.h"
#include "Game/ambient/chimneybats.h"
#include "Game/ambient/crow.h"
#include "Game/ambient/fallingleaves.h"
#include "Game/ambient/fireflies.h"
#include "Game/ambient/fireplace.h"
#include "Game/ambient/glowingeyes.h"
#include "Game/ambient/lampglow.h"
#include "Game/ambient/snowcaveentrance.h"
#include "Game/ambient/snowcoldpass.h"
#include "Game/ambient/snowstorm.h"
#include "Game/ambient/snowtitle.h"
#include "Game/ambient/snowweststreet.h"
#include "Game/ambient/spiderling.h"
#include "Game/ambient/spiderpop.h"
#include "Game/ambient/vines.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/particletravel.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class AmbientDrawingTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    Camera camera;

    AmbientDrawingTest()
    {
        // Each picture as large as its frame grid, so that every frame shows.
        const struct {
            const char* name;
            std::int32_t width, height;
        } pictures[] = {{"candleflame_normal", 64, 64}, {"flare4", 64, 64},    {"fire4", 64, 64},
                        {"fire3", 64, 64},              {"fire8", 64, 64},     {"fire6", 64, 64},
                        {"flare5", 64, 64},             {"ash", 64, 64},       {"lampglow", 64, 64},
                        {"test.chandelier", 64, 32},         {"nav.crow_anim", 256, 384}, {"eyes", 64, 32},
                        {"firefly", 128, 128},          {"fireflyglow", 64, 64}, {"vine", 256, 32},
                        {"splatter", 1024, 512},        {"spiderling", 2000, 1000}, {"spiderling_thread", 8, 256},
                        {"clouds", 1536, 1024},         {"spiderling_bits", 768, 256}, {"dust2", 32, 32},
                        {"lightray", 32, 32},           {"soot", 64, 64},      {"bats", 1152, 384},
                        {"leaves", 160, 64},            {"snowflakes", 256, 256}, {"snow", 32, 32}};
        for (const auto& picture : pictures)
            AddGrid(picture.name, picture.width, picture.height);
        LoadDefinition("<Field type=\"nav\" path=\"Game/Nav/Field\">"
                       "<interaction name=\"Scare\" type=\"click\"><award event=\"CrowsRemoved\"/>"
                       "<award event=\"VinesRemoved\"/></interaction></Field>");
        camera.Reset(1280, 768, 640);
    }

    void Run(IEffect& effect, float seconds)
    {
        driver.Run(effect, static_cast<std::int32_t>(std::lround(seconds * 60)));
    }

    // The pictures among those named that the last frame drew, in order, a run of draws
    // of one picture named once.
    std::vector<std::string> Drawn(const std::vector<std::string>& among) const
    {
        return DrawnPictures(driver.draws, among);
    }
    // The quads of the picture in the last frame, in order.
    std::vector<DrawnQuad> Quads(const std::string& picture) const
    {
        return DrawnQuads(shader, driver.draws, picture);
    }
    float Brightest(const std::string& picture) const { return BrightestAlpha(shader, driver.draws, picture); }

    // The mean way the records travel over the seconds, of those that live through them.
    Vector3 Travel(IEffect& effect, const RecordLook& look, float seconds)
    {
        return MeanTravel(FollowRecords(look, [&] { Run(effect, seconds); }));
    }
    // The born records of a fixed pool.
    template <class Pool>
    static std::vector<SeenRecord> PoolRecords(const Pool& pool)
    {
        std::vector<SeenRecord> seen;
        for (std::int32_t i = 0; i < pool.count; ++i)
            if (pool[i].alive && pool[i].age >= 0)
                seen.push_back({i, pool[i].position, pool[i].age});
        return seen;
    }
    // The born records of a list.
    template <class List>
    static std::vector<SeenRecord> ListRecords(const List& list)
    {
        std::vector<SeenRecord> seen;
        for (std::int32_t i = list.head; i != -1; i = list.node(i).next)
            if (list[i].age >= 0)
                seen.push_back({i, list[i].position, list[i].age});
        return seen;
    }
};

TEST_F(AmbientDrawingTest, EachEffectDrawsItsPicturesInItsOrder)
{
    CandleFlame candle;
    Chandelier chandelier;
    GlowingEyes eyes;
    Fireflies flies;
    Vines vines;
    Spiderling spiderling;
    ChimneyBats chimney;
    const WideString removal(u"VinesRemoved");
    const struct {
        const char* effect;
        std::function<IEffect&()> bring; // to a frame that shows every picture
        std::vector<std::string> order;
    } rows[] = {
        // The flare, the candle over it, the flame on top.
        {"CandleFlame",
         [&]() -> IEffect& {
             candle.Setup(300, 200, 1, 0);
             Run(candle, 0.6f);
             return candle;
         },
         {"flare4", "candleflame_normal", "fire4"}},
        // The hanging image, its candles, then its lamps.
        {"Chandelier",
         [&]() -> IEffect& {
             chandelier.Setup(dynamic_cast<TextureGrid*>(Loader().Find("test.chandelier")), 32, 0, 640, 100, 200, 0.1f);
             chandelier.AddCandle(0, 10, 1);
             chandelier.AddLamp(0, 20, 1, 0.65f, 4, static_cast<std::int32_t>(0xFFFFD660));
             Run(chandelier, 0.6f);
             return chandelier;
         },
         {"test.chandelier", "flare4", "candleflame_normal", "fire4", "lampglow"}},
        // Both eyes, then their glows over them.
        {"GlowingEyes",
         [&]() -> IEffect& {
             const Vector3 point{400, 300, 8000};
             eyes.Setup(&point, 0xFFFF4020);
             for (std::int32_t frame = 0; frame < 8 * 60 && eyes.openness < 1; ++frame)
                 driver.Frame({&eyes});
             return eyes;
         },
         {"eyes", "flare4"}},
        // The dark bodies, then the flares, the glows on top.
        {"Fireflies",
         [&]() -> IEffect& {
             flies.Setup({200, 100, 600, 400}, 5000, 20000, 2);
             Run(flies, 0.1f);
             return flies;
         },
         {"firefly", "flare5", "fireflyglow"}},
        // The strips, then the magic cloud over them.
        {"Vines",
         [&]() -> IEffect& {
             const FRect area{100, 100, 300, 200};
             vines.Setup(&area, 64, 2, &removal);
             const Vector3 from{100, 300, 0}, to{400, 150, 0};
             vines.AddVine(&from, &to, 24);
             Run(vines, 0.1f);
             return vines;
         },
         {"vine", "splatter"}},
        // The thread, then the spiderling hanging on it.
        {"Spiderling",
         [&]() -> IEffect& {
             spiderling.Setup({600, 0, 0}, 0.2f, 0.5f);
             spiderling.Start(0, 200, 0.5f, 0);
             Run(spiderling, 1);
             return spiderling;
         },
         {"spiderling_thread", "spiderling"}},
        // The soot, then the bats out of it.
        {"ChimneyBats",
         [&]() -> IEffect& {
             FRect opening;
             opening.Set(550, 448, 60, 105);
             chimney.SetSource(opening, 0xFF424242, 0xFF000000);
             chimney.SetPath(camera, {-2000, 0, 3000}, {-500, -300, 4000}, {500, -300, 5000}, {2000, 0, 6000}, 3, 0,
                             0);
             Run(chimney, 8.2f);
             chimney.Start();
             Run(chimney, 0.6f);
             return chimney;
         },
         {"soot", "bats"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.effect);
        row.bring();
        EXPECT_EQ(Drawn(row.order), row.order);
    }
}

TEST_F(AmbientDrawingTest, MovingThingsTravelTheirWay)
{
    CandleFlame candle;
    BrazierFlame brazier;
    Fireplace fire;
    LampGlow glow;
    Vines vines;
    SpiderPop pop;
    Fireflies flies;
    FallingLeaves leaves;
    Snow_Title title;
    Snow_WestStreet westStreet;
    Snow_ColdPass coldPass;
    Snow_CaveEntrance caveEntrance;
    SnowStorm coldPassStorm, caveStorm;
    Bats bats;
    Spiderling spiderling;
    const WideString removal(u"VinesRemoved");
    const FRect leafArea{100, 100, 800, 300};
    const Vector2 leafDepths{2000, 6000}, leafLives{10, 10};
    const Vector3 wind{-300, 200, 100};
    // The sign each axis of the travel must have: -1, +1, or 0 for any. Screen y grows
    // downward; depth grows away from the viewer.
    struct Way {
        int x, y, z;
    };
    const struct {
        const char* what;
        std::function<Vector3()> travel;
        Way way;
    } rows[] = {
        // Flames are pulled upwards.
        {"CandleFlame flames",
         [&] {
             candle.Setup(300, 200, 1, 0);
             Run(candle, 0.1f);
             return Travel(candle, [&] { return DrawnParticles(candle.emitter, 1); }, 0.2f);
         },
         {0, -1, 0}},
        {"BrazierFlame flames",
         [&] {
             brazier.Setup(400, 500, 1, 0);
             Run(brazier, 0.3f);
             return Travel(brazier, [&] { return DrawnParticles(brazier.emitter, 1); }, 0.3f);
         },
         {0, -1, 0}},
        // Flames and smoke are drawn to a point above the bed.
        {"Fireplace flames",
         [&] {
             fire.Setup(100, 400, 200, 60, 1, 30);
             Run(fire, 0.1f);
             return Travel(fire, [&] { return DrawnParticles(fire.emitter, 1); }, 0.2f);
         },
         {0, -1, 0}},
        {"Fireplace smoke",
         [&] { return Travel(fire, [&] { return DrawnParticles(fire.emitter, 2); }, 0.3f); },
         {0, -1, 0}},
        // The magic cloud round the vines drifts up.
        {"Vines cloud",
         [&] {
             const FRect area{100, 100, 300, 200};
             vines.Setup(&area, 64, 2, &removal);
             Run(vines, 0.1f);
             return Travel(vines, [&] { return DrawnParticles(vines.emitter, 0); }, 0.5f);
         },
         {0, -1, 0}},
        // The bits of a burst fall.
        {"SpiderPop bits",
         [&] {
             pop.Start({400, 300, 0}, 1, true, 0);
             Run(pop, 0.3f);
             return Travel(pop, [&] { return DrawnParticles(pop.emitter, 1); }, 0.5f);
         },
         {0, 1, 0}},
        // Fireflies rise.
        {"Fireflies",
         [&] {
             flies.Setup({200, 100, 600, 400}, 5000, 20000, 2);
             return Travel(flies, [&] { return ListRecords(flies.flies); }, 0.5f);
         },
         {0, -1, 0}},
        // Leaves drift with the wind: left, down and away.
        {"FallingLeaves",
         [&] {
             leaves.Setup(&leafArea, &leafDepths, &leafLives, 4, true);
             leaves.SetSource(&wind, 0.3f, 1);
             Run(leaves, 0.1f);
             return Travel(leaves, [&] { return PoolRecords(leaves.leaves); }, 0.5f);
         },
         {-1, 1, 1}},
        // Snow falls and comes towards the viewer.
        {"Snow_Title",
         [&] {
             title.Setup(0);
             Run(title, 0.1f);
             return Travel(title, [&] { return PoolRecords(title.flakes); }, 0.5f);
         },
         {0, 1, -1}},
        {"Snow_WestStreet",
         [&] {
             westStreet.Setup();
             Run(westStreet, 0.1f);
             return Travel(westStreet, [&] { return PoolRecords(westStreet.flakes); }, 0.5f);
         },
         {0, 1, -1}},
        {"Snow_ColdPass",
         [&] {
             coldPass.Setup();
             Run(coldPass, 0.1f);
             return Travel(coldPass, [&] { return PoolRecords(coldPass.flakes); }, 0.5f);
         },
         {0, 1, -1}},
        {"Snow_CaveEntrance",
         [&] {
             caveEntrance.Setup();
             Run(caveEntrance, 0.1f);
             return Travel(caveEntrance, [&] { return PoolRecords(caveEntrance.flakes); }, 0.5f);
         },
         {0, 1, -1}},
        // The storm's streaks pour down towards the viewer; at the cave mouth they blow
        // to the right, down and nearer.
        {"SnowStorm cold pass",
         [&] {
             coldPassStorm.Setup(u"game/nav/coldpass");
             return Travel(coldPassStorm, [&] { return ListRecords(coldPassStorm.flakes); }, 0.5f);
         },
         {0, 1, -1}},
        {"SnowStorm cave",
         [&] {
             caveStorm.Setup(u"game/nav/cave");
             return Travel(caveStorm, [&] { return ListRecords(caveStorm.flakes); }, 0.5f);
         },
         {1, 1, -1}},
        // Bats fly their path from its first point to its last.
        {"Bats",
         [&] {
             bats.Setup(camera, {-2000, 0, 3000}, {-500, -300, 4000}, {500, -300, 5000}, {2000, 0, 6000}, 1, 0, 0);
             driver.Frame({&bats});
             const float before = Quads("bats").at(0).x;
             Run(bats, 1);
             return Vector3{Quads("bats").at(0).x - before, 0, 0};
         },
         {1, 0, 0}},
        // A spiderling let down goes down.
        {"Spiderling",
         [&] {
             spiderling.Setup({600, 0, 0}, 0, 0.5f);
             spiderling.Start(0, 200, 1, 0);
             driver.Frame({&spiderling});
             const float before = Quads("spiderling").at(0).y;
             Run(spiderling, 0.5f);
             return Vector3{0, Quads("spiderling").at(0).y - before, 0};
         },
         {0, 1, 0}},
    };
    const auto agrees = [](int way, float moved) { return way == 0 || (way > 0 ? moved > 0 : moved < 0); };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Vector3 moved = row.travel();
        EXPECT_TRUE(agrees(row.way.x, moved.x)) << "x " << moved.x;
        EXPECT_TRUE(agrees(row.way.y, moved.y)) << "y " << moved.y;
        EXPECT_TRUE(agrees(row.way.z, moved.z)) << "z " << moved.z;
    }
}

TEST_F(AmbientDrawingTest, LampGlowSpreadsOutFromItsCentre)
{
    LampGlow glow;
    glow.Setup(400, 300, 32, 0.65f, 1, 30, 0xFFFFD660);
    driver.Frame({&glow});
    const Followed followed = FollowRecords([&] { return DrawnParticles(glow.emitter, 1); }, [&] { Run(glow, 0.5f); });
    EXPECT_GT(MeanSpread(followed, 0, 0), 0);
}

TEST_F(AmbientDrawingTest, PicturesFadeAtTheirTimes)
{
    const struct {
        const char* what;
        std::function<void(std::vector<float>&)> play; // the alphas at the row's moments
        std::vector<float> alphas;
        float within;
    } rows[] = {
        // A candle waits out its delay of 1 s, then fades in over half a second.
        {"CandleFlame",
         [&](std::vector<float>& seen) {
             CandleFlame candle;
             candle.Setup(300, 200, 1, 1);
             for (const float until : {0.9f, 1.25f, 1.6f}) {
                 Run(candle, until - candle.fadeClock - 1);
                 seen.push_back(Brightest("candleflame_normal"));
             }
         },
         {0, 0.5f, 1},
         0.05f},
        // A brazier's fire comes up over a fifth of a second: at 0.1 s half as bright as
        // at 0.5 s.
        {"BrazierFlame",
         [&](std::vector<float>& seen) {
             BrazierFlame brazier;
             brazier.Setup(400, 500, 1, 0);
             Run(brazier, 0.1f);
             const float half = Brightest("fire3");
             Run(brazier, 0.4f);
             seen.push_back(half / Brightest("fire3"));
         },
         {0.5f},
         0.1f},
        // A perched crow fades out over 0.2 s once the crows are removed.
        {"Crow",
         [&](std::vector<float>& seen) {
             Crow crow;
             crow.Setup(300, 200, 0);
             Run(crow, 0.1f);
             state.SetEvent(WideString(u"CrowsRemoved"), true);
             Run(crow, 0.1f);
             seen.push_back(Brightest("nav.crow_anim"));
             Run(crow, 0.15f);
             seen.push_back(Brightest("nav.crow_anim"));
             state.SetEvent(WideString(u"CrowsRemoved"), false);
         },
         {0.5f, 0},
         0.05f},
        // A bat comes into sight over 0.15 s from its start.
        {"Bats",
         [&](std::vector<float>& seen) {
             Bats bats;
             bats.Setup(camera, {-2000, 0, 3000}, {-500, -300, 4000}, {500, -300, 5000}, {2000, 0, 6000}, 1, 0, 0);
             driver.Frame({&bats}, {}, 0.075f);
             seen.push_back(Brightest("bats"));
             driver.Frame({&bats}, {}, 0.1f);
             seen.push_back(Brightest("bats"));
         },
         {0.5f, 1},
         0.02f},
        // Vines removed fade out over their fade duration of 2 s.
        {"Vines",
         [&](std::vector<float>& seen) {
             Vines vines;
             const FRect area{100, 100, 300, 200};
             const WideString removal(u"VinesRemoved");
             vines.Setup(&area, 64, 2, &removal);
             const Vector3 from{100, 300, 0}, to{400, 150, 0};
             vines.AddVine(&from, &to, 24);
             Run(vines, 0.1f);
             seen.push_back(Brightest("vine"));
             state.SetEvent(removal, true);
             Run(vines, 1);
             seen.push_back(Brightest("vine"));
             state.SetEvent(removal, false);
         },
         {1, 0.5f},
         0.03f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<float> seen;
        row.play(seen);
        ASSERT_EQ(seen.size(), row.alphas.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], row.alphas[i], row.within) << "moment " << i;
    }
}

} // namespace
