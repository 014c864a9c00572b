/*
 * Creates a whirlwind from two orbiting cloud layers and snow pulled towards a point, then fades
 * it when a story event is set. Setup places the camera, sizes both kinds of particle by the scale
 * it returns and runs the emitter ahead. Update polls the event, removes the sources, lowers the
 * alpha of the groups and finally stops. WindShader adjusts the wind particles from their orbit
 * angle as they are updated and drawn.
 */
#include "Game/setpieces/tempestuousair.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/color.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char16_t* acquired = u"AirEssenceAcquired";

// The particle's place on its orbit now.
float OrbitAngle(const Particle* p) { return p->motion.orbitAngle + p->motion.orbitSpeed * p->age; }

struct Wind {
    const char* image;
    float growth; // world units per second, per unit of scale
    float angularSpeed;
    float size;
    std::uint32_t colourA;
    std::uint32_t colourB;
    float peakAlpha;
};

// One entry per wind layer, in group order: entry i goes to emitter group i + 1.
constexpr Wind winds[TempestuousAir::windCount] = {
    {"lightningorb", 70.0f / 6, 1.25f * pi, 0.7f, 0xFF464148, 0xFF25292F, 0.3f},
    {"cloud7", 90.0f / 6, 0.75f * pi, 0.6f, 0xFF444D52, 0xFF455558, 0.2f},
};

} // namespace

void TempestuousAir::WindShader::UpdateParticle(Particle* p, float dt)
{
    ParticleShader0::UpdateParticle(p, dt);
    // The tilt swings between 0 and 0.4 pi: an orbit angle of 0 or pi gives 0.8 * pi / 2, and pi /
    // 2 gives 0. Doubling the angle makes this happen twice per orbit.
    if (orbitStyling)
        p->rotY = (0.4f * std::cos(2 * OrbitAngle(p)) + 0.4f) * pi / 2;
}

void TempestuousAir::WindShader::GetRenderParams(const Particle* p, ParticleRenderParams* out)
{
    // The base class fills in the colour and alpha first; the lines below only modify them.
    ParticleShader0::GetRenderParams(p, out);
    const float q = OrbitAngle(p);
    const float light = std::clamp(std::sin(q), 0.0f, 1.0f);
    const float dense = std::clamp(-std::sin(q), 0.0f, 1.0f);
    // The sixth power keeps the whitening close to the brightest point: it is 0.3 at sin q = 1 but
    // under 0.005 at sin q = 0.5.
    out->colour = Color::Lerp(out->colour, 0xFFFFFFFF, 0.3f * std::pow(light, 6.0f));
    // Alpha grows up to 2.5 times where sin q is -1, so 0.2 becomes 0.5; the clamp keeps larger
    // values within range.
    out->alpha = std::clamp(out->alpha * (1 + 1.5f * dense * dense), 0.0f, 1.0f);
}

void TempestuousAir::Setup()
{
    Stop();
    if (IsFlagSet(acquired))
        return;
    Vector3 eye{600, 400, 20000};
    // The camera has to be placed before centre is unprojected through it further down.
    const float scale = PlaceCamera(eye);
    emitter.Reset();
    emitter.SetDepthSort(true);
    SetUpSnow(eye, scale);
    Vector3 centre{600, 550, 20000};
    camera.UnprojectToWorld(centre);
    SetUpWind(centre, scale);
    // Running five seconds ahead lets the whirlwind appear already formed instead of starting from
    // nothing.
    emitter.Advance(5);
    timer = 0;
    clock = 0;
    state = stateWhirling;
}

