/*
 * Tests ParticleShader0 by itself, without an emitter: a particle is born through InitParticle,
 * aged by UpdateParticle and then compared with values worked out by hand. Ranges are mostly given
 * equal ends, which takes chance out of the result; where chance stays, the checks cover limits or
 * compare two shaders. The seed is fixed before a test makes its shaders, so each run repeats the
 * same draws. Curves, child emitters, the camera and emission from a picture are each covered
 * separately.
 */
#include "Engine/particleseeds.h"
#include "Engine/particleshader.h"

#include "support/alphasurface.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// 1/60 s, so 60 steps make up one second.
constexpr float frameStep = 0.016666668f;

class ParticleShader0Test : public ::testing::Test {
protected:
    // Runs before the test body, so shaders made there start from this seed.
    ParticleShader0Test() { ParticleSeedHook::Fix(77); }

    // A fresh particle from the shader, as the emitter makes one.
    static Particle Born(ParticleShader0& shader)
    {
        Particle p;
        shader.InitParticle(&p);
        return p;
    }

    // Small steps build up rounding error, so positions after many of them are compared with a
    // tolerance.
    static void Run(ParticleShader0& shader, Particle& p, int steps, float dt = frameStep)
    {
        for (int i = 0; i < steps; ++i)
            shader.UpdateParticle(&p, dt);
    }
};

// Without any setting, particles start inside a circle 400 across whose centre is (200, 200), live
// 1 s, have a random shade of grey and do not move.
TEST_F(ParticleShader0Test, UnconfiguredParticle)
{
    ParticleShader0 shader;
    EXPECT_EQ(shader.GetPivotX(), 0.5f);
    EXPECT_EQ(shader.GetPivotY(), 0.5f);
    EXPECT_EQ(shader.GetDefaultExtent(), 400.0f);
    for (int i = 0; i < 50; ++i) {
        Particle p = Born(shader);
        EXPECT_EQ(p.life, 1);
        EXPECT_EQ(p.age, 0);
        EXPECT_LE(std::hypot(p.position.x - 200, p.position.y - 200), 200.01f);
        EXPECT_EQ(p.size, 1);
        EXPECT_EQ(p.alpha, 1);
        EXPECT_EQ(p.motion.spare, 1);
        // The lowest byte is taken as the shade, and the other two colour bytes must repeat it.
        const std::uint32_t grey = p.colour & 0xFF;
        EXPECT_EQ(p.colour, 0xFF000000 | grey << 16 | grey << 8 | grey) << std::hex << p.colour;
        const Vector3 start = p.DrawnPosition();
        Run(shader, p, 30);
        EXPECT_EQ(p.DrawnPosition().x, start.x);
        EXPECT_EQ(p.DrawnPosition().y, start.y);
    }
}

TEST_F(ParticleShader0Test, DirectionAngleAndAcceleration)
{
    struct Case {
        const char* name;
        float angle;
        float speed;
        float accelerationY;
        Vector3 movedInOneSecond;
    };
    // Screen y grows downwards, so an angle of pi/2 moves a particle by -100 in y. An acceleration
    // of 50 from rest covers 50 * 1 * 1 / 2 = 25 in one second.
    const Case cases[] = {
        {"angle 0 runs right", 0, 100, 0, {100, 0, 0}},
        {"angle pi/2 runs up the screen", pi / 2, 100, 0, {0, -100, 0}},
        {"acceleration 50 down from rest", 0, 0, 50, {0, 25, 0}},
    };
    for (const Case& c : cases) {
        ParticleShader0 shader;
        // Twice the time the test runs, so the age does not reach its cap while the movement is
        // measured.
        shader.SetLife(2, 2);
        shader.SetDirectionAngle(c.angle, c.angle);
        shader.SetSpeed(c.speed, c.speed);
        shader.SetAcceleration(0, 0, c.accelerationY, c.accelerationY);
        Particle p = Born(shader);
        EXPECT_EQ(shader.currentAngleA, c.angle) << c.name;
        const Vector3 start = p.DrawnPosition();
        Run(shader, p, 60);
        const Vector3 moved = p.DrawnPosition() - start;
        EXPECT_NEAR(moved.x, c.movedInOneSecond.x, 2e-3f) << c.name;
        EXPECT_NEAR(moved.y, c.movedInOneSecond.y, 2e-3f) << c.name;
        EXPECT_NEAR(moved.z, 0, 1e-6f) << c.name;
    }
}

