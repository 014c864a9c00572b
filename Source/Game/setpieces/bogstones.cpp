/*
 * Stirs up a bog in steps as shell flags are set, then fades in stepping stones. Setup picks birth
 * points from a mask, and BogShader turns those screen points into world positions with its own
 * copy of the camera, so the camera must be placed before it is handed to the shaders. Update
 * keeps no step counter: the number of emitter sources tells which steps have been taken. Each
 * step restarts one shared tremor, which Tremble plays out.
 */
#include "Game/setpieces/bogstones.h"

#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/maskpixels.h"
#include "Game/setpieces/screensway.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <cmath>

namespace {

constexpr float bogX = 483, bogY = 236;
constexpr float farDepth = 50000;  // at the bog's top edge
constexpr float nearDepth = 10000; // 380 pixels lower

void SetUpRipples(ParticleShader0& s)
{
    StartCentredShader(s, "ripple", tintedBlend, 2.2f, 3);
    s.SetColors(0xFF82B38C, 0xFF95C0AA);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.2f}, {0.3f, 0.2f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {1, 3}});
}

void SetUpBubbles(ParticleShader0& s)
{
    StartCentredShader(s, "nav.bubble", alphaBlend, 1.2f, 2);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.7f}, {1, 0.3f}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.1f}, {1, 1}});
    // Each bubble ends in exactly one splash.
    s.SetEmitter({BogStones::splashGroup, false, 0, 0, 0, 0, 1, 1});
}

void SetUpSplashes(ParticleShader0& s)
{
    StartCentredShader(s, "fire6", tintedBlend, 1.2f, 1.8f);
    s.SetRectangle(8, 8, true);
    s.SetCenter(-4, -300, -1);
    s.SetDirectionAngle(pi / 2, pi / 2);
    s.SetSpeed(200, 300);
    s.SetAcceleration(0, 0, -200, -100);
    SetScreenSpin(s, 0, twoPi, 0, 0);
    s.SetColors(0xFFA1D39D, 0xFF4A8C6F);
    s.SetSize(0.4f, 0.6f);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.5f}, {0.5f, 0.5f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 1}, {1, 1.5f}});
}

} // namespace

// Takes the values as they are now; a later change to the piece's camera reaches the shader only
// through another call.
void BogStones::BogShader::SetCamera(const Camera& camera)
{
    surfaceCamera.view = camera.view;
    surfaceCamera.focalLength = camera.focalLength;
    surfaceCamera.viewportWidth = camera.viewportWidth;
    surfaceCamera.viewportHeight = camera.viewportHeight;
}

void BogStones::BogShader::SetStartSize(Particle* p) const
{
    // World units that cover one pixel at depth 10000: with focal length 800 that is 12.5. The
    // same particle at depth 50000 is drawn a fifth as large, which gives the bog its perspective.
    p->motion.startSize = 10000 / surfaceCamera.focalLength;
    // A curve without keys counts as 1, so the particle keeps its plain size.
    const float sizeKey = sizeCurve.count > 0 ? EvaluateCurve(0, sizeCurve) : 1;
    p->size = sizeFactor * p->motion.startSize * sizeKey;
}

void BogStones::BogShader::InitParticle(Particle* p)
{
    ParticleShader0::InitParticle(p);
    SetStartSize(p);
    Vector3& at = p->position;
    // The base has just left a screen point in the position, and its y sets the depth: y 426,
    // halfway down, gives 50000 - 190 * 40000 / 380 = 30000. This has to happen before the
    // unprojection, which replaces the screen coordinates.
    at.z = farDepth - (at.y - bogY) * (farDepth - nearDepth) / 380;
    surfaceCamera.UnprojectToWorld(at);
}

void BogStones::BogShader::InitChild(const Particle* parent, Particle* child)
{
    // The base's InitChild would start the child through the depth rule above.
    ParticleShader0::InitParticle(child);
    // The base yields an offset here, for splashes around the centre given in SetUpSplashes. The
    // parent's position is already in the world, so the two are simply added.
    child->position += parent->DrawnPosition();
    SetStartSize(child);
}

