/*
 * Plays a robot dog's run, leap and explosion as a chain of timed states, with story flags marking
 * how far it has got. Setup reads those flags to resume at the right state; Update moves the dog,
 * steps the state and drives the crows, the screen shake and the emitter. The parts of the chain
 * share timer, which carries overshoot from one state to the next, and the particles follow the
 * dog's position through group offsets.
 */
#include "Game/setpieces/tintin.h"

#include "Game/core/screenmapping.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/screensway.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr std::int32_t arcGroup = 0;
constexpr std::int32_t partsGroup = 1;
constexpr std::int32_t smokeGroup = 2;
constexpr std::int32_t cloudGroup = 3;
constexpr std::int32_t partCount = 8;
constexpr std::int32_t smokeCount = 40;
constexpr std::int32_t cloudCount = 20;
constexpr std::int32_t crowFrames = 9;
constexpr std::uint32_t smokeColourA = 0xFF818991;
constexpr std::uint32_t smokeColourB = 0xFF4E545B;

} // namespace

void TinTin::Setup()
{
    Stop();
    if (IsFlagSet(u"RobotDogDestroyed"))
        return;
    // The third coordinate is the sprite's scale, not a depth. The dog runs from point 0 to 1,
    // then leaps from point 2 to 3.
    path = {Vector3{790, 600, 1}, {1380, 560, 1}, {1380, 300, 0.4f}, {630, 610, 1}};

    dog.ResetDefaults();
    ITexture* strip = FindTexture("nav.robotanim");
    SetGridImage(dog, strip, 128, 128, 6, 6, 1);
    dog.SetVisible(strip != nullptr);
    // Position and scaling refer to a point seven eighths of the way down the picture, so the dog
    // grows upwards from near its feet.
    dog.SetAnchor(0.5f, 0.875f);
    dog.SetScale(0.63f, 0.63f);
    dog.SetAlpha(0, 0);
    crows.ResetDefaults();
    SetWholeImageOrHide(crows, "nav.crows1");
    crows.SetPosition(256, 64, 0);
    crows.SetAlpha(0, 0);

    SetUpShaders();
    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(arcGroup, &arcShader);
    emitter.SetShader(partsGroup, &partsShader);
    emitter.SetShader(smokeGroup, &smokeShader);
    emitter.SetShader(cloudGroup, &cloudShader);

    state = stateWaiting;
    timer = runClock = shakeClock = crowsClock = 0;
    x = path[0].x;
    y = path[0].y;
    scale = path[0].z;
    crowsLeaving = false;
    // The later flag is tested first. Starting at arcsAt lets the arcs begin on the next update
    // that advances the timer, without the crow sounds, as their flag is already set.
    if (IsFlagSet(u"CrowsRemoved")) {
        crowsLeaving = true;
        state = stateAttack;
        timer = arcsAt;
    } else if (IsFlagSet(u"RobotDogDropped")) {
        state = stateAttack;
    }
}

