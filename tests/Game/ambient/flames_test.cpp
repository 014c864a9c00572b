// Candle flames, brazier flames, fireplaces and lamp glows, seeded.
#include "Game/ambient/brazierflame.h"
#include "Game/ambient/candleflame.h"
#include "Game/ambient/fireplace.h"
#include "Game/ambient/lampglow.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Common/mathutil.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

class FlamesTest : public EffectFixture {
protected:
    EffectDriver driver{shader};

    FlamesTest()
    {
        for (const char* name : {"candleflame_normal", "flare4", "fire4", "fire3", "fire8", "fire6", "flare5", "ash",
                                 "lampglow"})
            AddGrid(name, 64, 64);
    }

    // The flame's course from `from` seconds to `seconds`, sampled every quarter second.
    void CheckLaterStretch(IEffect& flame, const char* record, const char* covers, double from, int seconds)
    {
        DrawCourse course(shader, record, covers, 0.25f);
        course.PassUnseen(from, 0.25f);
        driver.course = &course;
        driver.Run(flame, seconds * 60);
        course.Check();
    }

    // Draws of the frame with the named picture.
    std::int32_t DrawsWith(const char* name)
    {
        const ITexture* texture = dynamic_cast<TextureGrid*>(host.loader.Find(name))->GetSlice(0).texture;
        std::int32_t n = 0;
        for (const auto& draw : driver.draws)
            n += draw.texture == texture ? 1 : 0;
        return n;
    }
};

// The phases of a flame's gust: while its gust timer counts down, then while it counts
// up. Each phase's length and the fastest and slowest turn of the gust angle in it, taken
// over whole frames inside it; the unfinished first and last phases left out.
struct GustPhase {
    bool down;
    float seconds;
    float slowest, fastest; // rad/s
};

template <class Flame>
std::vector<GustPhase> GustPhases(EffectDriver& driver, Flame& flame, float seconds, float step)
{
    std::vector<GustPhase> phases;
    GustPhase phase{false, 0, 1e9f, -1e9f};
    std::int32_t switches = 0;
    for (float elapsed = 0; elapsed < seconds; elapsed += step) {
        const float angle = flame.gustAngle;
        driver.Write([&] { flame.Update(step); });
        const bool down = flame.gustTimer > 0;
        phase.seconds += step;
        if (down != phase.down) {
            if (switches++ > 0)
                phases.push_back(phase);
            phase = {down, 0, 1e9f, -1e9f};
            continue;
        }
        const float turn = (flame.gustAngle - angle) / step;
        phase.slowest = std::min(phase.slowest, turn);
        phase.fastest = std::max(phase.fastest, turn);
    }
    return phases;
}

// A candle's gust turns at pi/2 rad/s for 1 to 2 s, then at 0.8 pi to 1.9 pi rad/s for 1 to
// 3 s, and again; a brazier's at 0.1 pi to 0.3 pi rad/s for 1 to 2 s, then at 0.4 pi to 0.6
// pi rad/s for 1 to 3 s.
TEST_F(FlamesTest, GustsTurnSlowlyAndQuicklyByTurnsForTheirTimes)
{
    constexpr float step = 0.05f;
    struct Bounds {
        float shortest, longest, slowest, fastest;
    };
    const struct {
        const char* flame;
        std::function<std::vector<GustPhase>()> play;
        Bounds down, up;
    } rows[] = {
        {"CandleFlame",
         [&] {
             CandleFlame candle;
             candle.Setup(300, 200, 1, 0);
             return GustPhases(driver, candle, 16, step);
         },
         {1, 2, pi / 2, pi / 2},
         {1, 3, 0.8f * pi, 1.9f * pi}},
        {"BrazierFlame",
         [&] {
             BrazierFlame brazier;
             brazier.Setup(400, 500, 1, 0);
             return GustPhases(driver, brazier, 16, step);
         },
         {1, 2, 0.1f * pi, 0.3f * pi},
         {1, 3, 0.4f * pi, 0.6f * pi}},
    };
    for (const auto& row : rows)
        for (const std::uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(std::string(row.flame) + " seed " + std::to_string(seed));
            globalRng.Seed(seed);
            const std::vector<GustPhase> phases = row.play();
            ASSERT_GE(phases.size(), 4u);
            for (std::size_t i = 0; i < phases.size(); ++i) {
                const GustPhase& phase = phases[i];
                const Bounds& bounds = phase.down ? row.down : row.up;
                EXPECT_GE(phase.seconds, bounds.shortest - step) << "phase " << i;
                EXPECT_LE(phase.seconds, bounds.longest + step) << "phase " << i;
                EXPECT_GE(phase.slowest, bounds.slowest - 1e-3f) << "phase " << i;
                EXPECT_LE(phase.fastest, bounds.fastest + 1e-3f) << "phase " << i;
            }
        }
}

