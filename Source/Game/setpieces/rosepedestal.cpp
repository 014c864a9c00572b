/*
 * Runs an eye sprite in the zoom window as a small state machine driven by how many watched
 * interactions are complete. Load chooses the starting state from that count, and Update polls the
 * count again to wake the eye or finish. While idle, Update advances phaseClock and StepIdle turns
 * it into a picture number, with HoldGlance stopping that clock at the far side of a glance.
 */
#include "Game/setpieces/rosepedestal.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/completeacts.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr float eyeX = 154; // from the window's corner
constexpr float eyeY = 58;
constexpr float eyeDepth = 5;
constexpr float picturesPerSecond = 8;
constexpr float awakeningSeconds = 1.5f;
constexpr std::int32_t firstAwakeningPicture = 8;
constexpr std::int32_t awakePicture = 14;
constexpr std::int32_t openPicture = 3;

} // namespace

RosePedestal::RosePedestal() { SetTypeName(u"Action_RosePedestal"); }

// The layer was given a pointer to eyeSprite, a member destroyed before the base class part, so
// the layer is emptied while the sprite still exists.
RosePedestal::~RosePedestal() { zoomLayer.Clear(); }

void RosePedestal::Stop()
{
    Action_Zoom::Stop();
    state = stateStopped;
}

std::int32_t RosePedestal::Load(const WideString& name, UIPanel* ownerPanel)
{
    Action_Zoom::Load(name, ownerPanel);
    if (!scene)
        return 0;
    SetGridImage(eyeSprite, FindTexture("zoom.eyeanim"), 128, 128, 16, 4, 4);
    eyeSprite.SetPosition(window.x + eyeX, window.y + eyeY, 0);
    eyeSprite.SetFrame(0);
    eyeSprite.SetAlpha(0, 0);
    eyeSprite.SetDepth(eyeDepth);
    zoomLayer.Add(&eyeSprite);
    timer = 0;
    state = stateIdle;
    phaseClock = 0;
    lookPhase = phaseOpening;
    hold = 0;
    holdTaken = false;
    // Progress made before the window opened selects the state directly: with four complete the
    // eye starts awake and skips the awakening.
    const std::int32_t done = CountCompleteActs(*this, watchedInteractions);
    if (done == watchedInteractions)
        state = stateDone;
    else if (done == watchedInteractions - 1)
        state = stateAwake;
    return 0;
}

void RosePedestal::Update(float seconds)
{
    Action_Zoom::Update(seconds);
    if (!IsActive())
        return;
    const std::int32_t done = CountCompleteActs(*this, watchedInteractions);
    if (state == stateIdle && done == watchedInteractions - 1) {
        timer = 0;
        state = stateAwakening;
    } else if (state == stateAwake && done == watchedInteractions) {
        timer = 0;
        state = stateDone;
    }
    timer += seconds;
    hold -= seconds;
    // A hold freezes only phaseClock; timer runs on, so the picture number stays put until the
    // hold is used up.
    if (hold <= 0)
        phaseClock += seconds;

    // A negative phaseClock is a pause: StepIdle is not called and the last picture stays until
    // the clock rises above zero.
    if (state == stateIdle && timer > 0 && phaseClock > 0)
        StepIdle();
    if (state == stateAwakening && timer > 0) {
        // Halfway, at 0.75 s, this gives 8 + 3 = 11. The 15 reached at 1.5 s is replaced by
        // awakePicture below in the same update.
        eyeSprite.SetFrame(firstAwakeningPicture
                           + static_cast<std::int32_t>(7 * std::min(timer / awakeningSeconds, 1.0f)));
        if (timer >= awakeningSeconds) {
            state = stateAwake;
            timer = 0;
        }
    }
    if (state == stateAwake)
        eyeSprite.SetFrame(awakePicture);
    else if (state == stateDone)
        eyeSprite.SetFrame(0);
    eyeSprite.SetAlpha(0, windowAlpha);
    eyeSprite.Commit();
}

void RosePedestal::HoldGlance(std::int32_t n)
{
    // The clock stands still during the hold, so n is still 2 afterwards; holdTaken keeps that
    // from starting another hold. StepIdle clears it when the glance ends.
    if (n == 2 && !holdTaken) {
        holdTaken = true;
        hold = Uniform(0, 1.2f);
    }
}

// Opening 0 to 3, glances 3 4 5 4 3 and 3 6 7 6 3, blinks 3 2 1 0 1 2 3, with random
// pauses between them.
void RosePedestal::StepIdle()
{
    // At 8 pictures a second, a clock of 0.375 s gives n = 3, which ends the opening.
    const auto n = static_cast<std::int32_t>(picturesPerSecond * phaseClock);
    switch (lookPhase) {
    case phaseOpening:
        eyeSprite.SetFrame(n);
        if (n >= openPicture) {
            lookPhase = phaseLookOneWay;
            phaseClock = -Uniform();
        }
        break;
    case phaseLookOneWay:
        eyeSprite.SetFrame(n <= 2 ? openPicture + n : 7 - n);
        HoldGlance(n);
        if (n >= 4) {
            phaseClock = 0;
            lookPhase = phaseLookOtherWay;
            holdTaken = false;
        }
        break;
    case phaseLookOtherWay: {
        const std::int32_t m = n <= 2 ? n : 4 - n;
        eyeSprite.SetFrame(m == 0 ? openPicture : 5 + m);
        HoldGlance(n);
        if (n >= 4) {
            lookPhase = Uniform(0, 1) < 0.5f ? phaseLookOneWay : phaseBlink;
            phaseClock = -Uniform(0, 1);
            holdTaken = false;
        }
        break;
    }
    case phaseBlink:
        // The distance from picture 3 closes and reopens the eye: n = 1 gives 2, n = 3 gives 0, n
        // = 5 gives 2.
        eyeSprite.SetFrame(std::abs(openPicture - n));
        if (n >= 6) {
            // Otherwise lookPhase is left alone and the eye blinks again after the pause.
            if (Uniform(0, 1) > 0.2f)
                lookPhase = Uniform(0, 1) < 0.5f ? phaseLookOneWay : phaseLookOtherWay;
            phaseClock = -Uniform(0, 1);
        }
        break;
    default:
        break;
    }
}
