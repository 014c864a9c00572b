// The spider battle's frame: its states, the spider's reactions, the spiderlings, the
// sword and its strokes, the view's zoom and shake, and its drawing.
#include "Engine/Win32/gameprocess.h"
#include "Game/battles/battlevoice.h"
#include "Game/battles/spiderbattle.h"
#include "Game/core/ambientsound.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/director/puzzleinfostep.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/screensway.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>

namespace {

// Screen y grows downwards, so the descent holds the spider at offset -320 and brings it to 0 as
// it lands.
constexpr float fallHeight = 320;
constexpr float jumpHeight = 180;

// Translation by minus half the screen, the world transform of plain screen drawing.
Matrix4 ScreenSpace()
{
    // Moves the origin from the screen's corner to its centre: on a 1280 by 720 screen the point
    // (640, 360) becomes (0, 0).
    Matrix4 m;
    m.m41 = -ScreenWidthF() / 2;
    m.m42 = -ScreenHeightF() / 2;
    return m;
}

} // namespace

// Advances one frame. The order matters: StepState comes first, so that StepReaction sees a round
// in the frame it begins and StepSpiderlings gets the new viewZoom for its speed. StepStroke may
// then override the steadiness set by either step, and StepView comes last because it needs the
// final focus, zoom, steadiness and calm.
void SpiderBattle::Update(float seconds)
{
    Action_InScene::Update(seconds);
    if (!IsActive())
        return;
    // The fight runs on the time returned here, not on the raw frame time that the base class
    // gets. The comparison relies on the numeric order of the State values.
    const float dt = StepPuzzleInfo(*this, info, state >= stateStrike, u"Puzzle_ThroneSpider", seconds);

    clock += dt;
    timer += dt;
    reactionTimer += dt;
    StepState(dt);
    StepReaction();
    spider.Update(dt);
    headHighlight.Update(dt);
    ropeEmitter.Update(dt);
    effectEmitter.Update(dt);
    const float calm = StepSpiderlings(dt);
    strokeTimer += dt;
    StepStroke();
    zoomSprite.SetScale(1, 1);
    zoomSprite.Commit();
    shadowSprite.SetScale(11, 33);
    shadowSprite.Commit();
    StepSword(dt);
    for (std::int32_t i = 0; i < ropes.count; ++i)
        ropes[i].image.Commit();
    StepView(calm);
}