using CandleFlameTest = FlamesTest;

TEST_F(CandleFlameTest, DelayedCandleBurnsAtOnceWhileHaloAndFlareWaitThenFadeIn)
{
    CandleFlame candle;
    candle.Setup(300, 200, 1, 2);
    constexpr float step = 0.05f;
    driver.Frame({&candle}, {}, step);
    EXPECT_GT(candle.emitter.GetGroupParticleCount(CandleFlame::flameGroup), 0);
    EXPECT_EQ(candle.emitter.GetGroupAlpha(CandleFlame::flameGroup), 1);
    EXPECT_GT(DrawsWith("fire4"), 0) << "the flame shows at once";
    EXPECT_EQ(DrawsWith("candleflame_normal"), 0);
    EXPECT_EQ(DrawsWith("flare4"), 0);

    for (std::int32_t frame = 2; frame <= 39; ++frame) { // to 1.95 s
        driver.Frame({&candle}, {}, step);
        ASSERT_EQ(candle.candle.GetAlpha(0), 0) << "frame " << frame;
        ASSERT_EQ(candle.flare.GetAlpha(0), 0) << "frame " << frame;
    }
    driver.Run(candle, 6, step); // 2.25 s: half way
    EXPECT_NEAR(candle.candle.GetAlpha(0), 0.5f, 0.051f);
    driver.Run(candle, 5, step); // 2.5 s: full
    EXPECT_NEAR(candle.candle.GetAlpha(0), 1, 1e-4f);
    EXPECT_GT(candle.flare.GetAlpha(0), 0.17f);
    EXPECT_GT(DrawsWith("candleflame_normal"), 0);
    EXPECT_GT(DrawsWith("flare4"), 0);
}

TEST_F(CandleFlameTest, SetColorsKeepsThePictureWithoutATextureAndRebuildsTheFlameColours)
{
    CandleFlame candle;
    candle.Setup(0, 0, 2, 0);
    const ITexture* normal = candle.candle.image.texture;
    ASSERT_EQ(normal, host.loader.Find("candleflame_normal"));

    candle.SetColors(nullptr, 0xFF102030, 0xFF405060, 0xFF708090);
    EXPECT_EQ(candle.candle.image.texture, normal);
    EXPECT_EQ(candle.flare.colour, 0xFF102030u);
    EXPECT_EQ(ParticleShader0::EvaluateCurve(0, candle.flame.redCurve), 0x40);
    EXPECT_EQ(ParticleShader0::EvaluateCurve(0.5f, candle.flame.greenCurve), 0x80);
    EXPECT_EQ(ParticleShader0::EvaluateCurve(1, candle.flame.blueCurve), 0x60);
    EXPECT_FLOAT_EQ(ParticleShader0::EvaluateCurve(0.3f, candle.flame.sizeCurve), 0.32f) << "scale 2 kept";

    ITexture* blue = AddTexture("candleflame_blue", 40, 24);
    candle.SetColors(blue, 0xFFFFFFFF, 0xFF000000, 0xFF000000);
    EXPECT_EQ(candle.candle.image.texture, blue);
    EXPECT_EQ(candle.candle.image.frameWidth, 40);
    EXPECT_EQ(candle.candle.image.frameHeight, 24);
}