// A delay of 0.5 s becomes an age of -0.5. After 29 steps it is still about -0.017 and the
// particle has not moved. The 200 steps that follow run far past its life of 1 s, and the age
// stops at exactly that value, which marks it dead.
TEST_F(ParticleShader0Test, AgeIsCappedAndNothingMovesBeforeTheStart)
{
    ParticleShader0 shader;
    shader.delay = {0.5f, 0.5f};
    shader.SetSpeed(100, 100);
    shader.SetDirectionAngle(0, 0);
    Particle p = Born(shader);
    EXPECT_EQ(p.age, -0.5f);
    const Vector3 start = p.DrawnPosition();
    Run(shader, p, 29);
    EXPECT_LT(p.age, 0);
    EXPECT_EQ(p.DrawnPosition().x, start.x);
    Run(shader, p, 200);
    EXPECT_EQ(p.age, p.life);
    EXPECT_TRUE(p.IsDead());
}

TEST_F(ParticleShader0Test, EvaluateCurve)
{
    struct Case {
        std::vector<CurveKey> keys;
        float t;
        float expected;
    };
    // No keys give 0, a single key holds everywhere, and after the last key its value stays. Of
    // two keys at one time the later counts: at 0.4, halfway from 3 at 0.2 to 5 at 0.6, the result
    // is 4. Before the first key the value runs over [0, 1]: 2 + (4 - 2) * 0.25 = 2.5.
    const Case cases[] = {
        {{}, 0.5f, 0},
        {{{0.3f, 7}}, 0.9f, 7},
        {{{0, 0}, {0.5f, 1}, {1, 0}}, 0.25f, 0.5f},
        {{{0, 0}, {0.5f, 1}, {1, 0}}, 1, 0},
        {{{0, 0}, {0.5f, 1}, {1, 0}}, 0.75f, 0.5f},
        {{{0, 1}, {0.5f, 0}}, 0.75f, 0},
        {{{0, 1}, {0.5f, 0}}, 0.5f, 0},
        {{{0.5f, 2}, {1, 4}}, 0.25f, 2.5f}, // before the first key: over [0, 1] between the first two
        {{{0.2f, 1}, {0.2f, 3}, {0.6f, 5}}, 0.4f, 4},
    };
    for (const Case& c : cases) {
        KeyCurve curve;
        // The keys are written straight into the curve, so the adjustment of times that
        // AddAlphaKey makes plays no part here.
        for (const CurveKey& k : c.keys)
            *curve.Add() = k;
        EXPECT_FLOAT_EQ(ParticleShader0::EvaluateCurve(c.t, curve), c.expected) << c.keys.size() << " keys at " << c.t;
    }
}

