/*
 * Runs the smashing of the door as a chain of states on one timer: wait for the flag, puff, pause,
 * burst, then set the door's own flag and stop once the particles are gone. Setup places the
 * camera and fills both shaders before Update may release anything. The shake has its own clock,
 * so it runs on across changes of state.
 */
#include "Game/setpieces/cottagedoor.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/particlebirth.h"
#include "Game/setpieces/screensway.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

#include <cmath>

void CottageDoor::Setup()
{
    Stop();
    if (IsFlagSet(u"CottageEnchantressShown")) {
        // Update does nothing while the piece is idle, so the door's flag has to be set here.
        SetFlagOnce(u"GardenDoorSmashed");
        return;
    }
    Vector3 door{856, 388, doorDepth};
    // The camera must be placed before the second point is unprojected with it.
    const float scale = PlaceCamera(door);
    Vector3 beside{864.56f, 388, doorDepth};
    camera.UnprojectToWorld(beside);

    SetUpSmoke(door, beside, scale);
    SetUpShards(door, scale);
    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(smokeGroup, &smokeShader);
    emitter.SetShader(shardGroup, &shardShader);
    state = stateWaiting;
    timer = 0;
    shakeTime = 0;
    shakeDuration = 0;
    shakeAmplitude = 0;
}

void CottageDoor::SetUpSmoke(const Vector3& centre, const Vector3& awayFrom, float scale)
{
    ParticleShader0& s = smokeShader;
    StartCentredShader(s, "cloud4", tintedBlend, 3, 5);
    SetEmissionSquare(s, centre, 90 * scale);
    SetScreenSpin(s, 0, twoPi, -0.15708f, 0.15708f);
    // This point is under 9 pixels right of the centre, inside the emission square, so smoke
    // leaves on all sides with more of it going left.
    s.SetDirectionFromPoint(awayFrom.x, awayFrom.y, awayFrom.z, true);
    s.SetSpeed(0.1f * doorDepth, 0.2f * doorDepth);
    s.SetAcceleration(-1200, 1200, -1200, 1200);
    s.SetDrag(20, 3);
    s.SetSize(0.8f * scale, 1.1f * scale);
    s.SetColors(0xFF7C6B8F, 0xFF2C293D);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.2f}, {0.02f, 0.5f}, {0.5f, 0.5f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.2f}, {0.02f, 0.8f}, {1, 1}});
}

void CottageDoor::SetUpShards(const Vector3& centre, float scale)
{
    ParticleShader0& s = shardShader;
    StartShaderAfresh(s, alphaBlend, 1.6f, 2);
    ImageInfo cells;
    cells.Set(FindTexture("nav.woodshards"), 0, 0, 64, 16, 8, 2, 4);
    s.SetImageInfo(&cells);
    s.SetPhase(0, 1);
    s.SetPivot(0.5f, 0.5f);
    SetEmissionSquare(s, centre, 180 * scale);
    const Vector2 depthRange{0, 0.05f * doorDepth};
    s.SetDepthRange(&depthRange);
    s.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    s.SetRotationSpeed(-6.9115f, 6.9115f, 0, 0, -2.19911f, 2.19911f);
    // The origin's depth is 20800 against the door's 20000, so shards born nearer than that fly
    // towards the viewer.
    s.SetDirectionFromPoint(1.1f * centre.x, 0.2f * doorDepth, 1.04f * doorDepth, true);
    s.SetSpeed(0.3f * doorDepth, 0.7f * doorDepth);
    s.SetAcceleration(0, 0, 12000, 14000);
    s.SetSize(0.4f * scale, 0.9f * scale);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.5f}, {0.02f, 0.8f}, {0.7f, 0.8f}, {1, 0}});
}

void CottageDoor::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    shakeTime += seconds;
    if (state == stateWaiting) {
        if (timer > 0 && IsFlagSet(u"CottageEnchantressShown")) {
            timer = 0;
            state = statePuff;
        }
    } else if (state == statePuff) {
        if (timer > 0) {
            Burst(smokeGroup, 6, 0.02f);
            state = stateBeforeBurst;
            // The next state waits for a timer above zero, so starting at -1 makes a pause of one
            // second.
            timer = -1;
            StartShake(0.5f, 0.3f);
        }
    } else if (state == stateBeforeBurst) {
        if (timer > 0) {
            Burst(smokeGroup, 18, 0.02f);
            Burst(shardGroup, 28, 0.02f);
            state = stateBurst;
            timer = 0;
            // This shake ends after 2 s, while smoke lives at least 3 s, so the piece does not
            // stop in the middle of it.
            StartShake(2, 1);
        }
    } else if (timer > flagDelay) {
        SetFlagOnce(u"GardenDoorSmashed");
        // Tested only after the delay, so the piece cannot stop before its flag is set.
        if (emitter.GetParticleCount() == 0)
            Stop();
    }
    emitter.Update(seconds);
    Shake();
}

void CottageDoor::StartShake(float duration, float amplitude)
{
    // Restarting the clock makes a new shake replace the one before.
    shakeTime = 0;
    shakeDuration = duration;
    shakeAmplitude = amplitude;
}

// The screen zooms in by a few per cent about its centre and jitters, fading quadratically.
void CottageDoor::Shake() const
{
    const float t = shakeTime;
    // Also keeps the division below from meeting a zero duration, as before the first shake.
    if (!(t > 0 && t < shakeDuration))
        return;
    // Halfway through the strong shake left is 0.5, k is 0.25 and the jitter reaches 2 instead of
    // 8.
    const float left = 1 - t / shakeDuration;
    const float k = shakeAmplitude * left * left;
    const float a = 8 * k;
    const float zoomX = k * (0.02f + 0.01f * (1 - std::cos(22 * pi * t)));
    const float zoomY = k * (0.02f + 0.01f * (1 - std::cos(17 * pi * t)));
    ScreenTremor(a * std::sin(25 * pi * t), a * std::sin(22 * pi * t), zoomX, zoomY);
}
