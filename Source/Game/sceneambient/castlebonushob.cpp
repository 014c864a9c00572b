#include "Game/sceneambient/locationtable.h"
#include "Game/sceneambient/sceneambienteffects.h"

std::span<const LocationEntry> CastleBonusHobLocations() { return {}; }
