/*
 * Runs four particle pieces that follow story flags: falling tears, a soul shard, forge smoke and
 * dripping honey. Each Setup fills the shaders, resets the emitter, binds the shaders to group
 * numbers and chooses a state; each Update polls the flags, changes state and then advances the
 * emitter. Where something should already be going on at entry, the emitter is run ahead by a few
 * seconds so that it does not start empty. The emitters hold pointers to shaders that are members
 * of the same piece.
 */
#include "Game/setpieces/willowforgepieces.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

// Straight down, 2 degrees either way; the radians are kept to the digit, as the tears were tuned.
constexpr float straightDownMin = -1.605703f;
constexpr float straightDownMax = -1.53589f;
constexpr std::uint32_t tearColourA = 0xff7dbbbd;
constexpr std::uint32_t tearColourB = 0xff233239;

// The shard's sparks: born on a ring of that width about it, living 1.75 to 2 s.
void StartShardSparks(ParticleShader0& shader, const char* image, const Vector3& at, float across)
{
    StartCentredShader(shader, image, additiveTinted, 1.75f, 2);
    shader.SetEllipse(across, across, false);
    // SetCenter is given the corner of the ring's box, not its middle: a ring 140 across about x
    // 500 starts at 430 and ends at 570.
    shader.SetCenter(at.x - across / 2, at.y - across / 2, at.z);
}

} // namespace

// The side view has larger, faster tears that fall further and also feed the splash group. Slivers
// and splashes have no sources of their own and come only from the tears.
void WillowTears::Setup(bool side)
{
    const float sizeMin = side ? 0.7f : 0.4f;
    const float sizeMax = side ? 0.8f : 0.5f;
    const float speedMin = side ? 600.0f : 300.0f;
    const float speedMax = side ? 800.0f : 500.0f;
    const float fallHeight = side ? 510.0f : 440.0f;
    // Long enough to fall fallHeight at the mean speed: 440 / 400 = 1.1 s, or from the side 510 /
    // 700 = 0.73 s. Changing a speed thus changes the life too.
    const float life = fallHeight / ((speedMin + speedMax) / 2);

    ParticleShader0& tear = tearShader;
    StartPictureShader(tear, "nav.tear", additiveTinted, life, life);
    // Setup may run again on the same shader, and the child added below must not pile up.
    tear.ClearChildEmitters();
    tear.SetPivot(0.85f, 0.5f);
    tear.SetBlend(1, additiveTinted);
    SetEmissionBox(tear, 160, -64, 710, 60, true);
    tear.SetDirectionAngle(straightDownMin, straightDownMax);
    tear.SetSpeed(speedMin, speedMax);
    tear.SetAlignToMotion(true);
    tear.SetSize(sizeMin, sizeMax);
    tear.SetColors(tearColourA, tearColourB);
    AddKeys(tear, &ParticleShader0::AddAlphaKey, {{0, 0.42f}, {0.9f, 0.42f}, {1, 0}});
    // Dividing by the life makes the rates count per tear: 1.5 to 3 slivers in each fall,
    // whichever view is set.
    tear.AddChildEmitter(1, 1.5f / life, 3 / life, 0, 0, false);
    if (side)
        tear.SetEmitter(ChildEmitter{2, false, 0, 0, 0, 0, 1, 1});

    ParticleShader0& sliver = sliverShader;
    StartPictureShader(sliver, "sliver", additiveTinted, 0.12f, 0.15f);
    sliver.SetPivot(0.9f, 0.5f);
    SetEmissionBox(sliver, 0, 0, 0, 0, true);
    sliver.SetDirectionAngle(straightDownMin, straightDownMax);
    sliver.SetSpeed(0.6f * speedMin, 0.6f * speedMax);
    SetScreenSpin(sliver, -pi / 2, -pi / 2, 0, 0);
    sliver.SetSize(0.4f, 0.5f);
    sliver.SetColors(0xffd6feff, 0xffefffd6);
    AddKeys(sliver, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.7f}, {0.4f, 0.7f}, {1, 0}});

    ParticleShader0& splash = splashShader;
    StartPictureShader(splash, "lava", additiveTinted, 0.16f, 0.18f);
    SetEmissionBox(splash, 0, 0, 0, 0, true);
    splash.SetDirectionAngle(pi / 2, pi / 2);
    splash.SetSpeed(60, 120);
    // Pulls the upward splash back down. At 120 a second it turns after 0.1 s, 6 pixels up, well
    // within its life of at least 0.16 s.
    splash.SetAcceleration(0, 0, 1200, 1200);
    SetScreenSpin(splash, 0, twoPi, 0, 0);
    splash.SetSize(0.22f, 0.3f);
    splash.SetColors(tearColourA, tearColourB);
    AddKeys(splash, &ParticleShader0::AddAlphaKey, {{0, 0.6f}, {0.5f, 0.6f}, {1, 0}});
    AddKeys(splash, &ParticleShader0::AddSizeKey, {{0, 0.3f}, {1, 1}});

    emitter.Reset();
    emitter.SetShader(0, &tearShader);
    emitter.SetShader(1, &sliverShader);
    emitter.SetShader(2, &splashShader);
    state = stateDry;
    timer = 0;
    if (IsFlagSet(u"WillowVinesRemoved")) {
        state = stateFalling;
        StartTears();
        // The vines were gone before entry, so the tears are already in full fall. When they go
        // during play, Update starts the tears without this run.
        emitter.Advance(preRun);
    }
}

