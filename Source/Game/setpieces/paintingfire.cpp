/*
 * Burns a picture away with one emitter that holds sparks, smoke, embers and a group for each
 * flame. Setup fills the shaders and registers them, then Update moves through the states on a
 * timer that restarts at each change. While the state is burning, Burn drives the alphas and has
 * GrowFlame feed the flames by hand, whereas smoke and embers come from emitter sources.
 */
#include "Game/setpieces/paintingfire.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char16_t* burned = u"DiningPaintingBurned";
constexpr std::int32_t flameCount = 4;
// Indexed by flame number, so there must be a point for each flame that Setup adds to the pool.
constexpr Vector2 flamePoints[flameCount] = {{260, 170}, {300, 205}, {255, 233}, {315, 256}};

// Sparks and embers of lava, each living lifeMin to lifeMax seconds; their glow flickers
// up to peak four times a second.
void StartGlowingLava(ParticleShader0& s, float peak, float lifeMin, float lifeMax)
{
    StartPictureShader(s, "lava", additiveBlend, lifeMin, lifeMax);
    s.SetBlend(1, additiveBlend);
    s.SetSize(0.15f, 0.4f);
    AddKeys(s, &ParticleShader0::AddGlowKey, {{0, 0}, {0.4f, peak}, {0.6f, peak}, {1, 0}});
    s.SetGlowCurvePeriod(0.25f);
}

} // namespace

void PaintingFire::Setup()
{
    Stop();
    if (IsFlagSet(burned))
        return;
    painting.ResetDefaults();
    SetWholeImage(painting, FindTexture("nav.painting"));
    painting.SetPosition(150, 0, 0);
    painting.SetAlpha(0, 1);
    SetUpSparks();
    SetUpSmoke();
    SetUpEmbers();
    flames.Clear();
    for (std::int32_t i = 0; i < flameCount; ++i)
        SetUpFlame(flames.Add()->shader);

    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(sparkGroup, &sparkShader);
    emitter.SetShader(smokeGroup, &smokeShader);
    emitter.SetShader(emberGroup, &emberShader);
    // The flames take groups 3 to 6. Their addresses are taken only once all four are in the pool.
    for (std::int32_t i = 0; i < flames.count; ++i)
        emitter.SetShader(firstFlameGroup + i, &flames[i].shader);
    const Vector2 smokeRate{10, 20}, smokeDelay{0, 0.1f};
    emitter.AddSource(smokeGroup, &smokeRate, &smokeDelay);
    // The smoke source runs from the start but unseen, so smoke already hangs there when Burn
    // raises the group's alpha.
    emitter.SetGroupAlpha(smokeGroup, 0);
    state = stateWaiting;
    timer = 0;
}

void PaintingFire::SetUpSparks()
{
    ParticleShader0& s = sparkShader;
    StartGlowingLava(s, 0.7f, 1.6f, 2.5f);
    SetEmissionBox(s, 220, 470, 70, 20, true);
    // Smaller depths lie in front, so the sparks and embers at 3000 are sorted behind the smoke
    // and flames at 2000.
    s.centre.z = 3000;
    s.SetDirectionAngle(DegToRad(-10), DegToRad(20));
    s.SetSpeed(80, 300);
    s.SetDrag(0, 2);
    // Screen y grows downwards: negative values pull the sparks up, while the embers' positive
    // ones make them fall.
    s.SetAcceleration(-50, -30, -400, -100);
    SetScreenSpin(s, 0, twoPi, -pi / 5, pi / 5);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 1}, {0.9f, 0.5f}, {1, 0}});
}

void PaintingFire::SetUpSmoke()
{
    ParticleShader0& s = smokeShader;
    StartPictureShader(s, "cloud4", tintedBlend, 3.5f, 5.5f);
    SetEmissionBox(s, 250, 160, 85, 85, true);
    s.centre.z = 2000;
    const Vector2 depthRange{0, 40};
    s.SetDepthRange(&depthRange);
    s.SetAcceleration(0, 0, -80, -70);
    s.SetDrag(0, 1);
    SetScreenSpin(s, 0, twoPi, pi / 20, pi / 10);
    s.SetColors(0xFF000000, 0xFF000000);
    s.SetPhase(0, 1);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {1, 0.2f}});
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.1f}, {0.7f, 0.5f}, {1, 0}});
}

