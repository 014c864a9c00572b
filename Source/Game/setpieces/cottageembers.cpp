/*
 * Feeds one emitter with two particle groups, embers and sparks, that share a birth area but have
 * their own looks. Setup configures both shaders before it hands them to the emitter, adds a
 * source for each group and runs the emitter ahead. Update then only passes the frame time on
 * while the piece is active.
 */
#include "Game/setpieces/cottageembers.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

namespace {

// Where the hearth's embers and sparks are born.
void SetHearth(ParticleShader0& shader) { SetEmissionBox(shader, 186, 548, 40, 36, true); }

} // namespace

void CottageEmbers::Setup()
{
    SetUpEmbers();
    SetUpSparks();
    emitter.Reset();
    emitter.SetShader(emberGroup, &emberShader);
    emitter.SetShader(sparkGroup, &sparkShader);
    const Vector2 emberRate{3, 4}, emberDelay{0, 0.2f};
    const Vector2 sparkRate{0.7f, 1.4f}, sparkDelay{0, 0.5f};
    emitter.AddSource(emberGroup, &emberRate, &emberDelay);
    emitter.AddSource(sparkGroup, &sparkRate, &sparkDelay);
    // Has to come after both sources are added: the three seconds run here put particles of mixed
    // ages in the hearth before the first frame.
    emitter.Advance(preRunSeconds);
    timer = 0;
    state = 0;
}

void CottageEmbers::SetUpEmbers()
{
    ParticleShader0& s = emberShader;
    StartPictureShader(s, "fire7", additiveTinted, 3, 4);
    SetHearth(s);
    s.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    s.SetSize(0.3f, 0.5f);
    s.SetColors(0xFFEC700C, 0xFFD7A22E);
    // Opacity is zero at both ends of a life and peaks at 0.32 halfway, so embers neither pop in
    // nor vanish abruptly.
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.5f, 0.32f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 1}, {0.5f, 1.15f}, {1, 1}});
    s.SetSizeCurvePeriod(1.4f);
}

void CottageEmbers::SetUpSparks()
{
    ParticleShader0& s = sparkShader;
    StartPictureShader(s, "lava", additiveBlend, 2, 3);
    s.SetBlend(1, additiveBlend);
    SetHearth(s);
    s.SetDirectionAngle(-0.160221f, 0.471239f);
    s.SetSpeed(40, 100);
    s.SetDragX(0, 2);
    s.SetDragY(0, 0.4f);
    s.SetAcceleration(0, 0, -40, -30);
    s.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    s.SetSize(0.1f, 0.2f);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.8f}, {0.9f, 0.8f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddGlowKey, {{0, 0}, {0.5f, 0.4f}, {1, 0}});
    s.SetGlowCurvePeriod(0.6f);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.7f}, {0.3f, 1}, {0.7f, 1}, {1, 0.7f}});
    s.SetSizeCurvePeriod(0.4f);
}

void CottageEmbers::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    emitter.Update(seconds);
}