void TinTin::SetUpShaders()
{
    ParticleShader0& arc = arcShader;
    StartPictureShader(arc, "nav.arc", additiveBlend, 0.1f, 0.3f);
    SetEmissionBox(arc, -24, -64, 48, 16, true);
    SetScreenSpin(arc, 0, twoPi, DegToRad(-20), DegToRad(20));
    arc.SetSize(0.6f, 1.1f);
    AddKeys(arc, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.05f, 0.6f}, {0.3f, 0.6f}, {1, 0}});

    ParticleShader0& parts = partsShader;
    StartShaderAfresh(parts, alphaBlend, 1.5f, 1.6f);
    SetGridImage(parts, FindTexture("nav.robotparts"), 128, 128, 8, 8, 1);
    parts.SetRectangle(100, 16, true);
    // The shader positions are relative to the dog, whose place is added as a group offset; -50
    // centres the 100 wide area on it.
    parts.SetCenter(-50, -64, 10);
    parts.SetDirectionAngle(DegToRad(85), DegToRad(95));
    parts.SetSpeed(300, 500);
    parts.SetAcceleration(0, 0, 450, 450);
    SetScreenSpin(parts, 0, twoPi, DegToRad(-40), DegToRad(40));
    parts.SetSize(0.3f, 0.3f);
    AddKeys(parts, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.8f, 0.8f}, {1, 0}});

    ParticleShader0& smoke = smokeShader;
    StartCentredShader(smoke, "forgesmoke", tintedBlend, 3.5f, 4.5f);
    smoke.SetEllipse(90, 90, true);
    smoke.SetCenter(-45, -45, 0);
    smoke.SetDirectionFromPoint(0, 0, 0, true);
    smoke.SetSpeed(210, 240);
    smoke.SetDragX(0, 1.5f);
    smoke.SetDragY(0, 5);
    smoke.SetAcceleration(0, 0, -100, 0);
    SetScreenSpin(smoke, 0, twoPi, -pi / 5, pi / 5);
    smoke.SetColors(smokeColourA, smokeColourB);
    AddKeys(smoke, &ParticleShader0::AddSizeKey, {{0, 1.5f}, {0.2f, 1.95f}, {1, 2.7f}});
    AddKeys(smoke, &ParticleShader0::AddAlphaKey, {{0, 0.5f}, {0.05f, 0.9f}, {0.6f, 0.9f}, {1, 0}});

    ParticleShader0& cloud = cloudShader;
    StartShaderAfresh(cloud, tintedBlend, 3, 4.5f);
    SetRandomFrames(cloud, "clouds", 256, 6, 4, 2);
    cloud.SetPivot(0.5f, 0.5f);
    cloud.SetDirectionAngle(pi / 2, pi / 2);
    cloud.SetSpeed(50, 50);
    cloud.SetAcceleration(0, 0, -40, 0);
    cloud.SetDrag(0, 0.8f);
    SetScreenSpin(cloud, 0, twoPi, -pi / 5, pi / 5);
    cloud.SetColors(smokeColourA, smokeColourB);
    AddKeys(cloud, &ParticleShader0::AddSizeKey, {{0, 0.15f}, {0.15f, 0.45f}, {1, 0.9f}});
    AddKeys(cloud, &ParticleShader0::AddAlphaKey, {{0, 0.2f}, {0.05f, 0.4f}, {0.5f, 0.4f}, {1, 0}});
}

// Interpolates position and scale together; callers cap p at 1 so the dog stops at the end point.
// Halfway through the leap it is at (1005, 455) with scale 0.7.
void TinTin::MoveAlong(const Vector3& from, const Vector3& to, float p)
{
    x = from.x + p * (to.x - from.x);
    y = from.y + p * (to.y - from.y);
    scale = from.z + p * (to.z - from.z);
}

void TinTin::Update(float seconds)
{
    if (!IsActive())
        return;
    if (state == stateWaiting) {
        if (!IsFlagSet(u"RobotDogDropped"))
            return;
        timer = 0;
        state = stateRunningOff;
        PlaySfx("sfx.tintindropcrows", 0);
    }
    runClock += seconds;
    timer += seconds;
    if (state == stateRunningOff && timer > 0) {
        MoveAlong(path[0], path[1], std::min(timer / runOffTime, 1.0f));
        if (timer >= runOffTime) {
            // The timer becomes the overshoot less pauseTime. While it is negative the attack
            // waits, and the dog stays at the end of its run.
            timer -= runOffTime + pauseTime;
            state = stateAttack;
            const float pan = ScreenXToPan(barkX);
            PlaySoundOnGroup("sfx.tintinattack", soundGroupEffects, 1, pan, 1.5f);
            PlaySoundOnGroup("sfx.tintinbark", soundGroupEffects, 1, pan, 0);
        }
    }
    if (state == stateAttack && timer > 0)
        Attack();
    // Attack may have entered this state just above with time left over, in which case the fade
    // starts in the same update.
    if (state == stateVanishing && timer > 0) {
        dog.SetAlpha(0, 1 - std::min(timer / 0.2f, 1.0f));
        if (timer >= vanishTime) {
            timer = 0;
            state = stateDestroyed;
            SetFlagOnce(u"RobotDogDestroyed");
        }
    }
    UpdateCrows(seconds);
    if (state == stateVanishing || state == stateDestroyed) {
        shakeClock += seconds;
        const float s = shakeClock;
        // The squared falloff makes the shake die away gently: halfway through shakeTime q is
        // 0.25, so the shift drops from 4 pixels to 1.
        const float q = (1 - std::min(s / shakeTime, 1.0f)) * (1 - std::min(s / shakeTime, 1.0f));
        // Since 1.05 less a cosine is never below 0.05, the zoom is never negative and the picture
        // does not shrink below full size.
        const float z = 0.03f * q;
        ScreenTremor(4 * q * std::sin(27 * pi * s), 4 * q * std::cos(33 * pi * s),
                     z * (1.05f - std::cos(20 * pi * s)), z * (1.05f - std::cos(25 * pi * s)));
    }
    const bool moving = state == stateRunningOff || state == stateAttack;
    // runClock is not reset between states, so the running cycle goes on smoothly when timer
    // jumps.
    dog.SetFrame(moving ? PhaseToIndex(2 * runClock, 6) : 0);
    if (moving)
        dog.SetAlpha(0, std::clamp(dog.GetAlpha(0) + seconds / 0.1f, 0.0f, 1.0f));
    dog.SetPosition(x, y, 0);
    dog.SetScale(scale, scale);
    // Relies on the order of the state numbers: the dog is mirrored while it runs right and
    // unmirrored when it leaps left.
    dog.SetFlipX(state < stateAttack);
    dog.Commit();
    crows.Commit();
    emitter.SetAllGroupOffsets(x, y, 0);
    emitter.Update(seconds);
}

