#pragma once
// A pooled picture with the outline that marks it.
#include "Engine/sprite.h"
#include "Game/effects/spriteoutline.h"

struct OutlinedSprite {
    Sprite sprite;
    SpriteOutline outline;
};
