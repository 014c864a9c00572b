/*
 * Advances the pendulum and copies its swing angle into the sprite's position and tilt, with a
 * negative state skipping both motion and drawing.
 */
#include "Game/ambient/tapestry.h"

#include <cmath>

void Tapestry::Update(float seconds)
{
    if (state < 0)
        return;
    Simulate(seconds);
    sprite.SetAlpha(0, alpha);
    sprite.SetPosition(x, y + length * std::cos(swingAngle), 0);
    sprite.SetScale(scale, scale);
    sprite.SetRotationX(swingAngle);
    sprite.Commit();
}

void Tapestry::Render()
{
    if (state >= 0)
        sprite.Render();
}

void Tapestry::Stop()
{
    state = -1;
    clock = 0;
}