// Clears first, so a second start does not double the rate.
void WillowTears::StartTears()
{
    emitter.ClearSources();
    AddEmissionSource(emitter, 0, 36, 44, 0, 0.1f);
}

void WillowTears::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateDry && IsFlagSet(u"WillowVinesRemoved")) {
        StartTears();
        timer = 0;
        state = stateFalling;
    }
    emitter.Update(seconds);
}

// The place is copied, so the pointer is needed only during the call and must not be null. A shard
// already acquired stays stopped and nothing below is built; one already revealed appears at full
// fade without fading in.
void SoulShard::Setup(const Vector3* where, float scale, const WideString& reveal, const WideString& acquire)
{
    position = *where;
    revealEvent = reveal;
    acquireEvent = acquire;
    fade = 0;
    masterAlpha = 1;
    Stop();
    if (IsFlagSet(acquireEvent))
        return;
    timer = 0;
    totalTime = 0;
    state = stateHidden;
    if (IsFlagSet(revealEvent)) {
        state = stateShown;
        fade = 1;
    }

    shard.ResetDefaults();
    SetWholeImageOrHide(shard, "nav.soulshard");
    shard.SetAnchor(0.5f, 0.5f);
    shard.SetScale(scale, scale);
    shard.SetPositionV3(&position);
    // Reads the frame size of the shard's image and the position, so both must be set before this.
    SetUpShaders(scale);

    smoke.Reset();
    smoke.SetShader(0, &smokeShader);
    AddEmissionSource(smoke, 0, 22, 26);
    // Run ahead even while hidden. Update keeps both emitters going at alpha 0, so the smoke and
    // sparks are in mid-flight when the shard fades in.
    smoke.Advance(2);
    sparks.Reset();
    sparks.SetShader(0, &glowShader);
    sparks.SetShader(1, &streakShader);
    AddEmissionSource(sparks, 0, 50, 50);
    AddEmissionSource(sparks, 1, 10, 12);
    sparks.Advance(2);
}

void SoulShard::SetUpShaders(float scale)
{
    const float w = static_cast<float>(shard.image.frameWidth) * scale;
    const float h = static_cast<float>(shard.image.frameHeight) * scale;
    const float x = position.x;
    const float y = position.y;

    ParticleShader0& s = smokeShader;
    StartCentredShader(s, "cloud6", tintedBlend, 3.5f, 4);
    s.SetRectangle(0.6f * w, 0.6f * h, true);
    // As with the ring, the corner is given: 0.3 of the size back from the shard centres a box 0.6
    // of the size.
    s.SetCenter(x - 0.3f * w, y - 0.3f * h, 0);
    const Vector2 depth{-10, 10};
    s.SetDepthRange(&depth);
    s.SetDirectionAngle(0, twoPi);
    s.SetSpeed(10, 20);
    SetScreenSpin(s, 0, twoPi, -0.628319f, 0.628319f);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.3f}, {1, 0}});
    AddColourKeys(s, {{0, 0xff000000}, {0.15f, 0xff000000}, {0.3f, 0xff1c1042}, {0.6f, 0xff1c1042}, {0.8f, 0xffff9f70},
                      {1, 0xffff9f70}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 1.3f * scale}, {1, 1.9f * scale}});

    ParticleShader0& glow = glowShader;
    StartShardSparks(glow, "rocketsmoke1", position, 1.4f * h);
    glow.SetAttractor(80 * scale, 100 * scale, x, y, position.z);
    SetScreenSpin(glow, 0, twoPi, -0.628319f, 0.628319f);
    glow.SetColors(0xffff8441, 0xffa488ff);
    AddKeys(glow, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.2f}, {0.5f, 0.2f}, {1, 0}});
    AddKeys(glow, &ParticleShader0::AddSizeKey, {{0, 2 * scale}, {1, scale}});

    ParticleShader0& streak = streakShader;
    StartShardSparks(streak, "hint_slash", position, 1.6f * h);
    streak.SetDirectionFromPoint(x, y, position.z, true);
    streak.SetSpeed(40, 80);
    streak.SetAlignToMotion(true);
    streak.SetSize(2.5f * scale, 3 * scale);
    streak.SetColors(0xffff8441, 0xffa488ff);
    AddKeys(streak, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.3f}, {0.5f, 0.3f}, {1, 0}});
}

