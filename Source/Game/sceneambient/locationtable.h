#pragma once
// The built-in table of locations: how each location is dressed after its scene
// definition's layers element. Entries are compared with the location path in order.
#include <span>

class SceneAmbientEffects;
class WideString;

struct LocationEntry {
    const char16_t* path; // lower case, '/' separators
    void (*place)(SceneAmbientEffects& scene);
};

// The main game's village, forest, garden, cottage and mountain.
std::span<const LocationEntry> VillageForestMountainLocations();
// The castle, the bonus chapter and the hidden-object scenes.
std::span<const LocationEntry> CastleBonusHobLocations();

// Runs the placements of the first entry equal to the path; false when none is.
bool PlaceLocation(SceneAmbientEffects& scene, const WideString& path);
