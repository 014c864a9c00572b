/*
 * Two independent pieces, each armed by Setup, stepped by Update and switched off by Stop when it
 * has played out. For the crash, Setup places the camera first, because ScatterDebris turns screen
 * points into world points through it, then fills the shaders, queues the particles and runs the
 * emitter ahead. Update drives Sway and the emitter until the sway time is up, then waits for the
 * last particles. The smoke has a running source instead and ends by fading its group alpha once
 * the story flag turns up.
 */
#include "Game/setpieces/castlecrash.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float swaySeconds = 8;
constexpr float fireRate = 60;  // per second and carrier
constexpr float smokeRate = 20; // per second and carrier

// Every particle of the shader starts at its emitter's point.
void SpawnAtPoint(ParticleShader0& shader)
{
    shader.SetRectangle(1, 1, true);
    shader.SetCenter(0, 0, 0);
}

} // namespace

void CastleCrash::Setup()
{
    Stop();
    if (IsFlagSet(u"ZeppelinCrashed"))
        return;
    SetFlagOnce(u"ZeppelinCrashed");
    Vector3 centre{640, 384, crashDepth};
    PlaceCamera(centre);
    SetUpShaders();
    emitter.Reset();
    emitter.SetShader(debrisGroup, &debrisShader);
    emitter.SetShader(fireGroup, &fireShader);
    emitter.SetShader(smokeGroup, &smokeShader);
    emitter.SetShader(dustGroup, &dustShader);
    ScatterDebris();
    // The queued particles have delays of preRunSeconds or more, so this only brings them to the
    // point of starting: the first carrier, delayed by 3 s, is due just as play begins.
    emitter.Advance(preRunSeconds);
    state = stateCrash;
    timer = clock = 0;
    swayX = swayY = 1;
    roll = 0;
    PlaySfx("sfx.crash", 0);
}

void CastleCrash::SetUpShaders()
{
    ParticleShader0& d = debrisShader;
    d.ClearCurves();
    d.ClearChildEmitters();
    d.SetLife(1.2f, 1.2f);
    d.SetDirectionAngle(-0.973894f, -0.911062f);
    d.SetSpeed(20000, 22000);
    d.AddAlphaKey(0, 0);
    // A carrier lives 1.2 s, which at these rates makes about 72 fire and 24 smoke particles along
    // its way.
    d.AddChildEmitter(fireGroup, fireRate, fireRate, 0, 0, false);
    d.AddChildEmitter(smokeGroup, smokeRate, smokeRate, 0, 0, false);

    ParticleShader0& f = fireShader;
    StartPictureShader(f, "fire7", additiveTinted, 0.16f, 0.25f);
    SpawnAtPoint(f);
    f.SetDirectionAngle(-0.942478f, -0.942478f);
    f.SetSpeed(8000, 10000);
    f.SetSize(4, 6);
    AddKeys(f, &ParticleShader0::AddSizeKey, {{0, 1}, {1, 0.4f}});

    ParticleShader0& s = smokeShader;
    StartPictureShader(s, "cloud4", tintedBlend, 2, 3);
    SpawnAtPoint(s);
    s.SetDirectionAngle(-0.942478f, -0.942478f);
    s.SetSpeed(3000, 5000);
    s.SetDrag(0, 4);
    SetScreenSpin(s, 0, 0, -0.628319f, 0.628319f);
    s.SetSize(5, 6);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.3f}, {0.1f, 0.6f}, {0.3f, 0.4f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.2f}, {0.1f, 1}, {1, 1.5f}});
    AddColourKeys(s, {{0, 0xFF3B1506}, {0.3f, 0xFF080606}, {1, 0xFF080606}});

    ParticleShader0& u = dustShader;
    StartPictureShader(u, "snow", tintedBlend, 5, 7);
    u.SetDirectionAngle(pi / 2, pi / 2);
    u.SetSpeed(1000, 3000);
    u.SetDrag(200, 1.5f);
    SetScreenSpin(u, 0, 0, -0.125664f, 0.125664f);
    u.SetSize(19, 22);
    u.SetColors(0xFFC9DDEF, 0xFF727A84);
    AddKeys(u, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.7f}, {0.5f, 0.7f}, {1, 0}});
}

// Carriers along the crash line, dust at the impact, all starting once the pre-run is over.
void CastleCrash::ScatterDebris()
{
    const bool low = IsLowDetail();
    Vector3 from{300, 80, crashDepth};
    Vector3 to{640, 380, crashDepth};
    // UnprojectToWorld rewrites the point in place, so from and to are world points below. Both
    // lie at crashDepth, so one returned scale serves for both.
    const float scale = camera.UnprojectToWorld(from);
    camera.UnprojectToWorld(to);
    const std::int32_t carriers = low ? 5 : 10;
    debrisShader.SetRectangle(1, 1, true);
    for (std::int32_t i = 0; i < carriers; ++i) {
        // Dividing by carriers - 1 puts the first carrier at from and the last exactly at to; with
        // 5 carriers t runs 0, 0.25, 0.5, 0.75, 1. The count must stay above 1.
        const float t = static_cast<float>(i) / static_cast<float>(carriers - 1);
        const Vector3 at = from + (to - from) * t;
        debrisShader.SetCenter(at.x, at.y, at.z);
        emitter.AddParticle(debrisGroup, preRunSeconds + 0.6f * t);
    }
    const std::int32_t dust = low ? 12 : 24;
    dustShader.SetRectangle(160 * scale, 40 * scale, true);
    // Moving back by half of 160 by 40 centres the dust on the impact point. It starts 0.6 s after
    // the pre-run, together with the last carrier, and the last of it just before 1 s.
    dustShader.SetCenter(to.x - 80 * scale, to.y - 20 * scale, to.z);
    for (std::int32_t j = 0; j < dust; ++j)
        emitter.AddParticle(dustGroup, preRunSeconds + 0.6f + 0.4f * static_cast<float>(j) / static_cast<float>(dust));
}

