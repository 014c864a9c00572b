/*
 * Builds a fire from five particle groups and plays it through one emitter. Setup prepares a
 * shader for each group and adds a single carrier particle, whose child emitters give birth to the
 * flames, smoke, glows and embers. The first Update after Setup runs the emitter ahead so that the
 * fire is already burning when it appears, and later ones only advance it. The state holds this
 * order: -1 stopped, 0 set up, 1 running.
 */
#include "Game/ambient/fireplace.h"

#include "Game/ambient/ambientparticles.h"
#include "Game/effects/effecthelpers.h"
#include "Game/core/players.h"
#include "Strevan/Common/mathutil.h"

namespace {

// One colour over the whole life.
void SetSteadyColour(ParticleShader0& shader, std::uint32_t colour)
{
    // The same colour at both ends leaves nothing to blend between.
    AddColourKeys(shader, {{0, colour}, {1, colour}});
}

// Born from nearest to farthest off the emission shape's depth.
void SetBirthDepthBetween(ParticleShader0& shader, float nearest, float farthest)
{
    const Vector2 range{nearest, farthest};
    shader.SetDepthRange(&range);
}

// What every group starts from, so that a repeated set-up keeps nothing of the last one.
void StartShader(ParticleShader0& shader, const char* image, std::int32_t blend0, std::int32_t blend1)
{
    shader.ClearCurves();
    shader.ClearChildEmitters();
    SetShaderImage(shader, image);
    shader.SetBlend(0, blend0);
    shader.SetBlend(1, blend1);
    shader.SetAlignToMotion(false);
}

} // namespace

void Fireplace::Setup(float x, float y, float width, float height, float scale, float rate)
{
    const bool low = IsLowDetail();
    // Indexed by group. Low detail cuts the second and third entries to a third: a rate of 60
    // gives 60 and 15 normally, but 20 and 5 here. The fourth is halved, the last stays as it is,
    // and the carrier has no rate because Setup adds it by hand.
    const float rates[groupCount] = {0, low ? rate / 3 : rate, low ? rate / 12 : rate / 4, low ? 5.0f : 10.0f, 2};

    ParticleShader0& carrier = shaders[carrierGroup];
    SetUpCarrier(carrier, 0, 0);
    // Starts after the carrier so that it does not emit copies of itself.
    for (std::int32_t group = flameGroup; group < groupCount; ++group)
        carrier.AddChildEmitter(group, rates[group], rates[group], 0, 0, false);
    SetUpFlames(x, y, width, height, scale);
    SetUpSmoke(x, y, width, height, scale);
    SetUpGlows(x, y, width, height, scale);
    SetUpEmbers(x, y, width, height, scale);

    emitter.Reset();
    emitter.SetDepthSort(true);
    // Every group is bound before the carrier is added, since the carrier's children belong to the
    // other groups.
    for (std::int32_t group = 0; group < groupCount; ++group)
        emitter.SetShader(group, &shaders[group]);
    emitter.AddParticle(carrierGroup, 0);
    // State 0 makes the next Update do the pre-run, also when a fire that is already burning is
    // set up again.
    state = 0;
    clock = 0;
}

void Fireplace::SetUpFlames(float x, float y, float width, float height, float s)
{
    ParticleShader0& flames = shaders[flameGroup];
    StartShader(flames, "fire8", 4, 4);
    flames.SetLife(0.7f, 1.2f);
    flames.SetRectangle(width, height, true);
    flames.SetCenter(x, y, 0);
    SetBirthDepthBetween(flames, 0, 10);
    flames.SetStartRotation(0, 0, 0, 0, -pi / 4, pi / 4);
    flames.SetRotationSpeed(0, 0, 0, 0, -pi / 10, pi / 10);
    flames.SetDirectionAngle(pi / 2, pi / 2);
    // The range crosses zero, so some flames set off against the given direction before the pull
    // takes over.
    flames.SetSpeed(-2 * s, 4 * s);
    flames.SetOscillationX(3, 5, 0.8f * pi, 1.4f * pi, 0, pi, 0, 0);
    flames.SetDrag(0, 0);
    // The pull comes from a point over the middle of the hearth, 100 scaled units above its top
    // edge, so flames born across the width lean together into a tip.
    flames.SetAttractor(80 * s, 80 * s, x + width / 2, y - 100 * s, 0);
    // Zero at both ends, so flames neither pop in nor vanish suddenly. The low middle value leaves
    // the body of the fire to many overlapping flames.
    AddKeys(flames, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.3f}, {0.8f, 0.3f}, {1, 0}});
    AddKeys(flames, &ParticleShader0::AddGlowKey, {{0, 1}, {1, 0}});
    // The first three keys are equal, which holds the birth colour until 0.15 of the life before
    // it starts to change.
    AddColourKeys(flames,
                  {{0, 0xFFCA3703}, {0.1f, 0xFFCA3703}, {0.15f, 0xFFCA3703}, {0.5f, 0xFFFFA421}, {1, 0xFFE25000}});
    AddKeys(flames, &ParticleShader0::AddSizeKey,
            {{0, 0.0375f * s}, {0.4f, 0.125f * s}, {0.6f, 0.15f * s}, {1, 0.125f * s}});
}