TEST_F(CandleFlameTest, RepeatedSetupRebuildsAndStopMakesItIdle)
{
    CandleFlame candle;
    EXPECT_FALSE(candle.IsActive());
    candle.Setup(10, 10, 1, 0);
    driver.Run(candle, 30);
    candle.SetColors(nullptr, 0xFF000000, 0xFF010101, 0xFF020202);
    candle.Setup(50, 60, 1, 0);
    EXPECT_EQ(candle.edgeColour, 0xFFFF7B10u);
    EXPECT_EQ(candle.emitter.groups[CandleFlame::flameGroup].offset.x, 50);
    EXPECT_EQ(candle.emitter.GetGroupParticleCount(0), 1) << "one carrier, not two";
    candle.Stop();
    EXPECT_FALSE(candle.IsActive());
    driver.Run(candle, 1);
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(CandleFlameTest, LowDetailThinsTheFlame)
{
    const struct {
        bool low;
        float rate;
    } cases[] = {{false, 11}, {true, 4}};
    for (const auto& c : cases) {
        SetLowDetail(c.low);
        CandleFlame candle;
        candle.Setup(0, 0, 1, 0);
        ASSERT_EQ(candle.carrier.emitterCount, 1);
        EXPECT_EQ(candle.carrier.emitters[0].rateMin, c.rate);
        EXPECT_EQ(candle.carrier.emitters[0].rateMax, c.rate);
    }
}

TEST_F(FlamesTest, BrazierIsInvisibleAtSetupAndFullAFifthOfASecondLaterWhateverTheDelay)
{
    for (const float delay : {0.0f, 5.0f}) {
        BrazierFlame brazier;
        brazier.Setup(400, 500, 1, delay);
        EXPECT_EQ(brazier.emitter.GetGroupAlpha(1), 0);
        EXPECT_EQ(brazier.emitter.GetGroupAlpha(2), 0);
        EXPECT_GT(brazier.emitter.GetGroupParticleCount(1), 0) << "pre-run";
        driver.Run(brazier, 3, 0.05f);
        EXPECT_NEAR(brazier.emitter.GetGroupAlpha(1), 0.75f, 1e-5f) << "delay " << delay;
        driver.Run(brazier, 1, 0.05f);
        EXPECT_EQ(brazier.emitter.GetGroupAlpha(1), 1) << "delay " << delay;
        EXPECT_EQ(brazier.emitter.GetGroupAlpha(2), 1);
        driver.Run(brazier, 10, 0.05f);
        EXPECT_EQ(brazier.emitter.GetGroupAlpha(1), 1);
        EXPECT_TRUE(brazier.flames[1].flipX);
        EXPECT_FALSE(brazier.flames[0].flipX);
        EXPECT_GT(DrawsWith("fire3"), 0);
    }
}

TEST_F(FlamesTest, FireplaceRatesAndLowDetail)
{
    const struct {
        bool low;
        float flames, smoke, glows, embers;
    } cases[] = {{false, 30, 7.5f, 10, 2}, {true, 10, 2.5f, 5, 2}};
    for (const auto& c : cases) {
        SetLowDetail(c.low);
        Fireplace fire;
        fire.Setup(100, 400, 200, 60, 1, 30);
        const ParticleShader0& carrier = fire.shaders[Fireplace::carrierGroup];
        ASSERT_EQ(carrier.emitterCount, 4);
        const float expected[] = {c.flames, c.smoke, c.glows, c.embers};
        for (std::int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(carrier.emitters[k].group, k + 1);
            EXPECT_FLOAT_EQ(carrier.emitters[k].rateMin, expected[k]) << "group " << k + 1 << " low " << c.low;
            EXPECT_FLOAT_EQ(carrier.emitters[k].rateMax, expected[k]);
        }
    }
}

TEST_F(FlamesTest, FireplacePreRunsOnItsFirstUpdateOnly)
{
    Fireplace fire;
    fire.Setup(100, 400, 200, 60, 1, 30);
    EXPECT_EQ(fire.emitter.GetParticleCount(), 1) << "only the carrier before the first update";
    driver.Frame({&fire});
    EXPECT_EQ(fire.state, 1);
    EXPECT_GT(fire.emitter.GetGroupParticleCount(Fireplace::flameGroup), 15);
    EXPECT_GT(fire.emitter.GetGroupParticleCount(Fireplace::smokeGroup), 5);
    EXPECT_TRUE(fire.emitter.depthSort);
    EXPECT_GT(DrawsWith("fire8"), 0);
    const std::int32_t before = fire.emitter.GetGroupParticleCount(Fireplace::flameGroup);
    driver.Frame({&fire});
    EXPECT_LT(std::abs(fire.emitter.GetGroupParticleCount(Fireplace::flameGroup) - before), 5)
        << "no second pre-run";
}

class LampGlowTest : public FlamesTest {
protected:
    // A glow whose motes never die, so that its particle count is what it emitted.
    void SetUpCounting(LampGlow& lamp, std::int32_t count)
    {
        lamp.Setup(640, 300, 48, 1, 1, count, 0xFFFFD660);
        lamp.glow.SetLife(10000, 10000);
    }
};

TEST_F(LampGlowTest, EmitsACountOfThirtyAtSevenToElevenPerSecond)
{
    LampGlow lamp;
    SetUpCounting(lamp, 30);
    driver.Frame({&lamp});
    EXPECT_EQ(lamp.state, 1);
    const std::int32_t warm = lamp.emitter.GetGroupParticleCount(LampGlow::glowGroup);
    EXPECT_NEAR(warm, 30, 5) << "3 s pre-filled at the first update";

    constexpr std::int32_t framesPerSecond = 60;
    std::int32_t last = warm;
    for (std::int32_t second = 0; second < 20; ++second) {
        driver.Run(lamp, framesPerSecond);
        const std::int32_t now = lamp.emitter.GetGroupParticleCount(LampGlow::glowGroup);
        EXPECT_GE(now - last, 6) << "second " << second;
        EXPECT_LE(now - last, 12) << "second " << second;
        last = now;
    }
    const float perSecond = static_cast<float>(last - warm) / 20;
    EXPECT_GE(perSecond, 7.2f);
    EXPECT_LE(perSecond, 11);
}

TEST_F(LampGlowTest, CountZeroEmitsNothingAndStaysFinite)
{
    LampGlow lamp;
    SetUpCounting(lamp, 0);
    driver.Run(lamp, 600);
    EXPECT_EQ(lamp.emitter.GetGroupParticleCount(LampGlow::glowGroup), 0);
    EXPECT_TRUE(std::isfinite(lamp.carry));
    EXPECT_TRUE(std::isfinite(lamp.emitter.GetGroupAlpha(LampGlow::glowGroup)));
}

// The first flicker starts 4 to 14 s after set-up, and each later one 4 to 14 s after the
// last has ended; each lasts its count of quick flickers.
TEST_F(LampGlowTest, FlickersComeAfterCalmsOfFourToFourteenSecondsAndLastTheirCountOfTurns)
{
    constexpr float step = 0.02f;
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        globalRng.Seed(seed);
        LampGlow lamp;
        lamp.Setup(0, 0, 32, 0.8f, 1, 10, 0xFFFFFFFF);
        float calm = -lamp.flickerTimer;
        float elapsed = 0;
        float calmStarted = 0;
        float started = -1;
        float episode = 0;
        std::int32_t episodes = 0;
        while (elapsed < 40 && episodes < 2) {
            const float expected = lamp.EpisodeSeconds();
            lamp.Update(step);
            elapsed += step;
            const bool flickering = lamp.emitter.GetGroupAlpha(LampGlow::glowGroup) != 0.8f;
            if (started < 0 && flickering) {
                started = elapsed;
                episode = expected;
                EXPECT_NEAR(started - calmStarted, calm, 1.5f * step) << "seed " << seed;
                EXPECT_GE(started - calmStarted, 4 - 2 * step) << "seed " << seed << " episode " << episodes;
                EXPECT_LE(started - calmStarted, 14 + 2 * step) << "seed " << seed << " episode " << episodes;
                EXPECT_GE(episode, 1.39f);
                EXPECT_LE(episode, 2.86f);
            } else if (started >= 0 && !flickering) {
                EXPECT_NEAR(elapsed - started, episode, 2.5f * step) << "seed " << seed;
                ++episodes;
                started = -1;
                calmStarted = elapsed;
                calm = -lamp.flickerTimer;
            }
        }
        EXPECT_EQ(episodes, 2) << "seed " << seed;
    }
}

