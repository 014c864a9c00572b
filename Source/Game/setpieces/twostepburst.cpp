/*
 * Waits for two story flags and calls Erupt when one is newly set, passing through waiting,
 * bursting and settling. A subclass calls Begin, then StartWaiting if that returned true; Update
 * drives the rest.
 */
#include "Game/setpieces/twostepburst.h"

#include "Game/setpieces/storyflags.h"

bool TwoStepBurst::Begin()
{
    Stop();
    // Flags already set count as seen, so their bursts do not replay.
    firstSeen = IsFlagSet(firstFlag);
    secondSeen = IsFlagSet(secondFlag);
    return !(firstSeen && secondSeen);
}

void TwoStepBurst::StartWaiting()
{
    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(firstGroup, &firstShader);
    emitter.SetShader(secondGroup, &secondShader);
    state = stateWaiting;
    timer = 0;
    clock = 0;
}

void TwoStepBurst::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    if (state == stateWaiting && timer > 0) {
        SeeSteps();
    } else if (state == stateBursting && timer > 0) {
        Erupt();
        timer = 0;
        state = stateSettling;
    } else if (state == stateSettling && timer > 0) {
        // Until the second flag is seen, settling lasts one frame and returns to waiting while
        // older particles live on. Afterwards it lasts until the emitter is empty.
        if (!secondSeen) {
            timer = 0;
            state = stateWaiting;
        } else if (emitter.GetParticleCount() == 0) {
            OnSecondBurstGone();
            Stop();
        }
    }
    Adjust();
    emitter.Update(seconds);
}

// Both flags newly set in one frame make one burst, the second's.
void TwoStepBurst::SeeSteps()
{
    if (!firstSeen && IsFlagSet(firstFlag)) {
        firstSeen = true;
        timer = 0;
        state = stateBursting;
    }
    if (!secondSeen && IsFlagSet(secondFlag)) {
        secondSeen = true;
        timer = 0;
        state = stateBursting;
        OnSecondStep();
    }
}