// Moves the fight through its states by the time spent in the current one. A state is entered by
// setting state and timer together; a negative timer is a delay, since the cases below act only
// once t is above 0. Values a case doesn't set, such as focus or zoomFactor, carry over from the
// state before.
void SpiderBattle::StepState(float seconds)
{
    const float t = timer;
    const Facing facing = GetFacing();
    switch (state) {
    case stateViewOpen:
    case stateViewClosing:
        if (t > 0) {
            const float f = std::min(t / 0.3f, 1.0f);
            viewZoom = state == stateViewOpen ? EaseOut(f) : Squared(1 - f);
            zoomFactor = 3;
            viewRoll = 0;
            focus.Set(640, 360, 0);
            zoomSprite.SetAlpha(0, state == stateViewOpen ? f * f : Squared(1 - f));
            // The room is magnified about its centre while the zoomed picture fades in over it.
            // Once that picture is opaque the magnification is dropped at once, so that the
            // picture itself is shown at its plain size.
            if (t >= 0.3f && state == stateViewOpen)
                viewZoom = 0;
            if (t >= 0.3f && state == stateViewClosing) {
                timer = 0;
                state = stateArmed;
                helpText.Stop();
            }
        }
        break;
    case stateDescent:
        StepDescent();
        break;
    case stateStrike:
        if (t > 0) {
            const float q = std::min(t / 0.35f, 1.0f);
            viewZoom = 0.2f * EaseOut(EaseInOut(q));
            zoomFactor = 3;
            viewRoll = facing.dir * DegToRad(6);
            // Facing supplies the side of the head: the point lies 244 pixels beyond the body's
            // edge in the direction dir, so focus and roll both flip when the spider turns.
            focus.Set(facing.edgeX + facing.dir * 244, facing.body.y + 142, 0);
        }
        break;
    case stateStrikeLands:
        if (t > 0) {
            // Starts from the 0.2 at which stateStrike ends, keeping its focus, roll and factor of
            // 3. At full zoom the scale is 1 + 3 * 1 = 4.
            viewZoom = 0.2f + 0.8f * EaseOut(std::min(t / 0.15f, 1.0f));
            if (t >= 0.15f) {
                // The close view is held for 1.2 s. The reaction starts after 1 s, so the spider
                // begins to rear 0.2 s before the view draws back.
                timer = -1.2f;
                state = stateAfterStrike;
                reactionState = 0;
                reactionTimer = -1;
                swordSprite.SetFrame(1);
                // With all ropes cut this was the killing strike: the spider doesn't rear, and the
                // sword is hidden.
                if (ropesCut == ropeCount) {
                    reactionState = -1;
                    swordSprite.SetAlpha(0, 0);
                }
            }
        }
        break;
    case stateAfterStrike:
        StepAfterStrike();
        break;
    case stateRound:
        StepTaunts(seconds);
        break;
    case stateSlash:
        if (t > 0) {
            viewZoom = EaseOut(std::min(t / 0.2f, 1.0f));
            // The cut lands 0.3 s into the zoom. The burst starts then and the spiderling vanishes
            // 0.1 s later, behind it. The shake starts at its fullest and is gone after 0.5 s,
            // just as the state ends at 0.8 s.
            const float d = t - 0.3f;
            SpiderBattleItemA& group = groups[slashedGroup];
            if (d > 0) {
                if (!group.pop.IsActive())
                    group.pop.Start(focus, 2 * group.scale, true, 0);
                if (d > 0.1f)
                    group.spiderling.Stop();
                steadiness = std::min(2 * d, 1.0f);
            }
            if (t >= 0.8f) {
                timer = 0;
                state = stateAfterSlash;
                steadiness = 1;
            }
        }
        StepTaunts(seconds);
        break;
    case stateAfterSlash:
        if (t > 0) {
            viewZoom = Squared(1 - std::min(t / 0.3f, 1.0f));
            if (t >= 0.3f) {
                timer = 0;
                state = stateRound;
            }
        }
        StepTaunts(seconds);
        break;
    case stateRopeCut:
        if (t > 0) {
            viewZoom = EaseOut(std::min(t / 0.15f, 1.0f));
            const float d = t - 0.6f;
            if (d > 0) {
                const float fade = 1 - std::min(d / 0.2f, 1.0f);
                // ropesCut already includes this rope, hence the index less one. Image and
                // sparkles fade together from 0.6 to 0.8 s; the view then stays close until 1.2 s.
                ropes[ropesCut - 1].image.SetAlpha(0, fade);
                ropeEmitter.SetGroupAlpha(ropesCut - 1, fade);
            }
            if (t >= 1.2f) {
                timer = 0;
                state = stateAfterCut;
                swordSprite.SetFrame(0);
            }
        }
        break;
    case stateAfterCut:
        if (t > 0) {
            headHighlight.FadeOut();
            viewZoom = Squared(1 - std::min(t / 0.3f, 1.0f));
            if (t >= 0.3f) {
                timer = 0;
                state = stateRound;
                // Rounds grow with progress: 4 spiderlings after the first cut, 7 after the
                // fourth, which must stay within the 10 groups.
                LaunchSpiderlings(ropesCut + 3, 0);
            }
        }
        break;
    case stateLeap:
        if (t > 0) {
            for (std::int32_t i = 0; i < groups.count; ++i) {
                SpiderAttack& attack = groups[i].attack;
                if (!attack.IsActive())
                    continue;
                // The leaping sprite lives in the space of the attack's own camera, so its
                // position goes through that camera to become the screen point focus needs.
                // Without an active attack the last focus stays.
                Vector3 seen;
                attack.leapSprite.GetPosition(&seen);
                attack.camera.view.InverseTransformPoint(seen);
                attack.camera.ProjectToScreen(seen);
                focus.Set(seen.x, seen.y, 0);
                break;
            }
            viewZoom = EaseOut(std::min(t / 0.2f, 1.0f));
            zoomFactor = 1;
            // Runs from -1 at the left edge to 1 at the right, so the view tilts towards opposite
            // sides for leaps seen left and right of the centre.
            const float u = (focus.x - ScreenWidthF() / 2) / (ScreenWidthF() / 2);
            viewRoll = DegToRad(-6) * EaseOut(u);
            if (t > 0.75f) {
                timer = 0;
                state = stateAfterLeap;
            }
        }
        break;
    case stateAfterLeap:
        if (t > 0) {
            viewZoom = Squared(1 - std::min(t / 0.3f, 1.0f));
            // The view is back after 0.3 s, but the round waits until the attack has ended,
            // however long that takes.
            if (!AttackRunning()) {
                timer = 0;
                state = stateRound;
            }
        }
        break;
    case stateWon:
        // The fight closes only when the last effect particles have died, so they aren't cut off.
        if (t > 0 && effectEmitter.GetParticleCount() == 0)
            Stop();
        break;
    default:
        break;
    }
}