// A candle set up with a delay of 1 s: its flame at once, the candle and the flare fading
// in over half a second after the delay.
TEST_F(CandleFlameTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/candleflame.draws", "CandleFlame");
    driver.course = &course;
    CandleFlame candle;
    candle.Setup(300, 200, 1, 1);
    driver.Run(candle, 150);
    course.Check();
}

// A candle recoloured blue, keeping its picture, with the low-detail option: a thinner
// flame of the new colours under a blue flare.
TEST_F(CandleFlameTest, DrawsItsCourseRecolouredInLowDetail)
{
    DrawCourse course(shader, "Game/ambient/records/candleflamelowdetail.draws", "CandleFlame", 0.25f);
    driver.course = &course;
    course.Note("low detail; recoloured blue");
    SetLowDetail(true);
    CandleFlame candle;
    candle.Setup(300, 200, 1, 0);
    candle.SetColors(nullptr, 0xFFB0D8FF, 0xFF1060FF, 0xFF60B0FF);
    driver.Run(candle, 90);
    course.Check();
}

// The same candle sampled from 2.5 s (where its course ends) to 9 s: its gust through the
// rest of its first cycle (1.6 s turning slowly, 2.7 s quickly) and the second and third.
TEST_F(CandleFlameTest, DrawsItsLaterGusts)
{
    CandleFlame candle;
    candle.Setup(300, 200, 1, 1);
    CheckLaterStretch(candle, "Game/ambient/records/candleflamegusts.draws", "CandleFlame", 2.5, 9);
}

