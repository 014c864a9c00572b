/*
 * Plays a single flight of an orb from near the viewer to a far point, trailing flames while the
 * screen shakes. Setup works out the path in world units and leaves the emitter without a source;
 * once the flag is set, Update adds one, moves it with the orb and ends the piece after a hold and
 * a fade. A negative timer holds a state, as the branches run only above zero. The tremor has its
 * own clock, independent of the state changes.
 */
#include "Game/setpieces/deathorbdrop.h"

#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/screensway.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

void DeathOrbDrop::Setup()
{
    droppedFlag = WideString(u"DeathOrbDropped");
    Stop();
    if (IsFlagSet(droppedFlag))
        return;
    timer = 0;
    state = stateWaiting;
    tremorClock = 0;
    tremorDuration = 0;
    visibility = 0;
    PlaceCameraOverScreen(camera, focalLength);
    start = {592, 532, 6000};
    // Both ends are screen points with a depth, converted in place. The orb keeps the scale of the
    // far end, so it looks larger at the start and shrinks with distance.
    camera.UnprojectToWorld(start);
    end = {692, 272, 40000};
    const float scale = camera.UnprojectToWorld(end);
    position = start;

    orb.ResetDefaults();
    SetWholeImage(orb, FindTexture("nav.deathorb"));
    orb.SetAnchor(0.5f, 0.5f);
    orb.SetPositionV3(&start);
    orb.SetScale(scale, scale);
    orb.SetAlpha(0, 0);
    const float width = static_cast<float>(orb.image.frameWidth) * scale;
    const float height = static_cast<float>(orb.image.frameHeight) * scale;

    ParticleShader0& s = flameShader;
    StartCentredShader(s, "fire7", tintedBlend, 3.5f, 4);
    s.SetRectangle(0.6f * width, 0.6f * height, true);
    // Centred on the origin, because the source offset carries the flames along with the orb.
    s.SetCenter(-0.3f * width, -0.3f * height, 0);
    const Vector2 depthRange{-10, 10};
    s.SetDepthRange(&depthRange);
    s.SetDirectionAngle(0, twoPi);
    s.SetSpeed(10 * scale, 20 * scale);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.05f, 0.3f}, {1, 0}});
    AddColourKeys(s, {{0, 0xFF000000}, {0.2f, 0xFF000000}, {0.4f, 0xFF1C1042}, {1, 0xFF1C1042}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 1.2f}, {1, 2.2f}});
    emitter.Reset();
    emitter.SetShader(0, &s);
}

void DeathOrbDrop::Update(float seconds)
{
    if (!IsActive())
        return;
    bobClock += seconds;
    timer += seconds;
    tremorClock += seconds;
    if (state == stateWaiting && timer > 0 && IsFlagSet(droppedFlag)) {
        timer = 0;
        tremorClock = 0;
        tremorDuration = tremorSeconds;
        state = stateFlying;
        const Vector2 rate{10, 14}, noDelay{0, 0};
        emitter.AddSource(0, &rate, &noDelay);
    }
    if (state == stateFlying && timer > 0) {
        visibility = Clamped01(visibility + seconds / 0.2f);
        const float p = std::min(timer / flightSeconds, 1.0f);
        const float d = 0.9f * orb.scaleX + 0.3f;
        flameShader.SetSize(0.9f * d, 1.3f * d);
        const float e = EaseInOut(p);
        position = start + (end - start) * e;
        if (timer >= flightSeconds) {
            timer = -holdSeconds;
            state = stateFading;
        }
    }
    if (state == stateFading && timer > 0) {
        // The source is removed 1 s into the fade, with the orb at about half visibility, so the
        // flames thin out with it.
        if (timer > 1)
            emitter.ClearSources();
        visibility -= 0.5f * seconds;
        if (visibility <= 0) {
            visibility = 0;
            // Stopping waits for the last particle and the end of the tremor, which would
            // otherwise be cut off.
            if (emitter.GetParticleCount() == 0 && tremorClock > tremorDuration) {
                Stop();
                return;
            }
        }
    }
    // Before the flight and after ClearSources there is no source 0 to move.
    if (emitter.GetSourceCount() > 0)
        emitter.SetSourceOffset(0, &position);
    emitter.Update(seconds);
    orb.SetBlend(0, alphaBlend);
    orb.SetBlend(1, additiveBlend);
    orb.SetAlpha(0, visibility);
    const Vector3 shown = position + Vector3{0, 10 * orb.scaleX * std::sin(0.22f * pi * bobClock), 0};
    orb.SetPositionV3(&shown);
    orb.Commit();
    Tremble();
}

// The screen zooms in by up to about 2.4 per cent and shakes by up to 4 pixels, rising
// fast and dying away slowly.
void DeathOrbDrop::Tremble() const
{
    const float t = tremorClock;
    // The duration is 0 until the flight starts, so this test also keeps the division below from a
    // zero divisor.
    if (!(t > 0 && t < tremorDuration))
        return;
    const float f = t / tremorDuration;
    const float strength = RaisedCosine(twoPi * EaseOut(f));
    const float zoomX = (0.02f + 0.002f * (1 - std::cos(23 * pi * t))) * strength;
    const float zoomY = (0.02f + 0.002f * (1 - std::cos(27 * pi * t))) * strength;
    // The shifts swing 11 and 12.5 times a second, so the shake does not follow one fixed line.
    ScreenTremor(4 * strength * std::sin(22 * pi * t), 4 * strength * std::cos(25 * pi * t), zoomX, zoomY);
}

void DeathOrbDrop::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, setPieceFarPlane);
    emitter.Render();
    orb.Render();
    EndCameraView();
}
