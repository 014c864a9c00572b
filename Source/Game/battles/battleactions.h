#pragma once
// The boss battles fought as actions of the navigation scene, matched to the scene
// definition by class name.
#include "Game/battles/enchantressbattle.h"
#include "Game/battles/enchantresslair.h"
#include "Game/battles/phoenixdragon.h"
#include "Game/battles/spiderbattle.h"
