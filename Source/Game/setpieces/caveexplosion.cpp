/*
 * Plays a one-shot sequence stepped by a state number and a timer that restarts at each change of
 * state. Setup must run first: it readies the camera, shaders, sprites and path that the later
 * steps read. Update then waits for the launch flag, lets Fly move the rocket and lay its trail,
 * has Explode release the blast in a single call, and fades the flash and the shake until the last
 * particle is gone. The emitter is shared by them all, its group numbers tying each birth to a
 * shader.
 */
#include "Game/setpieces/caveexplosion.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/bspline.h"
#include "Game/core/players.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/particlebirth.h"
#include "Game/setpieces/screenpoint.h"
#include "Game/setpieces/screensway.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

// Shorter than the flash, so the flag is set while the flash still shows at about a quarter of its
// strength.
constexpr float wallFlagDelay = 0.3f;
constexpr float flashSeconds = 0.4f;

// Screen x and y with a depth that grows from point to point. The last one lies near the centre
// used in Explode and the wall point in SetUpShaders; move them together.
constexpr ScreenPoint flightPoints[] = {{200, 800, 1800},   {280, 470, 6000},   {690, 310, 30000},
                                        {1220, 500, 50000}, {1050, 265, 70000}, {1035, 575, 90000}};

// Started afresh, each particle turned at random and spinning within ±spin.
void StartTumblingShader(ParticleShader0& shader, std::int32_t blend, float lifeMin, float lifeMax, float spin)
{
    StartShaderAfresh(shader, blend, lifeMin, lifeMax);
    SetScreenSpin(shader, 0, twoPi, -spin, spin);
}

} // namespace

void CaveExplosion::Setup()
{
    // Stopping before the flag test leaves the piece idle on the early return, even after an
    // earlier run.
    Stop();
    if (IsFlagSet(u"CaveWallOpen"))
        return;
    // The camera and sizeUnit come first: the shaders, the flash scale and the flight path are all
    // worked out from them.
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
    sizeUnit = 30;
    SetUpShaders();
    emitter.Reset();
    // Smoke and fire are blended, so their look depends on far particles being drawn before near
    // ones.
    emitter.SetDepthSort(true);
    emitter.SetShader(smokeGroup, &smokeShader);
    emitter.SetShader(fireGroup, &fireShader);
    emitter.SetShader(cloudGroup, &cloudShader);
    emitter.SetShader(darkGroup, &darkShader);
    emitter.SetShader(shardGroup, &shardShader);

    SetWholeImage(rocket, FindTexture("nav.rocket"));
    rocket.SetBlend(0, alphaBlend);
    rocket.SetAnchor(0.265625f, 0.5f);
    rocket.SetScale(8, 8);
    rocket.SetAlpha(0, 0);
    ITexture* flashImage = FindTexture("nav.flash");
    SetWholeImage(flash, flashImage);
    flash.SetBlend(0, additiveBlend);
    flash.SetPosition(0, 0, 0);
    // Stretches the image over the whole viewport: a frame 256 wide on a viewport 1024 wide gets a
    // scale of 4.
    flash.SetScale(camera.viewportWidth / static_cast<float>(flash.image.frameWidth),
                   camera.viewportHeight / static_cast<float>(flash.image.frameHeight));
    flash.SetAlpha(0, 0);
    SetWholeImage(mask, FindTexture("nav.explosionmask"));
    mask.SetBlend(0, alphaBlend);
    mask.SetPosition(1024, 412, 0);
    mask.SetAlpha(0, 1);
    MakeFlight();
    Vector3 start;
    flight.EvaluateV3(0, &start);
    // Fly takes its heading from the previous position, so the hidden rocket must already stand at
    // the start of the path.
    rocket.SetPositionV3(&start);

    // Launched but with the wall still closed, the flight is skipped and the next update goes
    // straight to the blast.
    state = IsFlagSet(u"RocketLaunched") ? stateExplosion : stateWaiting;
    timer = clock = 0;
    smokeCursor = fireCursor = 0;
}