void Fireplace::SetUpSmoke(float x, float y, float width, float height, float s)
{
    ParticleShader0& smoke = shaders[smokeGroup];
    StartShader(smoke, "fire6", 6, 7);
    smoke.SetLife(1.3f, 2.5f);
    smoke.SetRectangle(width, height, true);
    // Smoke is born a tenth of the height above the flames' rectangle, so it gathers over the
    // fire.
    smoke.SetCenter(x, y - 0.1f * height, 0);
    SetBirthDepthBetween(smoke, 1, 10);
    smoke.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    smoke.SetRotationSpeed(0, 0, 0, 0, -pi / 5, pi / 5);
    smoke.SetDirectionAngle(0, 0);
    smoke.SetOscillationX(2 * s, 4 * s, 0.8f * pi, pi, 0, pi, 0, 0);
    smoke.SetDrag(10, 2);
    smoke.SetAttractor(60 * s, 60 * s, x + width / 2, y - 100, 0);
    // Smoke is densest at 0.6 of its life, after the flames' alpha has levelled off, and thins out
    // only in the last tenth.
    AddKeys(smoke, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.4f}, {0.6f, 0.7f}, {0.9f, 0.6f}, {1, 0}});
    AddColourKeys(smoke, {{0, 0xFF401702}, {1, 0xFF1B0E08}});
    AddKeys(smoke, &ParticleShader0::AddSizeKey, {{0, 0.5f * s}, {1, 0.7f * s}});
}

void Fireplace::SetUpGlows(float x, float y, float width, float height, float s)
{
    ParticleShader0& glows = shaders[glowGroup];
    StartShader(glows, "flare5", 7, 0);
    glows.SetLife(1, 1);
    glows.SetEllipse(width, height, false);
    glows.SetCenter(x, y, 20);
    // These distances count from the centre's depth of 20, unlike the other groups, whose centre
    // depth is 0.
    SetBirthDepthBetween(glows, 10, 20);
    glows.SetStartRotation(0, 0, 0, 0, 0, 0);
    glows.SetRotationSpeed(0, 0, 0, 0, 0, 0);
    glows.SetDirectionAngle(0, twoPi);
    glows.SetOscillationX(0, 0, 0, 0, 0, 0, 0, 0);
    glows.SetDrag(0, 0);
    glows.SetAcceleration(0, 0, 0, 0);
    // Glows are large, growing from 0.8 to 1.3 times the scale, so a peak of 0.12 is enough to
    // tint the hearth without washing out the flames.
    AddKeys(glows, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, 0.12f}, {0.6f, 0.12f}, {1, 0}});
    SetSteadyColour(glows, 0xFFFFB556);
    AddKeys(glows, &ParticleShader0::AddSizeKey, {{0, 0.8f * s}, {1, 1.3f * s}});
}

void Fireplace::SetUpEmbers(float x, float y, float width, float height, float s)
{
    ParticleShader0& embers = shaders[emberGroup];
    StartShader(embers, "ash", 6, 7);
    embers.SetLife(1, 3);
    embers.SetRectangle(width, 0.1f * height, true);
    // The strip covers the lowest tenth of the hearth: with a height of 50 it runs from 45 to 50
    // below y.
    embers.SetCenter(x, y + 0.9f * height, 0);
    SetBirthDepthBetween(embers, 15, 20);
    embers.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    embers.SetRotationSpeed(0, 0, 0, 0, -pi / 5, pi / 5);
    embers.SetDirectionAngle(0, twoPi);
    // With any direction allowed and speeds starting at zero, embers scatter unevenly before the
    // attractor draws them up.
    embers.SetSpeed(0, 20 * s);
    embers.SetOscillationX(3 * s, 5 * s, 0.8f * pi, pi, 0, pi, 0, 0);
    embers.SetDrag(10, 1);
    embers.SetAttractor(50, 50, x + width / 2, y - 100 * s, 0);
    AddKeys(embers, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.8f, 0.6f}, {1, 0}});
    AddKeys(embers, &ParticleShader0::AddGlowKey, {{0, 1}, {1, 1}});
    SetSteadyColour(embers, 0xFFFFB657);
    // The curve ends at the size it began with, so repeating it by the period below makes the
    // embers pulse without a jump.
    AddKeys(embers, &ParticleShader0::AddSizeKey, {{0, 0.06f}, {0.5f, 0.12f}, {1, 0.06f}});
    embers.SetSizeCurvePeriod(0.6f);
}

void Fireplace::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    if (state == 0) {
        // Runs once, because the state moves on to 1 below. The clock is then set back, so it
        // counts from the end of the pre-run, and the emitter still gets this frame's own time.
        emitter.Advance(preRunSeconds);
        clock = 0;
        state = 1;
    }
    emitter.Update(seconds);
}

void Fireplace::Render()
{
    // State 0 passes too, so a Render between Setup and the first Update draws the emitter before
    // its pre-run.
    if (state >= 0)
        emitter.Render();
}

void Fireplace::Stop()
{
    // The emitter keeps its particles, but nothing updates or draws them; Setup resets it before
    // the next use.
    state = -1;
    clock = 0;
}
