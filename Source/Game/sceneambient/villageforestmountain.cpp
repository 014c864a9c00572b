#include "Game/sceneambient/locationtable.h"
#include "Game/sceneambient/sceneambienteffects.h"

namespace {

void PlaceNothing(SceneAmbientEffects&) {}

constexpr LocationEntry entries[] = {
    {u"game/nav/cliff", PlaceNothing},
};

} // namespace

std::span<const LocationEntry> VillageForestMountainLocations() { return entries; }