void SoulShard::Update(float seconds)
{
    if (!IsActive())
        return;
    totalTime += seconds;
    timer += seconds;
    if (state == stateHidden && timer > 0 && IsFlagSet(revealEvent)) {
        timer = 0;
        state = stateShown;
    }
    if (state == stateShown && timer > 0)
        fade = std::clamp(fade + seconds / fadeTime, 0.0f, 1.0f);
    if (state == stateFading && timer > 0) {
        // Starts from whatever fade was reached: a shard taken at 0.4 is gone after 0.4 of
        // fadeTime.
        fade -= seconds / fadeTime;
        if (fade <= 0) {
            fade = 0;
            Stop();
        }
    }
    // Checked after the fade step, so fading begins in the next frame. A shard acquired while
    // still hidden also passes through here and stops in that frame, its fade being 0.
    if (state != stateFading && IsActive() && IsFlagSet(acquireEvent)) {
        state = stateFading;
        timer = 0;
    }
    const float alpha = fade * masterAlpha;
    smoke.SetGroupAlpha(0, alpha);
    smoke.Update(seconds);
    sparks.SetGroupAlpha(0, alpha);
    sparks.SetGroupAlpha(1, alpha);
    sparks.Update(seconds);

    shard.SetBlend(0, alphaBlend);
    shard.SetBlend(1, additiveBlend);
    shard.SetAlpha(0, alpha * 0.5f);
    shard.SetAlpha(1, 0.7f + 0.3f * std::cos(0.66f * pi * totalTime));
    // Bobs up to 16 pixels times the scale either way about every 6 s, two glow pulses to one bob.
    shard.SetPosition(position.x, position.y + 16 * shard.scaleX * std::sin(0.33f * pi * totalTime), position.z);
    shard.Commit();
}

void SoulShard::Render()
{
    if (!IsActive())
        return;
    smoke.Render();
    if (shard.IsVisible())
        shard.Render();
    sparks.Render();
}

// Builds both smokes but starts neither; the flags are first read in Update, which stateFirstFrame
// marks.
void ForgeSmoke::Setup()
{
    for (ParticleShader0* s : {&chimneyShader, &divertedShader}) {
        s->ClearCurves();
        SetShaderImage(*s, "forgesmoke");
        s->SetBlend(0, alphaBlend);
        s->SetBlend(1, tintedBlend);
        s->SetColors(0xff000000, 0xff000000);
        AddKeys(*s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.7f, 0.7f}, {1, 0}});
    }
    ParticleShader0& chimney = chimneyShader;
    chimney.SetLife(3.5f, 5.5f);
    SetEmissionBox(chimney, 815, 315, 40, 70, true);
    // Almost level to the left: of the speed of 120 about 118 goes left and 21 up. The negative
    // vertical acceleration then bends the plume upwards.
    chimney.SetDirectionAngle(DegToRad(170), DegToRad(170));
    chimney.SetSpeed(120, 120);
    chimney.SetAcceleration(-8, 16, -100, -50);
    chimney.SetDragX(0, 1);
    chimney.SetDragY(30, 1.8f);
    SetScreenSpin(chimney, DegToRad(15), DegToRad(40), DegToRad(4), DegToRad(7));
    AddKeys(chimney, &ParticleShader0::AddGlowKey, {{0, 0}, {0.5f, 0}, {1, 1}});
    AddKeys(chimney, &ParticleShader0::AddSizeKey, {{0, 1.2f}, {1, 2.5f}});

    ParticleShader0& diverted = divertedShader;
    diverted.SetLife(2.5f, 3.5f);
    SetEmissionBox(diverted, 964, 54, 8, 8, true);
    diverted.SetDirectionAngle(pi / 2, pi / 2);
    // A negative speed along the upward direction lets the smoke sink a little or hang before its
    // acceleration lifts it.
    diverted.SetSpeed(-10, 0);
    diverted.SetAcceleration(20, 30, -40, -20);
    diverted.SetDragY(10, 1.8f);
    SetScreenSpin(diverted, -0.942478f, 0.942478f, DegToRad(-5), DegToRad(5));
    AddKeys(diverted, &ParticleShader0::AddGlowKey, {{0, 1}, {1, 0}});
    AddKeys(diverted, &ParticleShader0::AddSizeKey, {{0, 0.2f}, {1, 1.5f}});

    emitter.Reset();
    emitter.SetShader(0, &chimneyShader);
    emitter.SetShader(1, &divertedShader);
    state = stateFirstFrame;
    timer = 0;
}

