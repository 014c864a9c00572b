/*
 * Plays two small stories driven by story flags: an animal that appears, eats and runs off along a
 * path, and a fountain whose figures rise and are then restored. Setup puts each into its waiting
 * state, and Update polls the flags, advances a timer that restarts at each change of state, and
 * poses the sprites from it. Flags are also written back as the scenes play, so a later Setup
 * skips what has already happened. Setup must come before Update, and the fountain's layers must
 * outlive their use of its sprites and emitters.
 */
#include "Game/setpieces/foxfountain.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/screensway.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Shakes and zooms the picture: amplitude a pixels, zoom k, at t seconds.
void Tremor(float a, float k, float t)
{
    // The two offsets run at different rates so that the picture does not swing along one line.
    // The zoom terms lie between 0 and 2k, so they never turn negative.
    ScreenTremor(a * std::sin(27 * pi * t), a * std::cos(33 * pi * t), k * (1 - std::cos(20 * pi * t)),
                 k * (1 - std::cos(23 * pi * t)));
}

} // namespace

void Fox::Setup()
{
    Stop();
    // Leaves the fox stopped once the meat is gone, so Update and Render do nothing.
    if (IsFlagSet(u"MysteryMeatEaten"))
        return;
    // Each point's speed belongs to the stretch that leads to it, so the first one's 0 is never
    // used.
    path = {{651, 492, 1, 0}, {770, 492, 1, 400}, {1100, 500, 1, 600}, {1400, 460, 1, 900}};
    runUntilLastSegment = 0;
    // Adds the time of all stretches but the last: 119 / 400 + 330.1 / 600, about 0.85 s. RunFrame
    // spreads its frames over it.
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
        runUntilLastSegment +=
            std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y) / path[i].speed;
    sprite.ResetDefaults();
    ITexture* strip = FindTexture("nav.foxanim");
    SetGridImage(sprite, strip, 256, 256, 11, 4, 3);
    sprite.SetVisible(strip != nullptr);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetAlpha(0, 0);
    timer = 0;
    runClock = 0;
    state = stateArmed;
    x = path.front().x;
    y = path.front().y;
    scale = path.front().scale;
}

void Fox::Update(float seconds)
{
    if (!IsActive())
        return;
    if (state == stateArmed) {
        if (!IsFlagSet(u"MysteryMeatDropped"))
            return;
        state = stateEating;
        // A negative timer is the wait before the fox shows; the eating branch starts once it
        // passes zero.
        timer = -appearDelay;
    }
    if (state >= stateRunning)
        runClock += seconds;
    timer += seconds;
    if (state == stateEating && timer > 0) {
        sprite.SetAlpha(0, timer > fadeInTime ? 1 : timer / fadeInTime);
        // A long frame may jump past the meal: leaving it eats the meat all the same.
        const bool leaving = timer > eatingTime;
        if (leaving) {
            state = stateRunning;
            timer = 0;
            runClock = 0;
        }
        if (leaving || timer > eatenAt)
            SetFlagOnce(u"MysteryMeatEaten");
    } else if (state == stateRunning && timer > 0) {
        Run();
    }
    sprite.SetPosition(x, y, 0);
    sprite.SetScale(scale, scale);
    sprite.SetFrame(RunFrame());
    sprite.Commit();
}

void Fox::Run()
{
    // Walks the whole path from its start each time, so the place depends on the total time and
    // not on frame lengths. At 0.5 s the first stretch has used 0.30 s, the other 0.20 s is 0.37
    // of the second, and x is about 891.
    float remaining = timer;
    float elapsed = 0;
    float angle = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const FoxWaypoint& from = path[i - 1];
        const FoxWaypoint& to = path[i];
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float segmentTime = std::hypot(dx, dy) / to.speed;
        const float fraction = segmentTime < remaining ? 1 : remaining / segmentTime;
        angle = Atan2Safe(dx, -dy);
        x = from.x + fraction * dx;
        y = from.y + fraction * dy;
        scale = from.scale + fraction * (to.scale - from.scale);
        remaining -= segmentTime;
        elapsed += segmentTime;
        if (fraction < 1)
            break;
    }
    sprite.SetRotation(angle);
    // The stretch under way counts in full, so elapsed stays above the timer until the entire
    // path, about 1.18 s, is done.
    if (elapsed <= timer)
        Stop();
}

std::int32_t Fox::RunFrame() const
{
    if (state != stateRunning)
        return 0;
    // The last stretch has a frame of its own. Returning here also keeps a zero duration out of
    // the division below.
    if (runClock >= runUntilLastSegment)
        return 9;
    // Frames 1 to 8 play once over the earlier stretches: halfway, 9 x 0.5 gives 4, so frame 5. In
    // the last ninth n reaches 9, which is turned back to 1.
    const auto n = 1 + static_cast<std::int32_t>(9 * runClock / runUntilLastSegment);
    return n > 8 ? 1 : n;
}

