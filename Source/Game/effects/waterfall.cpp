/*
 * Advances the emitter by headStart on the first armed update, so the fall starts already
 * developed.
 */
#include "Game/effects/waterfall.h"

void Waterfall::Update(float seconds)
{
    if (state == 0) {
        emitter.Advance(headStart);
        state = 1;
    }
    emitter.Update(seconds);
}

void Waterfall::Render()
{
    if (IsActive())
        emitter.Render();
}

void Waterfall::Stop()
{
    emitter.KillAll();
    state = -1;
}