using BrazierFlameTest = FlamesTest;

// A brazier fading in over a fifth of a second, then burning on.
TEST_F(BrazierFlameTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/brazierflame.draws", "BrazierFlame");
    driver.course = &course;
    BrazierFlame brazier;
    brazier.Setup(400, 500, 1, 0);
    driver.Run(brazier, 90);
    course.Check();
}

// The same brazier sampled from 1.5 s (where its course ends) to 8 s: its gust through the
// rest of its first cycle (1.5 s slow, 1.9 s quick) and the second and third.
TEST_F(BrazierFlameTest, DrawsItsLaterGusts)
{
    BrazierFlame brazier;
    brazier.Setup(400, 500, 1, 0);
    CheckLaterStretch(brazier, "Game/ambient/records/brazierflamegusts.draws", "BrazierFlame", 1.5, 8);
}

using FireplaceTest = FlamesTest;

// A fireplace already burning from its first frame, on past the second life of its
// longest-living embers (up to 3 s).
TEST_F(FireplaceTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/fireplace.draws", "Fireplace", 0.5f);
    driver.course = &course;
    Fireplace fire;
    fire.Setup(100, 400, 200, 60, 1, 30);
    driver.Run(fire, 7 * 60);
    course.Check();
}

// The same fireplace with the low-detail option: a third of the flames and smoke, half
// the glows, as many embers.
TEST_F(FireplaceTest, DrawsItsCourseInLowDetail)
{
    DrawCourse course(shader, "Game/ambient/records/fireplacelowdetail.draws", "Fireplace", 0.5f);
    driver.course = &course;
    course.Note("low detail");
    SetLowDetail(true);
    Fireplace fire;
    fire.Setup(100, 400, 200, 60, 1, 30);
    driver.Run(fire, 120);
    course.Check();
}

// A lamp glow pre-filled by its first frame, through its first flicker (4 to 14 s after
// set-up), a calm of 4 to 14 s and its second flicker.
TEST_F(LampGlowTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/lampglow.draws", "LampGlow", 0.5f);
    driver.course = &course;
    LampGlow glow;
    glow.Setup(400, 300, 32, 0.65f, 1, 10, 0xFFFFD660);
    for (std::int32_t flicker = 0; flicker < 2; ++flicker) {
        for (std::int32_t frame = 0; frame < 20 * 60 && glow.flickerTimer <= 0; ++frame)
            driver.Frame({&glow});
        ASSERT_GT(glow.flickerTimer, 0) << "a flicker within 14 s";
        course.Note("flicker");
        driver.Run(glow, 180);
    }
    course.Check();
}

} // namespace