void BogStones::Setup()
{
    Stop();
    MaskPixels bog;
    // Without mask pixels there is nowhere to spawn, and the piece stays idle.
    if (!bog.Collect("nav.mask.stones", bogAlpha))
        return;
    PlaceCameraOverScreen(camera, focalLength);
    stones.ResetDefaults();
    SetWholeImage(stones, FindTexture("nav.stones"));
    stones.SetPosition(bogX, bogY, 0);
    stones.SetAlpha(0, 0);

    for (BogShader* shader : {&rippleShader, &bubbleShader, &splashShader})
        shader->SetCamera(camera);
    SetUpRipples(rippleShader);
    bog.SpawnOn(rippleShader, bogX, bogY, 0);
    SetUpBubbles(bubbleShader);
    bog.SpawnOn(bubbleShader, bogX, bogY, 0);
    SetUpSplashes(splashShader);

    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(rippleGroup, &rippleShader);
    emitter.SetShader(bubbleGroup, &bubbleShader);
    emitter.SetShader(splashGroup, &splashShader);
    timer = 0;
    clock = 0;
    tremorClock = 0;
    tremorDuration = 0;
    state = stateWaiting;
    if (IsFlagSet(u"BogStonesRaised")) {
        state = stateRaised;
        stones.SetAlpha(0, 1);
    }
}

// Counts flags in whatever order they were set, giving 0 to 3.
std::int32_t BogStones::ShellsPlaced()
{
    std::int32_t placed = 0;
    for (const char16_t* shell : {u"MermaidShell1", u"MermaidShell2", u"MermaidShell3"})
        placed += IsFlagSet(shell) ? 1 : 0;
    return placed;
}

void BogStones::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    tremorClock += seconds;
    const std::int32_t shells = ShellsPlaced();
    if (state == stateWaiting && timer > 0) {
        const Vector2 delay{0, 0.1f};
        // The missing ripple source shows that this step is still to come. A visit that begins
        // with several shells placed runs all the due steps in one update, and the last
        // StartTremor decides the length.
        if (shells >= 1 && emitter.CountSources(rippleGroup) == 0) {
            const Vector2 rate{30, 40};
            emitter.AddSource(rippleGroup, &rate, &delay);
            emitter.AddSource(bubbleGroup, &rate, &delay);
            StartTremor(2.5f);
        }
        // One bubble source means that only the first step has been taken. Adding the second makes
        // this test fail from then on.
        if (shells >= 2 && emitter.CountSources(bubbleGroup) == 1) {
            bubbleShader.SetLife(1, 1.3f);
            const Vector2 rate{60, 80};
            emitter.AddSource(bubbleGroup, &rate, &delay);
            StartTremor(2.5f);
        }
        if (shells == 3) {
            timer = 0;
            state = stateRaised;
            StartTremor(4);
        }
    }
    if (state == stateRaised && timer > 0) {
        stones.SetAlpha(0, Clamped01(stones.GetAlpha(0) + seconds / 3));
        // The bog goes on bubbling for the first second of the fade, then no new particles are
        // started.
        if (timer > 1)
            emitter.ClearSources();
    }
    emitter.Update(seconds);
    stones.Commit();
    Tremble();
}

// Replaces a tremor still running instead of adding to it.
void BogStones::StartTremor(float seconds)
{
    tremorClock = 0;
    tremorDuration = seconds;
}

// At most 2 pixels of shake and 2.6 per cent of zoom, both falling to nothing.
void BogStones::Tremble() const
{
    const float t = tremorClock;
    // Also true for a duration of 0, as after Setup, which keeps the division below from dividing
    // by zero.
    if (!(t < tremorDuration))
        return;
    const float left = 1 - t / tremorDuration;
    // Squared so that the tremor dies away softly: halfway through, k is 0.25 and the shake half a
    // pixel.
    const float k = left * left;
    const float shake = 2 * k;
    const float zoomX = (0.02f + 0.003f * (1 - std::cos(23 * pi * t))) * k;
    const float zoomY = (0.02f + 0.003f * (1 - std::cos(27 * pi * t))) * k;
    ScreenTremor(shake * std::sin(22 * pi * t), shake * std::cos(25 * pi * t), zoomX, zoomY);
}

void BogStones::Render()
{
    if (!IsActive())
        return;
    stones.Render();
    BeginCameraView(camera, setPieceFarPlane);
    emitter.Render();
    EndCameraView();
}