// The shadow sweeps over the room, the view shakes, and the spider falls from above.
void SpiderBattle::StepDescent()
{
    const float t = timer;
    if (t <= 0)
        return;
    // Not capped at 1: the shadow passes the end of its path at 1.8 s and keeps moving at the same
    // speed while it fades from 2.6 to 3.4 s. The path is in the image's own pixels, hence the
    // factors scaleX and scaleY.
    const float p = t / 1.8f;
    const auto w = static_cast<float>(shadowSprite.image.frameWidth);
    const auto h = static_cast<float>(shadowSprite.image.frameHeight);
    shadowSprite.SetPosition((85 + 130 * p - w / 2) * shadowSprite.scaleX,
                             (33 + 188 * p - h / 2) * shadowSprite.scaleY, 0);
    const float gone = Clamped01((t - 2.6f) / 0.8f);
    shadowSprite.SetAlpha(0, t > 2.6f ? 0.8f * (1 - gone * gone) : 0.8f * std::min(t / 0.1f, 1.0f));
    zoomSprite.SetAlpha(0, 1 - Clamped01(2 * (t - 3.3f)));

    // From 3.3 to 4.1 s viewZoom falls from 1 to 0.4, so with the factor of 4 the scale goes from
    // 5 to 2.6. It holds there until 4.3 s, where the later step takes over from the same 0.4 and
    // brings it to 0 at 6.3 s.
    const float k2 = std::min(std::max(t - 3.3f, 0.0f) / 0.8f, 1.0f);
    viewZoom = 0.4f + 0.6f * Squared(1 - k2);
    zoomFactor = 4;
    focus.Set(500, 430, 0);
    steadiness = 0.65f;
    // The fall takes from 3.3 to 3.8 s and speeds up: halfway through, m * m is 0.25 and the
    // spider is still 240 pixels up. The zoomed picture fades over the same half second and
    // uncovers it.
    const float m = Clamped01(2 * (t - 3.3f));
    spider.offset.Set(0, -fallHeight * (1 - m * m), 0);
    if (t > 3.8f) {
        const float n = std::min((t - 3.8f) / 2, 1.0f);
        steadiness = n;
        // Ten swings in 2 s, dying away. StepView multiplies the roll by viewZoom squared, so at a
        // zoom of 0.4 the 16 degrees amount to about 2.6.
        viewRoll = DegToRad(16) * Squared(1 - n) * std::sin(20 * pi * n);
        // The empty emitter is the sign that the landing hasn't been played yet; the particles
        // Impact adds keep the next frames from repeating it.
        if (effectEmitter.GetParticleCount() == 0)
            Impact();
    }
    if (t > 4.3f)
        viewZoom = 0.4f * Squared(Squared(1 - std::min((t - 4.3f) / 2, 1.0f)));
    if (t > 6.3f) {
        state = stateStrike;
        timer = 0;
        EnterBattleSound(2);
    }
}

void SpiderBattle::StepAfterStrike()
{
    const float t = timer;
    if (t <= 0)
        return;
    // Three ways on from here: with every rope cut the fight is won, after the first hit a round
    // of three spiderlings follows, and after later hits the next rope can be cut.
    if (ropesCut == ropeCount)
        GetGameState()->InteractionComplete(GetSceneName(), WideString(u"Battle"));
    headHighlight.FadeOut();
    viewZoom = Squared(1 - std::min(t / 0.3f, 1.0f));
    if (t < 0.3f)
        return;
    timer = 0;
    if (ropesCut == ropeCount) {
        state = stateWon;
        AmbientSound& sound = *AmbientSound::Instance();
        sound.Stop();
        if (const SceneInfo* here = GetGameState()->GetCurrentSceneInfo())
            sound.SetScene(here->ambience);
        sound.StartMusic(0);
    } else if (hits > 1) {
        state = stateRope;
        // Source and rope share an index, so the sparkles appear over the rope now due. A rope
        // without a mask gets none.
        if (ropes[ropesCut].mask) {
            const Vector2 rate{34, 34};
            const Vector2 delay{0, 0};
            ropeEmitter.AddSource(ropesCut, &rate, &delay);
        }
    } else {
        state = stateRound;
        LaunchSpiderlings(ropesCut + 3, 1.5f);
    }
}

