#pragma once
// The spider battle's records: a spiderling group (a descending spiderling with its
// highlight, its burst and its leap at the player) and a rope the spider hangs on.
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/ambient/spiderling.h"
#include "Game/ambient/spiderpop.h"
#include "Game/battles/spiderattack.h"
#include "Game/battles/spiderhighlight.h"

class MaskResource;

struct SpiderBattleItemA {
    Spiderling spiderling;
    SpiderHL highlight;
    SpiderPop pop;
    SpiderAttack attack;
    float scale = 0; // the spiderling's size, set when it is sent
};

struct SpiderBattleItemB {
    Sprite image;
    MaskResource* mask = nullptr; // the rope's hit mask; none: its image's rectangle
    ParticleShader0 sparkle;      // its group in the rope emitter
    float maskX = 0;              // the mask's centre on the screen
    float maskY = 0;
};