void PaintingFire::SetUpEmbers()
{
    ParticleShader0& s = emberShader;
    StartGlowingLava(s, 0.8f, 1.2f, 1.8f);
    SetEmissionBox(s, 240, 160, 105, 85, true);
    s.centre.z = 3000;
    s.SetAcceleration(0, 0, 100, 300);
    s.SetDrag(0, 2);
    s.SetAlignToMotion(true);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.5f}, {0.9f, 0.5f}, {1, 0}});
}

void PaintingFire::SetUpFlame(ParticleShader0& s)
{
    StartPictureShader(s, "fire8", additiveBlend, 1.5f, 2.5f);
    const Vector2 depthRange{0, 20};
    s.SetDepthRange(&depthRange);
    s.SetAcceleration(0, 0, -20, -10);
    SetScreenSpin(s, 0, twoPi, -pi / 10, pi / 10);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.1f}, {1, 0.25f}});
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.7f}, {0.7f, 0.7f}, {1, 0}});
    AddColourKeys(s, {{0, 0xFFE7521E}, {0.3f, 0xFFFFAC4A}, {1, 0xFFFF5D04}});
}

void PaintingFire::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateWaiting && IsFlagSet(u"DiningFireLit")) {
        state = stateCatching;
        timer = 0;
        // The fifty sparks get random time offsets of up to 0.35 s, so they don't move as one
        // clump.
        for (std::int32_t i = 0; i < 50; ++i)
            emitter.AddParticle(sparkGroup, 0.35f * globalRng.NextFloat());
    }
    if (state == stateCatching && timer > 2) {
        const Vector2 emberRate{8, 20}, emberDelay{0, 0.1f};
        emitter.AddSource(emberGroup, &emberRate, &emberDelay);
        state = stateBurning;
        timer = 0;
    }
    if (state == stateBurning && timer > 0)
        Burn(seconds);
    // From full alpha the smoke takes 0.7 s to thin to the floor of 0.3, where it stays.
    if (state == stateSmouldering && timer > 0)
        emitter.SetGroupAlpha(smokeGroup, std::clamp(emitter.GetGroupAlpha(smokeGroup) - seconds, 0.3f, 1.0f));
    emitter.Update(seconds);
    painting.Commit();
}

void PaintingFire::Burn(float seconds)
{
    if (timer > 0.5f)
        emitter.SetGroupAlpha(smokeGroup, Clamped01(emitter.GetGroupAlpha(smokeGroup) + seconds / 3));
    if (timer > 2)
        painting.SetAlpha(0, painting.GetAlpha(0) - 0.5f * seconds);
    for (std::int32_t i = 0; i < flames.count; ++i)
        GrowFlame(i, seconds);
    // Set while the fire still burns, so a Setup from here on finds the painting burned and stays
    // idle.
    if (timer >= 2)
        SetFlagOnce(burned);
    if (timer >= 4.6f) {
        timer = 0;
        state = stateSmouldering;
        // The flames have no source to remove: they end because only Burn adds their particles.
        emitter.RemoveSources(emberGroup);
    }
}

// Each flame starts 0.15 s after the one before; its ring widens over 4 s and it emits
// 1 + 15 t particles a second.
void PaintingFire::GrowFlame(std::int32_t index, float seconds)
{
    const float t = timer - 0.6f * static_cast<float>(index) / static_cast<float>(flames.count);
    if (t < 0)
        return;
    Flame& flame = flames[index];
    const float r = 1 + 48 * std::min(t / 4, 1.0f);
    const Vector2& point = flamePoints[index];
    flame.shader.SetEllipse(2 * r, 2 * r, false);
    // The shape is placed by its top-left corner, so taking off r keeps the ring round its point
    // as the radius grows from 1 to 49.
    flame.shader.SetCenter(point.x - r, point.y - r, 2000);
    // The rate summed from the flame's start gives t + 7.5 t squared: 8 particles by 1 s, 32 by 2
    // s. Emitting only the difference from the last total carries fractions over, so the frame
    // rate doesn't change the count.
    const auto total = static_cast<std::int32_t>(t + 7.5f * t * t);
    const std::int32_t k = total - flame.emitted;
    flame.emitted = total;
    // Spreads the births evenly over the frame: four in 0.04 s get offsets of 0, 0.01, 0.02 and
    // 0.03 s. With k at 0 neither the loop body nor its division runs.
    for (std::int32_t j = 0; j < k; ++j)
        emitter.AddParticle(firstFlameGroup + index, static_cast<float>(j) * seconds / static_cast<float>(k));
}

void PaintingFire::Render()
{
    if (!IsActive())
        return;
    painting.Render();
    emitter.Render();
}