// Called in the round and slash states, so the wait carries on through a slash. If another voice
// is speaking when the time is up, the timer stays above 0 and the taunt follows after 0.2 s of
// silence. The next comes 5 to 9 s later at the earliest.
void SpiderBattle::StepTaunts(float seconds)
{
    tauntTimer += seconds;
    if (tauntTimer > 0 && Voices::Instance()->GetSilenceTime() > 0.2f) {
        PlayVoice(u"VO_Spider_Random", false, 0);
        tauntTimer = -globalRng.RandomFloat(5, 9);
    }
}

// Runs on its own timer beside the battle states, because a reaction outlasts the state that set
// it off: it begins in stateAfterStrike and ends in a round. After the first hit the path is 0, 1,
// 2; after later ones 0, 1, 3, 4 with the jump.
void SpiderBattle::StepReaction()
{
    const float s = reactionTimer;
    switch (reactionState) {
    case 0: // rears back and rocks once
        if (s > 0) {
            const float q = std::min(s / 0.6f, 1.0f);
            // The lean goes from 0 to 1 at a third of the time, dips to about 0.89 at two thirds,
            // where the cosine is -1 and the square 1/9, and ends at 1.
            spider.lunge = 1 - std::fabs(std::cos(1.5f * pi * q)) * Squared(1 - q);
            if (s >= 0.6f) {
                reactionState = 1;
                reactionTimer = 0;
            }
        }
        break;
    case 1: // holds the lean until a round begins
        if (state == stateRound && s > 0) {
            reactionState = hits >= 2 ? 3 : 2;
            // After the first hit the spider keeps its lean for 3 s of the round; otherwise it
            // straightens at once to jump.
            reactionTimer = hits >= 2 ? 0 : -3;
        }
        break;
    case 2:
        if (s > 0) {
            spider.lunge = Squared(1 - std::min(2 * s, 1.0f));
            if (s >= 0.5f) {
                reactionState = -1;
                reactionTimer = 0;
            }
        }
        break;
    case 3:
        if (s > 0) {
            spider.lunge = Squared(1 - std::min(s / 0.2f, 1.0f));
            if (s >= 0.2f) {
                reactionState = 4;
                reactionTimer = 0;
                PlayVoice(u"VO_Spider_Jump", true, 0);
            }
        }
        break;
    case 4:
        if (s > 0)
            StepJump(s);
        break;
    default:
        break;
    }
}

// 256 pixels across along an arc in a second, turning round in the air; then the landing.
void SpiderBattle::StepJump(float s)
{
    const float a = std::min(s, 1.0f);
    // The side follows from the parity of ropesCut, so the jumps alternate and no position has to
    // be remembered. After an odd cut x runs from 0 to 256, after an even one from 256 back to 0;
    // at s = 0.5 both are at 128 and 180 pixels up.
    const bool right = ropesCut % 2 == 1;
    const float d = right ? 1.0f : -1.0f;
    spider.mirrored = right ? s < 0.75f : s > 0.75f;
    spider.offset.Set(GiantSpider::width / 2 * (a * d + (1 - d) / 2), -jumpHeight * std::sin(a * pi), 0);
    const float e = s - 1;
    if (e <= 0)
        return;
    spider.lunge = 0.15f * Squared(1 - std::min(e / 0.3f, 1.0f));
    if (effectEmitter.GetParticleCount() == 0)
        Impact();
    steadiness = std::min(e / 0.6f, 1.0f);
    if (e >= 0.6f) {
        reactionState = -1;
        reactionTimer = 0;
    }
}

void SpiderBattle::Impact()
{
    PlaySfx("nav.sfx.jumpimpact", 0);
    Vector3 body;
    spider.GetBodyPosition(&body);
    smokeShader.SetCenter(body.x + 164, body.y + 262, body.z);
    smokeShader.SetDirectionFromPoint(body.x + 244, body.y + 257, 0, true);
    // The second argument spreads the 60 particles evenly from 0 to just under 0.1 instead of
    // giving them all one value.
    for (std::int32_t k = 0; k < 60; ++k)
        effectEmitter.AddParticle(0, static_cast<float>(k) * 0.1f / 60);
}