// Curve time is the share of the life that has passed, unless a period is set; it is then the
// position within the current period, in seconds of age.
TEST_F(ParticleShader0Test, AlphaCurvesOverTheLifeAndOverAPeriod)
{
    ParticleShader0 shader;
    shader.SetLife(2, 2);
    shader.AddAlphaKey(0, 0);
    shader.AddAlphaKey(0.5f, 1);
    shader.AddAlphaKey(1, 0);
    Particle p = Born(shader);
    EXPECT_EQ(p.alpha, 0);
    shader.UpdateParticle(&p, 0.5f);
    EXPECT_FLOAT_EQ(p.alpha, 0.5f) << "a quarter of the life";
    shader.UpdateParticle(&p, 1.5f);
    EXPECT_FLOAT_EQ(p.alpha, 0) << "the end";

    shader.ClearCurves();
    // The last key lies at half the life, so its value 0 must hold from there to the end.
    shader.AddAlphaKey(0, 1);
    shader.AddAlphaKey(0.5f, 0);
    p = Born(shader);
    shader.UpdateParticle(&p, 1.0f);
    for (int i = 0; i < 4; ++i) {
        shader.UpdateParticle(&p, 0.25f);
        EXPECT_EQ(p.alpha, 0) << "second half, age " << p.age;
    }

    // Four runs of a rising curve in a 2 s life.
    shader.ClearCurves();
    shader.AddAlphaKey(0, 0);
    shader.AddAlphaKey(1, 1);
    // At 0.25 s the curve is halfway and gives 0.5. At 0.5 s a new run begins, so the value is
    // back at 0 and does not show the 1 of the last key.
    shader.SetAlphaCurvePeriod(0.5f);
    p = Born(shader);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        shader.UpdateParticle(&p, 0.25f);
        seen.push_back(p.alpha);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0}));
}

// A key earlier than the one before it is moved up to that key's time and keeps its value. The
// keys stay in order, and the curve jumps from 1 to 0 at 0.8.
TEST_F(ParticleShader0Test, KeysNeverGoBackInTime)
{
    ParticleShader0 shader;
    shader.AddAlphaKey(0.8f, 1);
    shader.AddAlphaKey(0.5f, 0);
    ASSERT_EQ(shader.alphaCurve.count, 2);
    EXPECT_EQ(shader.alphaCurve[1].t, 0.8f);
    EXPECT_EQ(shader.alphaCurve[1].value, 0);
}

TEST_F(ParticleShader0Test, ColourCurvesAndBlendPresets)
{
    ParticleShader0 shader;
    struct Blends {
        std::int32_t pass0, pass1;
    };
    // Asks the shader afresh on every call, because the presets change as curves are added.
    const auto blends = [&] { return Blends{shader.GetBlend(0), shader.GetBlend(1)}; };
    EXPECT_EQ(blends().pass0, 3);
    EXPECT_EQ(blends().pass1, 0);
    shader.AddGlowKey(0, 1);
    EXPECT_EQ(blends().pass1, 4);
    shader.AddColorKey(0, 0x80102030);
    shader.AddColorKey(1, 0x00F0E0D0);
    EXPECT_EQ(blends().pass0, 6);
    EXPECT_EQ(blends().pass1, 7);
    // A preset set by hand wins over the one chosen from the curves. The call after it names a
    // pass that does not exist and changes nothing.
    shader.SetBlend(1, 17);
    shader.SetBlend(2, 9);
    EXPECT_EQ(blends().pass1, 17);
    EXPECT_EQ(blends().pass0, 6);

    shader.SetLife(1, 1);
    Particle p = Born(shader);
    // The top byte of a colour key is ignored: the keys carry 80 and 00, but the particle's colour
    // has FF.
    EXPECT_EQ(p.colour, 0xFF102030u) << std::hex << p.colour;
    EXPECT_EQ(p.glowAlpha, 1);
    shader.UpdateParticle(&p, 0.5f);
    // Halfway between the keys each channel meets at 80 hex: 10 and F0, 20 and E0, 30 and D0.
    EXPECT_EQ(p.colour, 0xFF808080u) << std::hex << p.colour;
}

// A shader holds one child emitter per group: adding one for a listed group replaces it, and a new
// group takes another record.
TEST_F(ParticleShader0Test, ChildEmitterRecords)
{
    ParticleShader0 shader;
    shader.AddChildEmitter(2, 10, 10, 0, 0, false);
    shader.AddChildEmitter(2, 20, 20, 0, 0, false);
    ASSERT_EQ(shader.emitterCount, 1);
    EXPECT_EQ(shader.emitters[0].rateMin, 20);
    shader.SetEmitter(ChildEmitter{3, false, 0, 0, 0, 0, 5, 5});
    EXPECT_EQ(shader.emitterCount, 2);
    shader.ClearChildEmitters();
    EXPECT_EQ(shader.emitterCount, 0);

    // Eight different groups fit and the ninth raises. The groups must differ, since a repeated
    // one would only replace its record.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            ParticleShader0 full;
            for (std::int32_t group = 0; group < 9; ++group)
                full.AddChildEmitter(group, 1, 1, 0, 0, false);
        },
        testing::ExitedWithCode(raisedExitCode),
        "raised 0xE0000001 ParticleShader0::SetEmitter > Attempted to add to many emitters @ "
        "Source/Engine/particleshader:478");
}

