#pragma once
// The boss battles fought as actions of the navigation scene, matched to the scene
// definition by class name. Until their own behaviour is written each works as a plain
// in-scene action.
#include "Game/battles/enchantressbattle.h"
#include "Game/battles/enchantresslair.h"
#include "Game/battles/spiderbattle.h"
#include "Game/director/actioninscene.h"

class PhoenixDragon : public Action_InScene {
public:
    PhoenixDragon();
};