// Counts the attacks before moving anything, since one leap freezes all the threads. Then it moves
// the spiderlings, starts at most one leap, and decides whether the round goes on. Returns the
// product of the active attacks' calm, or 1 without any.
float SpiderBattle::StepSpiderlings(float seconds)
{
    std::int32_t attacks = 0;
    for (std::int32_t i = 0; i < groups.count; ++i)
        attacks += groups[i].attack.IsActive() ? 1 : 0;
    const bool held = attacks > 0 || (owner && owner->IsBusy());
    // Close views slow the spiderlings: full speed at viewZoom 0, a quarter at 1, so few reach the
    // end of their threads during a slash.
    const float speed = held ? 0 : 0.25f + 0.75f * (1 - viewZoom);
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));

    std::int32_t running = 0;
    for (std::int32_t i = 0; i < groups.count; ++i) {
        SpiderBattleItemA& group = groups[i];
        group.spiderling.SetSpeed(speed);
        group.spiderling.Update(seconds);
        Vector3 at;
        group.spiderling.GetPosition(&at);
        const bool isRunning = group.spiderling.IsActive() && group.spiderling.IsRunning();
        running += isRunning ? 1 : 0;
        if (!isRunning) {
            group.highlight.Stop();
        } else if (state == stateRound) {
            // A square of 92 pixels a side about the body. The highlight is switched by the mouse
            // in stateRound alone; in other states a running spiderling keeps the one it had.
            if (std::fabs(at.x - x) < slashReach && std::fabs(at.y - y) < slashReach) {
                if (!group.highlight.IsActive())
                    group.highlight.Start(57.5f);
            } else {
                group.highlight.Stop();
            }
        }
        group.highlight.SetPosition(&at);
        group.highlight.Update(seconds);
        group.pop.Update(seconds);
    }

    float calm = 1;
    for (std::int32_t i = 0; i < groups.count; ++i) {
        SpiderBattleItemA& group = groups[i];
        // An active spiderling that no longer runs has reached the end of its thread. Others in
        // that condition wait for a later frame while a leap is under way, and a slash is never
        // interrupted.
        if (attacks == 0 && state != stateSlash && state != stateAfterSlash && group.spiderling.IsActive()
            && !group.spiderling.IsRunning()) {
            // Read before the spiderling is stopped, so the leap begins where it hung. Both ends
            // are turned from screen points into world points; the target is the middle of the
            // view at depth 5.
            Vector3 start;
            group.spiderling.GetPosition(&start);
            camera.UnprojectToWorld(start);
            Vector3 target{camera.viewportWidth / 2, camera.viewportHeight / 2, 5};
            camera.UnprojectToWorld(target);
            group.attack.Start(&camera, &start, &target, group.scale);
            group.spiderling.Stop();
            LaunchSpiderlings(1, 0);
            PlayVoice(u"VO_Spider_Laugh", false, 0);
            ++attacks;
        }
        group.attack.Update(seconds);
        if (group.attack.IsActive())
            calm *= group.attack.calm;
    }

    if (state == stateRound) {
        // Tested before running, which was counted before the replacement was sent. When the last
        // spiderling leaps, running is 0 yet the round must go on.
        if (attacks > 0) {
            state = stateLeap;
            timer = 0;
        } else if (running == 0) {
            timer = 0;
            state = stateStrike;
            tauntTimer = -6;
            PlayVoice(u"VO_Spider_RoundEnd", true, 0);
        }
    }
    return calm;
}

// The trail grows up from its foot in 0.08 s, then fades; it opens the next wound on a
// strike at the spider.
void SpiderBattle::StepStroke()
{
    const float d = strokeTimer;
    if (strokeState == 1 && d > 0) {
        const float f = std::min(d / 0.08f, 1.0f);
        // Shows a growing strip at the bottom of the 256-pixel image: at f = 0.25 the rows from
        // 192 on, 64 high.
        strokeSprite.SetSourceRect(0, 256 * (1 - f), 256, 256 * f);
        strokeSprite.SetAlpha(0, 1);
        strokeSprite.SetAlpha(1, 1);
        strokeSprite.SetPositionV3(&strokePosition);
        strokeSprite.SetRotationX(strokeTilt);
        strokeSprite.SetRotation(strokeAngle);
        strokeSprite.SetScale(strokeScale, strokeScale);
        if (d >= 0.08f) {
            // Keeps the time beyond 0.08 s, so the fade doesn't start late on a slow frame.
            strokeTimer -= 0.08f;
            strokeState = 2;
            // Both states count, because stateStrikeLands lasts only 0.15 s and a delayed stroke
            // can finish after it.
            if (state == stateStrikeLands || state == stateAfterStrike)
                spider.OpenWound();
        }
    } else if (strokeState == 2 && d > 0) {
        const float a = std::min(d / 0.8f, 1.0f);
        const float b = Clamped01(d / 0.4f);
        strokeSprite.SetAlpha(0, Squared(1 - a));
        strokeSprite.SetAlpha(1, Squared(1 - b));
        // Each finished stroke shakes the view at full strength, calming over the 0.8 s of the
        // fade. The second alpha is gone after half that time.
        steadiness = a;
        if (d >= 0.8f) {
            strokeState = 0;
            strokeTimer = 0;
        }
    }
    strokeSprite.Commit();
}