void Fox::Render()
{
    if (IsActive() && state != stateArmed && sprite.IsVisible())
        sprite.Render();
}

void Fountain::Setup(LayerManager* layers)
{
    Stop();
    const struct {
        Sprite& sprite;
        const char* image;
        float x, y, alpha, depth;
    } parts[] = {{demon, "nav.demon", 166, 38, 1, 3},
                 {angel, "nav.angel", 109, 10, 0, 4},
                 {fairies, "nav.fairies", 0, 0, 1, 6},
                 {well, "nav.well", 19, 540, 1, 8},
                 {glow, "nav.blur", 0, 0, 0, 14}};
    for (const auto& part : parts) {
        part.sprite.ResetDefaults();
        SetWholeImageOrHide(part.sprite, part.image);
        // The fairies' place depends on the state, so Update and Rise set it.
        if (&part.sprite != &fairies)
            part.sprite.SetPosition(part.x, part.y, 0);
        part.sprite.SetAlpha(0, part.alpha);
        part.sprite.SetDepth(part.depth);
        layers->Add(&part.sprite);
    }
    glow.SetBlend(0, additiveBlend);
    glow.SetBlend(1, additiveBlend);
    // Stretches the glow to 1280 by 768: a frame 256 wide gets 5. A width or height of 0 counts as
    // 1, which avoids a division by zero.
    glow.SetScale(1280 / std::max(1.0f, static_cast<float>(glow.image.frameWidth)),
                  768 / std::max(1.0f, static_cast<float>(glow.image.frameHeight)));

    SetUpShaders();
    smoke.Reset();
    smoke.SetShader(0, &smokeShader);
    smoke.SetShader(1, &moteShader);
    smoke.SetDepth(6);
    layers->Add(&smoke);
    curse.Reset();
    // The curse and the smoke's second group share this shader, so a change to it reaches both.
    curse.SetShader(0, &moteShader);
    curse.SetDepth(4);
    layers->Add(&curse);
    if (!IsFlagSet(u"FountainAngelRestored")) {
        AddEmissionSource(curse, 0, 8, 10);
        // Runs the motes 3 s ahead so that they already hang there when the scene opens.
        curse.Advance(3);
    }
    light.Reset();
    light.SetShader(0, &rayShader);
    light.SetShader(1, &angelGlowShader);
    light.SetDepth(15);
    layers->Add(&light);
    // The fairies' resting place once raised; Rise works towards it from below.
    x = 124;
    y = 260;
    timer = 0;
    state = stateWaiting;
}

void Fountain::SetUpShaders()
{
    ParticleShader0& s = smokeShader;
    s.ClearCurves();
    SetShaderImage(s, "cloud6");
    SetEmissionBox(s, 145, 620, 260, 32, true);
    s.SetLife(1.2f, 2);
    // Equal bounds send all the smoke straight up.
    s.SetDirectionAngle(pi / 2, pi / 2);
    s.SetSpeed(50, 80);
    s.SetDrag(0, 0.5f);
    SetScreenSpin(s, 0, twoPi, pi / 10, pi / 5);
    s.SetSize(0.3f, 0.5f);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.5f}, {0.6f, 0.5f}, {1, 0}});
    AddColourKeys(s, {{0, 0xFF09030A}, {0.3f, 0xFF09030A}, {0.7f, 0xFF201532}, {1, 0xFF201532}});

    ParticleShader0& mote = moteShader;
    StartShaderAfresh(mote, additiveTinted, 3, 3.5f);
    ImageInfo splatter;
    splatter.Set(FindTexture("splatter"), 0, 0, 256, 256, 8, 4, 2);
    mote.SetImageInfo(&splatter);
    SetEmissionBox(mote, 230, 100, 85, 285, true);
    mote.SetSpeed(0, 0);
    mote.SetDrag(0, 0.5f);
    SetScreenSpin(mote, 0, twoPi, -pi / 20, pi / 20);
    mote.SetSize(0.8f, 1.2f);
    mote.SetColors(0xFF592E60, 0xFF40406E);
    mote.SetPhase(0, 1);
    AddKeys(mote, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.12f}, {0.6f, 0.12f}, {1, 0}});
    AddKeys(mote, &ParticleShader0::AddSizeKey, {{0, 0.7f}, {1, 1.2f}});

    ParticleShader0& ray = rayShader;
    StartPictureShader(ray, "lightray", additiveTinted, 2, 2);
    SetEmissionBox(ray, 249, 244, 32, 32, true);
    ray.SetSpeed(0, 0);
    SetScreenSpin(ray, 0, twoPi, 0, 0);
    ray.SetPivot(0, 0.5f);
    ray.SetColors(0xFFFFEAAD, 0xFFFFC689);
    AddKeys(ray, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.4f}, {0.6f, 0.4f}, {1, 0}});
    AddKeys(ray, &ParticleShader0::AddSizeKey, {{0, 2}, {0.4f, 6}, {1, 7}});

    ParticleShader0& angelGlow = angelGlowShader;
    StartCentredShader(angelGlow, "nav.angelblur", additiveBlend, 1, 1);
    SetEmissionBox(angelGlow, 270, 214, 1, 1, true);
    angelGlow.SetDirectionAngle(0, twoPi);
    angelGlow.SetSpeed(60, 60);
    angelGlow.SetDrag(0, 0.8f);
    AddKeys(angelGlow, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.3f}, {1, 0}});
    AddKeys(angelGlow, &ParticleShader0::AddSizeKey, {{0, 1.5f}, {0.2f, 3}, {1, 5}});
}