void CaveExplosion::SetUpShaders()
{
    const bool low = IsLowDetail();
    const float u = sizeUnit;
    for (ParticleShader0* trail : {&smokeShader, &fireShader}) {
        const bool smoke = trail == &smokeShader;
        SetShaderImage(*trail, smoke ? "rocketsmoke0" : "rocketsmoke1");
        // The zero lifetimes are placeholders; the SetLife calls after the loop give the real
        // ones.
        StartTumblingShader(*trail, smoke ? alphaBlend : additiveBlend, 0, 0, 0.219911f);
        trail->SetBlend(1, passOff);
        trail->SetRectangle(1, 1, true);
        trail->SetColors(0xFF000000, 0xFF000000);
    }
    smokeShader.SetLife(low ? 2 : 3.5f, low ? 3 : 5);
    SpreadBirthDepth(smokeShader, 200);
    // Keys pair a share of the lifetime with a value. A puff living 4 s stays unseen for 0.2 s and
    // is full at 0.4 s.
    AddKeys(smokeShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.05f, 0}, {0.1f, 1}, {0.7f, 0.8f}, {1, 0}});
    AddKeys(smokeShader, &ParticleShader0::AddSizeKey, {{0, 0.6f * u}, {0.2f, 0.9f * u}, {1, 2.5f * u}});
    fireShader.SetLife(low ? 0.3f : 0.6f, low ? 0.3f : 0.6f);
    AddKeys(fireShader, &ParticleShader0::AddAlphaKey, {{0, 1}, {0.3f, 0.85f}, {1, 0}});
    AddKeys(fireShader, &ParticleShader0::AddSizeKey, {{0, 0.2f * u}, {0.03f, 0.7f * u}, {1, 0.4f * u}});

    // The bright blast cloud and the dark one, both rising.
    struct BlastCloud {
        ParticleShader0* shader;
        std::int32_t blend;
        float lifeMin, lifeMax, spin;
        std::uint32_t colourA, colourB;
        float dragThreshold, dragFactor;
    };
    // The dark cloud lives 2 to 4 s against 1 to 1.6 s for the bright one, so smoke remains once
    // the glow has gone.
    const BlastCloud clouds[] = {
        {&cloudShader, additiveTinted, 1, 1.6f, 0.15708f, 0xFFFFE050, 0xFF50E8FF, 0, 3},
        {&darkShader, tintedBlend, 2, 4, 0.0314159f, 0xFF222932, 0xFF080F0F, 2000, 2.5f},
    };
    for (const BlastCloud& look : clouds) {
        ParticleShader0& c = *look.shader;
        StartTumblingShader(c, look.blend, look.lifeMin, look.lifeMax, look.spin);
        SetRandomFrames(c, "clouds", 256, 6, 4, 2);
        c.SetPivot(0.5f, 0.5f);
        SpreadBirthDepth(c, 10);
        c.SetColors(look.colourA, look.colourB);
        c.SetDirectionAngle(pi / 2, pi / 2);
        c.SetSpeed(0, 20000);
        c.SetDrag(look.dragThreshold, look.dragFactor);
    }
    AddKeys(cloudShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.2f, 0.4f}, {1, 0}});
    AddKeys(cloudShader, &ParticleShader0::AddSizeKey, {{0, 0}, {0.05f, 34}, {1, 52}});
    AddKeys(darkShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.03f, 1}, {0.8f, 0.5f}, {1, 0}});
    AddKeys(darkShader, &ParticleShader0::AddSizeKey, {{0, 20}, {0.05f, 40}, {1, 56}});

    ParticleShader0& s = shardShader;
    StartTumblingShader(s, alphaBlend, 2, 3, pi / 2);
    SetRandomFrames(s, "nav.iceshards", 32, 6, 4, 2);
    s.SetPivot(0.5f, 0.5f);
    // A screen point with depth, turned in place into world coordinates, which the emission square
    // and direction below need.
    Vector3 wall{1045, 470, 90000};
    camera.UnprojectToWorld(wall);
    SetEmissionSquare(s, wall, 8000);
    // The origin lies 10000 units along y from the centre, beyond the emission square, so the
    // shards fan out to one side before the acceleration draws them back.
    s.SetDirectionFromPoint(wall.x, wall.y + 10000, wall.z, true);
    s.SetSpeed(20000, 70000);
    s.SetAcceleration(0, 0, 20000, 30000);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.02f, 1}, {0.6f, 1}, {1, 0}});
}

void CaveExplosion::MakeFlight()
{
    // The points are unprojected before the curve is fitted, so it bends in depth as well as
    // across the screen.
    BSpline spline;
    for (const ScreenPoint& point : flightPoints) {
        Vector3 p{point.x, point.y, point.depth};
        camera.UnprojectToWorld(p);
        spline.AddPointV3(&p);
    }
    flight.SetFromSpline(&spline, 64);
}

void CaveExplosion::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    clock += seconds;
    // One branch runs per call, so a state set here takes effect in the next update.
    if (state == stateWaiting) {
        if (timer > 0 && IsFlagSet(u"RocketLaunched")) {
            timer = 0;
            state = stateFlight;
        }
    } else if (state == stateFlight) {
        Fly();
    } else if (state == stateExplosion) {
        Explode();
    } else if (state == stateAfter) {
        // Stopping before this delay would leave the flag unset, but the dark clouds live at least
        // 2 s, well past it.
        if (timer > wallFlagDelay)
            SetFlagOnce(u"CaveWallOpen");
        // Fades to nothing with a flicker: at 0.08 s u is 0.2 and alpha 0.4, at 0.16 s u is 0.4
        // and alpha is back up to 0.6.
        const float u = std::min(timer / flashSeconds, 1.0f);
        flash.SetAlpha(0, (1 - u) * (0.75f + 0.25f * std::cos(5 * pi * u)));
        Shake();
        if (emitter.GetParticleCount() == 0) {
            Stop();
            return;
        }
    }
    emitter.Update(seconds);
    rocket.Commit();
    flash.Commit();
    mask.Commit();
}