void CastleCrash::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    clock += seconds;
    if (state == stateCrash && timer > 0) {
        // Sway comes before the time check, so even after one long frame the last transform it
        // sets is the plain view and the settling state has nothing to restore.
        Sway();
        if (timer >= swaySeconds) {
            emitter.ClearSources();
            timer = 0;
            state = stateSettling;
        }
    } else if (state == stateSettling && emitter.GetParticleCount() == 0) {
        Stop();
        return;
    }
    emitter.Update(seconds);
}

// The view starts zoomed in 2.2 times and pushed back, rolls and jitters, and relaxes to
// the plain view by 6 s.
void CastleCrash::Sway()
{
    const float f = std::min(timer / 6, 1.0f);
    const float g = std::min(timer / 3, 1.0f);
    // Both start at 1 and ease to 0: a governs the zoom and the push back over 6 s, b the shaking
    // over 3 s. At 3 s a is 0.25 and b is 0, which leaves a steady zoom of 1.3.
    const float a = (1 - f) * (1 - f);
    const float b = (1 - g) * (1 - g);
    swayX = 1 + a * (1.2f + 0.03f * b * std::sin(24 * pi * clock));
    swayY = 1 + a * (1.2f + 0.03f * b * std::sin(19 * pi * clock));
    roll = pi / 120 * b * std::sin(30 * pi * g);
    const float jitter = 12 * b;
    const auto width = static_cast<float>(GameProcess::GetScreenWidth());
    const auto height = static_cast<float>(GameProcess::GetScreenHeight());
    Matrix4 world;
    world.RotateAboutLine(Vector3{0, 0, 1}, Vector3{width / 2, height / 2, 0}, roll);
    // Taking off half the zoomed size keeps the screen's centre at the origin while there is no
    // roll: at width 1280 and zoom 2.2, 640 * 2.2 - 1408 is 0. The scaling below touches only the
    // first two rows, so these offsets are not scaled again.
    world.m41 += jitter * std::sin(18 * pi * clock) - width * swayX / 2;
    world.m42 += jitter * std::cos(23 * pi * clock) - height * swayY / 2;
    world.m43 += -12000 * a;
    world.m11 *= swayX;
    world.m12 *= swayX;
    world.m13 *= swayX;
    world.m21 *= swayY;
    world.m22 *= swayY;
    world.m23 *= swayY;
    ShaderManager::Instance()->SetTransform(0, world, false);
}

void CrashSmoke::Setup()
{
    Stop();
    if (IsFlagSet(u"ZeppelinRepaired2"))
        return;
    ParticleShader0& s = cloudShader;
    ImageInfo cells;
    cells.Set(FindTexture("clouds"), 0, 0, 256, 256, 6, 5, 2);
    s.SetImageInfo(&cells);
    s.SetPhase(0, 1);
    StartShaderAfresh(s, tintedBlend, 8.5f, 10.5f);
    s.SetPivot(0.5f, 0.5f);
    s.SetRectangle(40, 30, true);
    s.SetCenter(475, 460, 2000);
    s.SetDirectionAngle(DegToRad(75), DegToRad(80));
    s.SetSpeed(50, 70);
    SetScreenSpin(s, 0, 0, -0.1f * pi, 0.1f * pi);
    s.SetSize(0.8f, 1.2f);
    s.SetColors(0xFF4A4744, 0xFF1E1C1B);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.5f}, {0.7f, 0.3f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.6f}, {1, 2}});
    emitter.Reset();
    emitter.SetShader(0, &cloudShader);
    const Vector2 rate{8, 10};
    const Vector2 delay{0, 0.1f};
    emitter.AddSource(0, &rate, &delay);
    emitter.SetGroupAlpha(0, 1);
    // Runs the smoke 8 s ahead so that the column already stands when the scene opens.
    emitter.Advance(8);
    state = stateSmoking;
    timer = 0;
}

void CrashSmoke::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateSmoking && IsFlagSet(u"ZeppelinRepaired2")) {
        state = stateFading;
        timer = 0;
    } else if (state == stateFading) {
        // A full fade takes 0.3 s. The flag only switches the state, so the fading starts with the
        // next frame.
        const float alpha = emitter.GetGroupAlpha(0) - seconds / 0.3f;
        if (alpha < 0) {
            emitter.SetGroupAlpha(0, 0);
            Stop();
            return;
        }
        emitter.SetGroupAlpha(0, alpha);
    }
    emitter.Update(seconds);
}