// Replaces the source, so only one of the two places gives off new smoke at a time.
void ForgeSmoke::Emit(std::int32_t group, std::int32_t nextState)
{
    emitter.ClearSources();
    if (group == 0)
        AddEmissionSource(emitter, 0, 20, 25, 0, 1);
    else
        AddEmissionSource(emitter, 1, 8, 12, 0, 1);
    timer = 0;
    state = nextState;
}

void ForgeSmoke::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    const bool diverted = IsFlagSet(u"ForgeSmokeDiverted");
    const bool solved = IsFlagSet(u"BlacksmithPuzzleSolved");
    // On the first frame a diverted smoke wins over a solved puzzle, and the 4 s run ahead makes
    // the smoke look long established. Later changes start without it. From stateNoSmoke the way
    // leads through the chimney: if both flags are set by then, the chimney gets one frame and the
    // diversion follows in the next.
    if (state == stateFirstFrame) {
        if (diverted)
            Emit(1, stateDiverted);
        else if (solved)
            Emit(0, stateChimney);
        else
            state = stateNoSmoke;
        timer = 0;
        emitter.Advance(4);
    } else if (state == stateNoSmoke && solved) {
        Emit(0, stateChimney);
    } else if (state == stateChimney && diverted) {
        Emit(1, stateDiverted);
    }
    emitter.Update(seconds);
}

void HoneyDrip::Setup()
{
    for (ParticleShader0* s : {&oozeShader, &dropShader}) {
        s->ClearCurves();
        SetShaderImage(*s, "nav.honey");
        s->SetBlend(0, alphaBlend);
    }
    ParticleShader0& ooze = oozeShader;
    ooze.SetLife(12, 12);
    SetEmissionBox(ooze, 276, 470, 1, 1, true);
    ooze.SetDirectionAngle(DegToRad(-41), DegToRad(-41));
    // In its 12 s the ooze travels 67.75 pixels, about 51 right and 44 down, from (276, 470) to
    // near (327, 514), where the drops are born. Speed, life, angle and both boxes belong
    // together.
    ooze.SetSpeed(5.645833f, 5.645833f);
    ooze.SetSize(0.5f, 1);
    AddKeys(ooze, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.9f, 1}, {1, 0}});

    ParticleShader0& drop = dropShader;
    drop.SetLife(0.5f, 1.2f);
    SetEmissionBox(drop, 326, 517, 1, 1, true);
    drop.SetDirectionAngle(-pi / 2, -pi / 2);
    drop.SetSpeed(0, 0);
    // Drops start at rest and fall by acceleration alone: 50 pixels in 0.5 s at 400, up to 432 in
    // 1.2 s at 600.
    drop.SetAcceleration(0, 0, 400, 600);
    AddKeys(drop, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.7f, 1}, {1, 0}});
    AddKeys(drop, &ParticleShader0::AddSizeKey, {{0, 1.2f}, {1, 0.8f}});

    emitter.Reset();
    emitter.SetShader(0, &oozeShader);
    emitter.SetShader(1, &dropShader);
    AddEmissionSource(emitter, 0, 2, 3);
    AddEmissionSource(emitter, 1, 0.5f, 2, 0, 0.7f);
    groupAlpha = 0;
    emitter.SetGroupAlpha(0, 0);
    emitter.SetGroupAlpha(1, 0);
    // One whole ooze life, so the strand already reaches its end when it is first shown. Both
    // groups stay at alpha 0 until the flag is seen, while Update keeps them moving.
    emitter.Advance(12);
    state = stateHidden;
    timer = 0;
}

void HoneyDrip::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateHidden && IsFlagSet(u"RunnyHoney")) {
        groupAlpha = 1;
        emitter.SetGroupAlpha(0, groupAlpha);
        timer = 0;
        state = stateShown;
    }
    if (state == stateShown) {
        groupAlpha = std::clamp(groupAlpha + seconds / 0.3f, 0.0f, 1.0f);
        emitter.SetGroupAlpha(0, groupAlpha);
        emitter.SetGroupAlpha(1, groupAlpha);
    }
    emitter.Update(seconds);
}
