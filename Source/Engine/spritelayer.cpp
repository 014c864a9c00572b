/*
 * Draws a shared sprite's chosen instance, skipping layers whose instance is negative.
 */
#include "Engine/spritelayer.h"

#include "Engine/sprite.h"

void SpriteLayer::Render()
{
    if (instance < 0)
        return;
    sprite->SelectInstance(instance);
    sprite->Render();
}