void TempestuousAir::SetUpSnow(const Vector3& eye, float scale)
{
    ParticleShader0& s = snowShader;
    ImageInfo cells;
    cells.Set(FindTexture("snowflakes"), 0, 0, 64, 64, 4, 4, 1);
    s.SetImageInfo(&cells);
    s.SetPhase(0, 1);
    StartShaderAfresh(s, additiveTinted, 0.8f, 1);
    s.SetPivot(0.5f, 0.5f);
    const float side = 40 * scale;
    s.SetRectangle(side, side, true);
    // Half a side is taken off each coordinate to put the middle of the emission area, not its
    // corner, on the eye.
    s.SetCenter(eye.x - side / 2, eye.y - side / 2, eye.z - side / 2);
    const Vector2 depthRange{0, 64};
    s.SetDepthRange(&depthRange);
    s.SetDirectionAngle(0, twoPi);
    s.SetSpeed(80 * scale, 110 * scale);
    // The snow starts in random directions; the attractor is what draws it to the eye.
    s.SetAttractor(800 * scale, 800 * scale, eye.x, eye.y, eye.z);
    SetScreenSpin(s, 0, twoPi, -0.4f * pi, 0.4f * pi);
    s.SetSize(1.3f * scale, 1.3f * scale);
    s.SetColors(0xFF9B8B77, 0xFF499884);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.6f}, {0.7f, 0.6f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0}, {0.5f, 1}, {1, 0}});
    emitter.SetShader(snowGroup, &s);
    const Vector2 rate{20, 30}, delay{0, 0.3f};
    emitter.AddSource(snowGroup, &rate, &delay);
}

void TempestuousAir::SetUpWind(const Vector3& centre, float scale)
{
    const Vector3 across{1, 0, 0};
    Vector3 tilted{0, 1, 0};
    // Turning about across keeps tilted at right angles to it, so the two span the tilted plane of
    // the orbit.
    Vector3::RotateAroundAxis(DegToRad(-110), across, tilted);
    // Setup can run more than once, and clearing first leaves exactly windCount shaders in the
    // pool.
    windShaders.Clear();
    for (std::int32_t i = 0; i < windCount; ++i) {
        const Wind& wind = winds[i];
        WindShader& s = *windShaders.Add();
        StartCentredShader(s, wind.image, tintedBlend, 6, 6);
        s.SetRectangle(1, 1, true);
        s.SetCenter(centre.x, centre.y, centre.z);
        s.SetDirectionAngle(pi / 2, pi / 2);
        s.SetSpeed(40 * scale, 40 * scale);
        s.SetOrbitAxes(30 * scale, 30 * scale, wind.growth * scale, wind.growth * scale, 0, twoPi,
                       wind.angularSpeed, wind.angularSpeed, &across, &tilted);
        s.orbitStyling = true;
        SetScreenSpin(s, 0, twoPi, -0.3f * pi, 0.3f * pi);
        s.SetPhase(0, 1);
        s.SetSize(wind.size * scale, wind.size * scale);
        s.SetColors(wind.colourA, wind.colourB);
        const float b = wind.peakAlpha;
        // The layer thickens slowly: with a peak of 0.3, alpha is 0.12 at a tenth of the life and
        // 0.3 at four fifths.
        AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.4f * b}, {0.8f, b}, {1, 0}});
        AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {1, 0.9f}});
        emitter.SetShader(i + 1, &s);
        const Vector2 rate{20, 20}, noDelay{0, 0};
        emitter.AddSource(i + 1, &rate, &noDelay);
    }
}

void TempestuousAir::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    if (state == stateWhirling && timer > 0 && IsFlagSet(acquired)) {
        // Without sources no new particles appear, while the live ones keep whirling through the
        // fade.
        emitter.ClearSources();
        timer = 0;
        state = stateFading;
    }
    if (state == stateFading && timer > 0) {
        const float alpha = 1 - std::min(timer / fadeSeconds, 1.0f);
        // The bound is inclusive because the snow is group 0 and the winds are groups 1 to
        // windCount.
        for (std::int32_t group = 0; group <= windCount; ++group)
            emitter.SetGroupAlpha(group, alpha);
        if (timer >= fadeSeconds) {
            Stop();
            return;
        }
    }
    emitter.Update(seconds);
}