void TinTin::Attack()
{
    MoveAlong(path[2], path[3], std::min(timer / leapTime, 1.0f));
    // The arc source itself marks that this step is done: once added, the count is no longer zero
    // and the block is not entered again during the leap.
    if (emitter.CountSources(arcGroup) == 0 && timer > arcsAt) {
        const Vector2 rate{8, 14};
        const Vector2 delay{0, 0.02f};
        emitter.AddSource(arcGroup, &rate, &delay);
        if (!IsFlagSet(u"CrowsRemoved")) {
            SetFlagOnce(u"CrowsRemoved");
            PlaySfx("sfx.tintinexplodes", 0);
            PlaySfx("sfx.crowsscatter", 0);
            crowsClock = 0;
            crowsLeaving = true;
        }
    }
    // Live parts show that the explosion has begun and keep it from being repeated on each
    // following update.
    if (timer >= explodesAt && emitter.GetGroupParticleCount(partsGroup) == 0)
        Explode();
    if (timer >= leapTime) {
        timer -= leapTime;
        state = stateVanishing;
        // This ends the arcs' supply; particles already in the air live out their time.
        emitter.ClearSources();
    }
}

void TinTin::Explode()
{
    for (std::int32_t j = 0; j < partCount; ++j) {
        const float share = static_cast<float>(j) / partCount;
        // Equal bounds fix the phase instead of leaving it random. The eight parts get 0, 0.125
        // and so on up to 0.875, one for each picture in the grid.
        partsShader.SetPhase(share, share);
        emitter.AddParticle(partsGroup, share * 0.3f);
    }
    for (std::int32_t j = 0; j < smokeCount; ++j)
        emitter.AddParticle(smokeGroup, static_cast<float>(j) * 0.05f / smokeCount);
    for (std::int32_t j = 0; j < cloudCount; ++j) {
        cloudShader.SetRectangle(40, 40, true);
        // Each cloud gets its own height before it is added, building a column above the dog: y is
        // 32 for j = 0, -178 for j = 10 and -367 for j = 19.
        cloudShader.SetCenter(-20, 32 - 420 * static_cast<float>(j) / cloudCount, 0);
        emitter.AddParticle(cloudGroup, static_cast<float>(j) * 0.35f / cloudCount);
    }
}

void TinTin::UpdateCrows(float seconds)
{
    if (!crowsLeaving)
        return;
    crowsClock += seconds;
    crows.SetAlpha(0, std::clamp(crows.GetAlpha(0) + seconds / 0.15f, 0.0f, 1.0f));
    // At 0.4 s this is 1 + 4 = 5. It passes the ninth picture at 0.8 s, when the crows are hidden
    // and the number is capped to keep the image name valid.
    auto frame = 1 + static_cast<std::int32_t>(11.25f * crowsClock);
    if (frame > crowFrames) {
        frame = crowFrames;
        crows.SetAlpha(0, 0);
        crowsLeaving = false;
    }
    SetWholeImageOrHide(crows, ("nav.crows" + std::to_string(frame)).c_str());
}

void TinTin::Render()
{
    if (!IsActive() || state == stateWaiting)
        return;
    // The order sets what covers what: crows at the back, then the dog, then the particles.
    for (Sprite* sprite : {&crows, &dog})
        if (sprite->IsVisible())
            sprite->Render();
    emitter.Render();
}