// The sword sways at the lower right while the fight runs and is knocked aside by a
// leaping spiderling or the spider's death.
void SpiderBattle::StepSword(float seconds)
{
    // Depends on the numeric order of the states. The sway uses clock rather than timer, which
    // restarts with each state and would make the sword jump; one circuit takes about 6.7 s.
    if (state >= stateDescent && state <= stateAfterCut) {
        const float e = 0.3f * pi * clock;
        swordSprite.SetPosition(940 + 20 * std::cos(e), 784 + 16 * std::sin(e), 0);
        swordSprite.SetRotation(DegToRad(40) + DegToRad(2) * std::sin(e));
    } else if (state >= stateLeap) {
        swordSprite.SetPosition(swordSprite.x, swordSprite.y + 16 * seconds, 0);
        swordSprite.SetRotation(std::min(swordSprite.rotation + 2.5f * pi * seconds, pi));
    }
    swordSprite.Commit();
}

// The view is scaled about focus, rolled and shaken by up to 14 pixels.
void SpiderBattle::StepView(float calm)
{
    // Squared, so a slight unsteadiness barely shows: steadiness 0.65 with calm 1 gives about
    // 0.12, a shift of at most 1.7 pixels.
    const float k = Squared(1 - steadiness * calm);
    const float zoom = zoomFactor * viewZoom;
    const float t = timer;
    // The second term keeps the focus in place: on a screen 1280 wide, with focus.x 500 and zoom
    // 1, doubling about the centre moves that point to 360, and the added 140 brings it back to
    // 500.
    const float offsetX = 14 * k * std::sin(18 * pi * t) + (ScreenWidthF() / 2 - focus.x) * zoom;
    const float offsetY = 14 * k * std::cos(23 * pi * t) + (ScreenHeightF() / 2 - focus.y) * zoom;
    const float scaleX = 1 + zoom + 0.03f * (1 + std::sin(24 * pi * t)) * k;
    const float scaleY = 1 + zoom + 0.03f * (1 + std::sin(19 * pi * t)) * k;
    // Since the roll is scaled by viewZoom squared, it vanishes with the zoom and the states
    // needn't reset it.
    ScreenSway(scaleX, scaleY, viewZoom * viewZoom * viewRoll, offsetX, offsetY);
}

void SpiderBattle::Render()
{
    Action_InScene::Render();
    if (!IsActive())
        return;
    ropeEmitter.Render();
    headHighlight.Render();
    // Drawn before the zoomed picture, so the ropes stay hidden until that picture fades during
    // the descent.
    for (std::int32_t i = 0; i < ropes.count; ++i)
        ropes[i].image.Render();

    // The zoomed room shakes less than the spider.
    ShaderManager* shader = ShaderManager::Instance();
    // Leaves out the calm of the attacks, so a leaping spiderling shakes the view but adds nothing
    // to this shake.
    const float c = Squared(1 - steadiness);
    const float t = timer;
    shader->SetTransform(0, ScreenSpace(), false);
    shader->SetScreenTransform(10 * c * std::sin(18 * pi * t), 10 * c * std::cos(23 * pi * t),
                               1 + 0.02f * c * std::sin(24 * pi * t), 1 + 0.02f * c * std::sin(19 * pi * t));
    zoomSprite.Render();
    shadowSprite.Render();
    helpText.Render();
    // Both transforms are put back before the spider is drawn, or it would take on the room's
    // shake and shift.
    shader->RestoreTransform(2);
    shader->RestoreTransform(0);

    spider.Render();
    effectEmitter.Render();
    for (std::int32_t i = 0; i < groups.count; ++i) {
        groups[i].highlight.Render();
        groups[i].spiderling.Render();
        groups[i].pop.Render();
    }
}

// Leaping spiderlings are drawn over the sword, and the puzzle info over everything else here.
void SpiderBattle::RenderOverlay()
{
    strokeSprite.Render();
    swordSprite.Render();
    for (std::int32_t i = 0; i < groups.count; ++i)
        groups[i].attack.Render();
    info.Render();
}