// A timer starts below 0 and grows with the age; children are due from 0 on. Counted from birth, a
// delay of 0.25 s starts it at -0.25. Counted back from the death, 0.2 s in a life of 1 s starts
// it at -0.8.
TEST_F(ParticleShader0Test, ChildTimersStartFromBirthOrBeforeDeath)
{
    ParticleShader0 shader;
    shader.SetLife(1, 1);
    shader.AddChildEmitter(4, 30, 30, 0.2f, 0.2f, true);
    shader.SetEmitter(ChildEmitter{5, false, 0.25f, 0.25f, 0, 0, 3.7f, 3.9f});
    Particle p = Born(shader);
    ASSERT_EQ(p.childCount, 2);
    EXPECT_EQ(p.children[0].group, 4);
    EXPECT_EQ(p.children[0].rate, 30);
    EXPECT_EQ(p.children[1].burst, 3) << "burst bounds are truncated";
    EXPECT_FLOAT_EQ(p.children[1].timer, -0.25f);
    for (int i = 0; i < 60; ++i) {
        shader.UpdateParticle(&p, frameStep);
        EXPECT_NEAR(p.children[0].timer, p.age - 0.8f, 1e-5f) << "reaches 0 at 0.8 s, 0.2 s before the death";
        EXPECT_NEAR(p.children[1].timer, p.age - 0.25f, 1e-5f);
    }
}

TEST_F(ParticleShader0Test, ChildStartsAtTheParentsDrawnPosition)
{
    ParticleShader0 shader;
    // A rectangle of no size puts the child exactly on the centre, so the sums below have no
    // random part.
    shader.SetRectangle(0, 0, true);
    shader.SetCenter(3, 4, 5);
    Particle parent;
    parent.position = {100, 0, 0};
    parent.motionOffset = {0, 10, 0};
    parent.oscillationOffset = {1, 0, 0};
    parent.orbitOffset = {0, 0, 2};
    Particle child;
    // The parent is drawn at its position plus its three offsets, (101, 10, 2). The child's own
    // centre (3, 4, 5) is added to that, which gives (104, 14, 7).
    shader.InitChild(&parent, &child);
    EXPECT_EQ(child.position.x, 104);
    EXPECT_EQ(child.position.y, 14);
    EXPECT_EQ(child.position.z, 7);
}

TEST_F(ParticleShader0Test, CameraFadesNearTheEyeAndHidesBeyondTheFocalPlane)
{
    ParticleShader0 shader;
    shader.useCamera = true;
    struct Case {
        float depth;
        float alpha;
    };
    // The focal plane lies at 640, and that depth itself is already hidden. At 320 a particle is
    // fully visible at size 2, with x moved from 64 to 128; at 160 it has begun to fade.
    const Case cases[] = {{320, 1}, {160, 0.75f}, {700, 0}, {640, 0}, {-10, 0}};
    for (const Case& c : cases) {
        Particle p;
        p.position = {64, 0, c.depth};
        p.alpha = 1;
        p.glowAlpha = 2;
        ParticleRenderParams out;
        shader.GetRenderParams(&p, &out);
        EXPECT_FLOAT_EQ(out.alpha, c.alpha) << c.depth;
        // Size and position are divided by the depth, so they are checked only in front of the
        // eye. Beyond the focal plane the alpha is 0 while the glow alpha still comes out as 1.
        if (c.depth > 0) {
            EXPECT_FLOAT_EQ(out.size, 640 / c.depth) << c.depth;
            EXPECT_FLOAT_EQ(out.position.x, 64 * 640 / c.depth) << c.depth;
            EXPECT_EQ(out.position.z, c.depth);
            EXPECT_EQ(out.glowAlpha, 1) << "clamped";
        } else {
            EXPECT_EQ(out.glowAlpha, 0);
        }
    }
}

