/*
 * Steps an owl sprite and its debris emitter through waiting, sitting and flying, timed by one
 * timer that restarts at each change. Update turns the timer into progress, and ShowFrames turns
 * progress into two sprite frames with their alphas. Setup has to run first, as it resets the
 * sprite and gives the emitter its debris shader.
 */
#include "Game/setpieces/owlflight.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>

void OwlFlight::Setup()
{
    Stop();
    if (IsFlagSet(u"OwlFlown"))
        return;
    owl.ResetDefaults();
    SetGridImage(owl, FindTexture("nav.owlanim"), 256, 256, 4, 2, 2);
    owl.SetPosition(80, 268, 0);
    owl.SetFrame(0);
    owl.SetAlpha(0, 0);
    Vector3 p{168, 475, 10000};
    const float k = PlaceCamera(p);
    SetUpDebris(p, k);
    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(debrisGroup, &debrisShader);
    state = stateWaiting;
    timer = 0;
    clock = 0;
    owlAlpha = 0;
    progress = 0;
}

void OwlFlight::SetUpDebris(const Vector3& p, float k)
{
    ParticleShader0& s = debrisShader;
    ImageInfo cells;
    cells.Set(FindTexture("nav.owlcruft"), 0, 0, 64, 64, 4, 2, 2);
    s.SetImageInfo(&cells);
    StartShaderAfresh(s, alphaBlend, 1.6f, 1.8f);
    s.SetPivot(0.5f, 0.5f);
    s.SetRectangle(64 * k, 32 * k, true);
    s.SetCenter(p.x, p.y, p.z);
    const Vector2 depthRange{-0.02f * p.z, 0.01f * p.z};
    s.SetDepthRange(&depthRange);
    // The direction point comes from the rectangle's middle, 32 k and 16 k in from its corner at
    // p, scaled outwards and set 15% deeper.
    s.SetDirectionFromPoint(1.2f * (p.x + 32 * k), 2 * (p.y + 16 * k), 1.15f * p.z, true);
    s.SetSpeed(0.45f * p.z, 0.65f * p.z);
    s.SetAcceleration(0, 0, 120 * k, 200 * k);
    s.SetDrag(0, 1.8f);
    const Vector3 across{1, 0, 0}, deep{0, 0, 1};
    s.SetOrbitAxes(5 * k, 15 * k, 0, 0, 0, twoPi, -1.5f * pi, 1.5f * pi, &across, &deep);
    s.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    s.SetRotationSpeed(-pi, pi, 0, 0, -pi / 5, pi / 5);
    s.SetPhase(0, 1);
    s.SetSize(0.2f * k, 0.3f * k);
    s.SetColors(0xFF574F40, 0xFF453A31);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.2f}, {0.02f, 0.8f}, {0.5f, 0.8f}, {1, 0}});
}

void OwlFlight::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    if (state == stateWaiting && timer > 0 && IsFlagSet(u"OwlFlight")) {
        state = stateSitting;
        // A negative timer serves as a delay: it takes two seconds of updates to pass zero, which
        // the next test waits for.
        timer = -2;
    }
    if (state == stateSitting && timer > 0) {
        SetFlagOnce(u"OwlFlown");
        Burst(debrisGroup, 20, 0.02f);
        state = stateFlying;
        timer = 0;
        owlAlpha = 1;
    }
    if (state == stateFlying && timer > 0) {
        progress = std::min(timer / flightSeconds, 1.0f);
        // The piece outlives the flight until the last debris particle is gone.
        if (timer >= flightSeconds && emitter.GetParticleCount() == 0)
            Stop();
    }
    emitter.Update(seconds);
    // This has to come before ShowFrames, which in the last frame replaces the raised alpha with
    // that of the fade-out.
    if (state > stateWaiting)
        owlAlpha = Clamped01(owlAlpha + seconds / 0.1f);
    ShowFrames();
}

// One frame per 0.4 s, the next fading in over the last; the last fades out itself.
void OwlFlight::ShowFrames()
{
    const float f = 4 * progress;
    // At progress 0.375, f is 1.5: frame 1 shows at owlAlpha and frame 2 at half of it. At
    // progress 1, f is 4 and the clamp keeps n at 3, so fraction is 1 and the owl is invisible.
    const std::int32_t n = std::clamp(static_cast<std::int32_t>(f), 0, 3);
    float fraction = f - static_cast<float>(n);
    std::int32_t next = n + 1;
    if (n == 3) {
        owlAlpha = std::max(1 - fraction, 0.0f);
        fraction = 0;
        next = 3;
    }
    owl.SelectInstance(0);
    owl.SetFrame(n);
    owl.SetAlpha(0, owlAlpha);
    owl.Commit();
    owl.SelectInstance(1);
    owl.SetFrame(next);
    owl.SetAlpha(0, owlAlpha * fraction);
    owl.Commit();
}

void OwlFlight::Render()
{
    if (!IsActive())
        return;
    RenderInstances(owl, 2);
    ViewedEmitterPiece::Render();
}
