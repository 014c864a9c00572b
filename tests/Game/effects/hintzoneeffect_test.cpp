#include "Game/effects/hintzoneeffect.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/effecthelpers.h"
#include "Game/effects/support/soundlog.h"
#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Where the callers shoot from, and how deep they aim.
const Vector3 source{196, 768, 4000};
constexpr float targetDepth = 48000;

class HintZoneEffectTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    HintZoneEffect effect;
    TextureGrid* ribbonTexture = AddGrid("hint_ribbon", 64, 16);
    TextureGrid* glintTexture = AddGrid("flare7", 32, 32);

    void StartAt(float x, float y, float depth = targetDepth, float delay = 0)
    {
        const Vector3 target{x, y, depth};
        effect.Start(7, &source, &target, 100, 2, delay);
    }

    // Seconds until the effect stopped by itself; -1 when it ran on past the limit.
    float RunToEnd(float limit = 10)
    {
        const auto frames = static_cast<std::int32_t>(limit / EffectDriver::frameSeconds);
        for (std::int32_t i = 1; i <= frames; ++i) {
            driver.Run(effect, 1);
            if (!effect.IsActive())
                return static_cast<float>(i) * EffectDriver::frameSeconds;
        }
        return -1;
    }

    // How far the guide turns about its line of flight, signed by the turning sense.
    float GuideTurn() const
    {
        const Path& guide = effect.guide;
        const Vector3 target = effect.streaks[1].target;
        Vector3 start;
        guide.GetPointPosition(&start, 0);
        const Vector3 axis = Normalized(start - target);
        float turn = 0;
        Vector3 previous;
        for (std::int32_t i = 0; i < guide.points.count; ++i) {
            Vector3 point;
            guide.GetPointPosition(&point, i);
            Vector3 across = point - target;
            across -= axis * Dot(axis, across);
            if (Length(across) > 1 && Length(previous) > 1) {
                const Vector3 a = Normalized(previous);
                const Vector3 b = Normalized(across);
                turn += std::atan2(Dot(axis, Cross(a, b)), Dot(a, b));
            }
            previous = across;
        }
        return turn;
    }
};

TEST_F(HintZoneEffectTest, CallersDepthsGiveLongGuidesAndAWindowOfPointsOrMore)
{
    // One guide point per 40 of depth; a streak samples its guide so that the depth
    // span holds 43 points, more where the guide winds further. The second streak
    // starts a quarter turn on and spins further.
    const Vector2 targets[] = {{640, 384}, {200, 150}, {1100, 650}, {900, 100}};
    for (const std::uint32_t seed : {1u, 77u}) {
        globalRng.Seed(seed);
        for (const Vector2& t : targets) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " target " << t.x << ", " << t.y);
            StartAt(t.x, t.y);
            EXPECT_EQ(effect.guide.points.count, 1100);
            ASSERT_EQ(effect.streaks.count, 2);
            const std::int32_t first = effect.streaks[0].points.count;
            const std::int32_t second = effect.streaks[1].points.count;
            EXPECT_GE(first, 43);
            EXPECT_LE(first, 100);
            EXPECT_GT(second, first);
            EXPECT_LE(second, 130);
        }
    }
}

TEST_F(HintZoneEffectTest, TheGuideRunsFromTheSourceOntoTheOrbit)
{
    StartAt(900, 300);
    const Path& guide = effect.guide;
    Vector3 first, last;
    guide.GetPointPosition(&first, 0);
    guide.GetPointPosition(&last, guide.points.count - 1);
    Vector3 sourceInCamera = source;
    effect.camera.UnprojectToWorld(sourceInCamera);
    EXPECT_LT(Length(first - sourceInCamera), 0.5f);
    // 100 pixels at 60 times the focal length's depth.
    EXPECT_NEAR(Length(last - effect.streaks[1].target), 100 * targetDepth / 800, 1);
}

TEST_F(HintZoneEffectTest, ATargetRightOfCentreSpinsTheOtherWay)
{
    globalRng.Seed(5);
    StartAt(400, 384);
    const float left = GuideTurn();
    globalRng.Seed(5);
    StartAt(880, 384);
    const float right = GuideTurn();
    EXPECT_GT(std::fabs(left), 3 * pi) << "several turns";
    EXPECT_LT(left * right, 0) << left << " against " << right;
}

TEST_F(HintZoneEffectTest, TheSameSeedShootsTheSameStreaks)
{
    HintZoneEffect other;
    globalRng.Seed(99);
    StartAt(700, 200);
    globalRng.Seed(99);
    const Vector3 target{700, 200, targetDepth};
    other.Start(7, &source, &target, 100, 2, 0);
    for (std::int32_t k = 0; k < 2; ++k) {
        const auto& a = effect.streaks[k];
        const auto& b = other.streaks[k];
        ASSERT_EQ(a.points.count, b.points.count);
        EXPECT_EQ(a.duration, b.duration);
        for (std::int32_t i = 0; i < a.points.count; ++i)
            EXPECT_EQ(std::memcmp(&a.points[i], &b.points[i], sizeof(StreakPoint)), 0) << "point " << i;
    }
}