TEST_F(ParticleShader0Test, EmissionFromTheOpaquePixelsOfTheCurrentFrame)
{
    // Two 3 x 2 frames side by side; frame 1 has opaque pixels at (1, 0) and (2, 1).
    auto surface = AlphaSurface(6, 2, {0, 0, 0, 0, 255, 0, //
                                       0, 0, 0, 0, 0, 255});
    ParticleShader0 shader;
    shader.SetEmissionSurface(surface.get());
    shader.emissionLayout.Set(surface.get(), 0, 0, 3, 2, 2, 2, 1);
    // With two frames, a phase of 0.5 selects frame 1. Frame 0 has no opaque pixel, so a position
    // inside the pattern shows that the right frame was used.
    shader.emissionPhase = 0.5f;
    for (int i = 0; i < 40; ++i) {
        const Particle p = Born(shader);
        // Positions count from the corner of the frame, not of the surface: column 4 of the sheet
        // is x 1 here.
        const bool onOpaque = (p.position.x == 1 && p.position.y == 0) || (p.position.x == 2 && p.position.y == 1);
        EXPECT_TRUE(onOpaque) << p.position.x << ", " << p.position.y;
    }
}

// Keeping the list of opaque pixels must not change the particles: both shaders start from the
// same seed and have to use their random draws in the same order.
TEST_F(ParticleShader0Test, CachedAndUncachedEmissionGiveTheSameParticles)
{
    std::vector<std::uint8_t> alphas(64 * 64);
    // Makes every third pixel opaque, 1366 of the 4096, so there are many positions to choose
    // from.
    for (std::size_t i = 0; i < alphas.size(); ++i)
        alphas[i] = (i * 7919) % 3 == 0 ? 255 : 0;
    // Each shader has its own surface, so reads by the uncached one do not touch the stamp checked
    // at the end.
    auto cachedSurface = AlphaSurface(64, 64, alphas);
    auto uncachedSurface = AlphaSurface(64, 64, alphas);
    ParticleShader0 cached;
    ParticleShader0 uncached;
    uncached.pixelCacheEnabled = false;
    for (ParticleShader0* shader : {&cached, &uncached}) {
        shader->SetSpeed(10, 50);
        shader->SetLife(1, 3);
        shader->SetSize(0.5f, 2);
    }
    cached.SetEmissionSurface(cachedSurface.get());
    cached.emissionLayout.SetWholeTexture(cachedSurface.get());
    uncached.SetEmissionSurface(uncachedSurface.get());
    uncached.emissionLayout.SetWholeTexture(uncachedSurface.get());
    for (int i = 0; i < 200; ++i) {
        const Particle a = Born(cached);
        const Particle b = Born(uncached);
        // Compared exactly, without a tolerance. One extra or missing draw in either shader would
        // make the later values differ.
        ASSERT_TRUE(a.position.x == b.position.x && a.position.y == b.position.y && a.life == b.life &&
                    a.size == b.size && a.colour == b.colour && a.motion.velocity.x == b.motion.velocity.x)
            << i;
    }
    // Reading the pixels moves the surface's stamp, so an unchanged stamp shows that the kept list
    // was used.
    const std::uint64_t before = cachedSurface->changeStamp;
    Born(cached);
    EXPECT_EQ(cachedSurface->changeStamp, before) << "the cached shader did not read the pixels again";
    cached.SetEmissionSurface(cachedSurface.get());
    Born(cached);
    EXPECT_NE(cachedSurface->changeStamp, before) << "setting the surface, even the same, reads again";
}

} // namespace