void Fountain::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // These checks run in order within one call, so with all the flags saved the state goes from
    // waiting through raised to restored in a single update, without animation or sound.
    if (state == stateWaiting && IsFlagSet(u"FountainPuzzleSolved")) {
        state = IsFlagSet(u"FountainFairiesRaised") ? stateRaised : stateRising;
        timer = 0;
        if (state == stateRising)
            PlaySfx("sfx.statuesrise", 0);
    }
    if (state == stateRising)
        Rise();
    if (state == stateRaised && IsFlagSet(u"FairyWandsRestored")) {
        state = IsFlagSet(u"FountainAngelRestored") ? stateRestored : stateRestoring;
        timer = 0;
        if (state == stateRestoring)
            PlaySfx("sfx.demonpurged", 0);
    }
    if (state == stateRestoring)
        Restore();
    // Set here as well as in Restore because a fountain restored earlier skips that animation, and
    // Setup left the angel hidden and the demon shown.
    if (state == stateRestored) {
        SetFlagOnce(u"FountainAngelCurse");
        angel.SetAlpha(0, 1);
        demon.SetAlpha(0, 0);
    }
    smoke.Update(seconds);
    curse.Update(seconds);
    light.Update(seconds);
    demon.Commit();
    angel.Commit();
    if (state == stateWaiting)
        fairies.SetPosition(x, 610, 0);
    else if (state >= stateRaised)
        fairies.SetPosition(x, y, 0);
    fairies.Commit();
    well.Commit();
    glow.Commit();
}

void Fountain::Rise()
{
    if (smoke.CountSources(0) == 0)
        AddEmissionSource(smoke, 0, 30, 40, 0, 0.06f);
    // The smoke keeps its strength for 3 s and fades over the next 2; at 4 s it is at half.
    smoke.SetGroupAlpha(0, 1 - std::clamp((timer - 3) / 2, 0.0f, 1.0f));
    const float p = std::min(timer / riseTime, 1.0f);
    // Fast at first and slow at the end: at half the time q is 0.25 and the fairies are 87.5
    // pixels below their place. The tremor dies down with it.
    const float q = (1 - p) * (1 - p);
    fairies.SetPosition(x, y + 350 * q, 0);
    Tremor(q, 0.002f * q, timer);
    if (timer >= riseTime) {
        timer = 0;
        state = stateRaised;
        smoke.RemoveSources(0);
        // Written at the end, so a Setup during the rise leads to the whole rise being played
        // again.
        SetFlagOnce(u"FountainFairiesRaised");
    }
}

void Fountain::Restore()
{
    // The empty group marks the first call, so the sources are added once and not on each frame.
    if (light.CountSources(0) == 0) {
        AddEmissionSource(light, 0, 20, 24, 0, 0.06f);
        AddEmissionSource(light, 1, 9, 12, 0, 0.06f);
    }
    curse.ClearSources();
    const float p = std::min(timer / restoreTime, 1.0f);
    glow.SetAlpha(0, std::sin(pi * p));
    glow.SetAlpha(1, 1);
    // The demon fades evenly and the angel comes in late: halfway they stand at 0.5 and 0.25,
    // under the glow at its brightest.
    angel.SetAlpha(0, p * p);
    demon.SetAlpha(0, 1 - p);
    light.SetGroupAlpha(0, 1 - p * p);
    light.SetGroupAlpha(1, 1 - p * p);
    // The shaking is zero at both ends and reaches 2 pixels in the middle, where wave is 2. The
    // zoom is strongest at the start and dies away.
    const float wave = 1 - std::cos(twoPi * p);
    Tremor(wave * wave / 2, 0.008f * (1 - p) * (1 - p), timer);
    // The flag is tied to 2 s and not to the end of the animation; a Setup after that goes
    // straight to the restored state.
    if (timer >= 2)
        SetFlagOnce(u"FountainAngelRestored");
    if (timer >= restoreTime) {
        timer = 0;
        // Update tests for this state right after the call, so the final alphas are set in the
        // same frame.
        state = stateRestored;
        light.ClearSources();
    }
}