void CaveExplosion::Fly()
{
    const float p = std::min(timer / flightSeconds, 1.0f);
    const float length = flight.GetLength();
    const bool low = IsLowDetail();
    // Spacings are world distances divided by the path length to give fractions of it, hence the
    // guard against zero. On a path of 100000 units, 1400 becomes 0.014, about 71 puffs.
    if (length > 0) {
        Trail(smokeGroup, smokeShader, smokeCursor, (low ? 2000 : 1400) / length, p);
        Trail(fireGroup, fireShader, fireCursor, (low ? 800 : 400) / length, p);
    }
    Vector3 from;
    rocket.GetPosition(&from);
    Vector3 to;
    flight.EvaluateV3(p, &to);
    // The heading is measured on the screen, where the image is turned. Projection overwrites its
    // argument, so the world position in "to" is kept apart.
    camera.ProjectToScreen(from);
    Vector3 onScreen = to;
    camera.ProjectToScreen(onScreen);
    // Without movement on the screen the old angle stays; atan2 of two zeros would turn the rocket
    // to 0.
    if (onScreen.x != from.x || onScreen.y != from.y)
        rocket.SetRotation(std::atan2(onScreen.y - from.y, onScreen.x - from.x));
    rocket.SetPositionV3(&to);
    rocket.SetAlpha(0, 1);
    if (timer >= flightSeconds) {
        timer = 0;
        state = stateExplosion;
    }
}

void CaveExplosion::Trail(std::int32_t group, ParticleShader0& shader, float& cursor, float spacing, float reached)
{
    // The cursor keeps the remainder, so the trail is even at any frame rate. With spacing 0.014
    // and 0.05 reached, puffs go to 0, 0.014 and 0.028, and the cursor waits at 0.042. The spacing
    // must be above zero or the loop would not end.
    while (reached - cursor > spacing) {
        Vector3 at;
        flight.EvaluateV3(cursor, &at);
        shader.SetCenter(at.x, at.y, at.z);
        emitter.AddParticle(group, 0);
        cursor += spacing;
    }
}

void CaveExplosion::Explode()
{
    Vector3 centre{1035, 550, 90000};
    // The returned scale turns the 160 screen pixels below into world units at this depth.
    const float scale = camera.UnprojectToWorld(centre);
    const bool low = IsLowDetail();
    const std::int32_t clouds = low ? 10 : 20;
    SetEmissionSquare(cloudShader, centre, 160 * scale);
    SetEmissionSquare(darkShader, centre, 160 * scale);
    for (std::int32_t j = 0; j < clouds; ++j) {
        // Staggers the births: with 20 clouds the bright ones get 0 to 0.19 and the dark ones 0.1
        // to 0.48.
        const float share = static_cast<float>(j) / static_cast<float>(clouds);
        emitter.AddParticle(cloudGroup, 0.2f * share);
        emitter.AddParticle(darkGroup, 0.1f + 0.4f * share);
    }
    const std::int32_t shards = low ? 15 : 30;
    for (std::int32_t j = 0; j < shards; ++j)
        emitter.AddParticle(shardGroup, 0.05f * static_cast<float>(j) / static_cast<float>(shards));
    rocket.SetAlpha(0, 0);
    flash.SetAlpha(0, 1);
    // The flash, the flag delay and the shake all count from this zero.
    timer = 0;
    state = stateAfter;
}

// The screen zooms in by a few per cent about its centre and jitters, fading over a second.
void CaveExplosion::Shake() const
{
    const float t = timer;
    if (!(t > 0 && t < shakeSeconds))
        return;
    // Falls from 1 to 0 only because shakeSeconds is 1; another length would need t divided by it.
    // At 0.5 s k is 0.25 and the jitter reaches 1.5.
    const float k = (1 - t) * (1 - t);
    const float a = 6 * k;
    const float zoomX = k * (0.02f + 0.01f * (1 - std::cos(27 * pi * t)));
    const float zoomY = k * (0.02f + 0.01f * (1 - std::cos(33 * pi * t)));
    ScreenTremor(a * std::sin(27 * pi * t), a * std::sin(33 * pi * t), zoomX, zoomY);
}

void CaveExplosion::Render()
{
    if (!IsActive())
        return;
    // The particles and rocket have world positions and need the camera view; the mask and flash
    // have screen positions and follow it, the flash last to cover everything.
    BeginCameraView(camera, setPieceFarPlane);
    emitter.Render();
    rocket.Render();
    EndCameraView();
    mask.Render();
    flash.Render();
}