TEST_F(HintZoneEffectTest, DrawsRibbonsAndGlintsAndStopsByItselfOnceTheStreaksHaveFaded)
{
    for (const std::uint32_t seed : {3u, 31u}) {
        SCOPED_TRACE(seed);
        globalRng.Seed(seed);
        StartAt(1000, 500);
        driver.Run(effect, static_cast<std::int32_t>(1.5f / EffectDriver::frameSeconds));
        std::size_t ribbons = 0, glints = 0;
        for (const auto& draw : driver.draws) {
            ribbons += draw.texture == ribbonTexture->slices[0].texture ? 1 : 0;
            glints += draw.texture == glintTexture->slices[0].texture ? 1 : 0;
        }
        EXPECT_GT(ribbons, 0u);
        EXPECT_GT(glints, 0u);
        EXPECT_EQ(effect.streaks[0].ribbon.columns, 2);
        EXPECT_GE(effect.streaks[0].ribbon.rows, 40);
        EXPECT_LE(effect.streaks[0].ribbon.rows, 45) << "the window is about 43 points";
        // The heads arrive after 3.5 to 4.5 s; the last points fade out a second or two later.
        const float end = RunToEnd() + 1.5f;
        EXPECT_GE(end, 5);
        EXPECT_LE(end, 7);
    }
}

TEST_F(HintZoneEffectTest, TargetsNotDeeperThanTheSourceFinishAtOnce)
{
    struct Case {
        const char* name;
        float depth;
    };
    const Case cases[] = {
        {"at the source's depth", source.z},
        {"nearer than the source", 1000},
        {"a span of one guide step", source.z + 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(640, 384, c.depth);
        for (std::int32_t k = 0; k < effect.streaks.count; ++k)
            EXPECT_EQ(effect.streaks[k].points.count, 0);
        EXPECT_EQ(RunToEnd(1), EffectDriver::frameSeconds);
    }
}

class HintZoneSoundTest : public HintZoneEffectTest {
protected:
    SoundLog sounds;

    HintZoneSoundTest() { sounds.AddSound(Loader(), "sfx.hintused", 2); }
    // The sounds go while their sound system is still there.
    ~HintZoneSoundTest() override { Loader().UnloadAll(); }
};

TEST_F(HintZoneSoundTest, TwoHintsWithinHalfASecondPlayTheSoundOnce)
{
    StartAt(640, 384);
    sounds.Step(0.3f);
    StartAt(640, 384);
    EXPECT_EQ(sounds.Playing().size(), 1u);
    sounds.Step(0.3f);
    StartAt(640, 384);
    const auto plays = sounds.Playing();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].name, "sfx.hintused");
}

// Where a vertex lands on the 1280 x 768 screen through the draw's view and projection.
Vector2 OnScreen(const RecordingShaderManager::Draw& draw, const Vector3& vertex)
{
    Vector3 p = vertex;
    draw.view.TransformPoint(p);
    const Matrix4& m = draw.projection;
    const float w = p.x * m.m14 + p.y * m.m24 + p.z * m.m34 + m.m44;
    draw.projection.TransformPoint(p);
    return {(p.x / w + 1) / 2 * 1280, (1 - p.y / w) / 2 * 768};
}

TEST_F(HintZoneEffectTest, DrawsWhereItsCameraProjectsInTheScenesViewAndRestoresTheTransforms)
{
    // The scene's view puts the screen's centre at the origin, as the frame loop does.
    Matrix4 scene;
    scene.m41 = -640;
    scene.m42 = -384;
    shader.SetTransform(0, scene, false);
    StartAt(900, 300);
    // The driver fails the test when a frame's Render leaves a transform changed.
    driver.Run(effect, 90);
    std::size_t checked = 0;
    for (const auto& draw : driver.draws) {
        if (draw.texture != ribbonTexture->slices[0].texture)
            continue;
        for (std::int32_t i = 0; i < 4; ++i) {
            const auto vertex = shader.VertexAt<RibbonVertex>(sharedVertexKey, draw.firstVertex + i);
            Vector3 expected{vertex.x, vertex.y, vertex.z};
            effect.camera.ProjectToScreen(expected);
            const Vector2 drawn = OnScreen(draw, {vertex.x, vertex.y, vertex.z});
            EXPECT_NEAR(drawn.x, expected.x, 0.05f);
            EXPECT_NEAR(drawn.y, expected.y, 0.05f);
            ++checked;
        }
    }
    EXPECT_GT(checked, 40u);
}

// A hint towards a zone left of centre: the two streaks race in, orbit, burst and fade.
TEST_F(HintZoneEffectTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/effects/records/hintzoneeffect.draws", "HintZoneEffect", 0.25f);
    driver.course = &course;
    StartAt(400, 300);
    ASSERT_TRUE(driver.RunUntilIdle(effect, 600));
    course.Check();
}

// A hint towards a zone on the right half: the streaks spiral the other way round.
TEST_F(HintZoneEffectTest, DrawsItsCourseTowardsTheRight)
{
    DrawCourse course(shader, "Game/effects/records/hintzoneeffectright.draws", "HintZoneEffect", 0.5f);
    driver.course = &course;
    StartAt(900, 300);
    ASSERT_TRUE(driver.RunUntilIdle(effect, 600));
    course.Check();
}

} // namespace
