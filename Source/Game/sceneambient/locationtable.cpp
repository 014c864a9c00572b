/*
 * Finds the table entry for a location path and runs its placement function on the scene. The
 * village table is searched before the castle one, so its entry wins a shared path.
 */
#include "Game/sceneambient/locationtable.h"

#include "Strevan/Common/widestring.h"

namespace {

const LocationEntry* FindEntry(std::span<const LocationEntry> entries, const WideString& path)
{
    for (const LocationEntry& entry : entries) {
        if (path.Equals(entry.path))
            return &entry;
    }
    return nullptr;
}

} // namespace

bool PlaceLocation(SceneAmbientEffects& scene, const WideString& path)
{
    const LocationEntry* entry = FindEntry(VillageForestMountainLocations(), path);
    if (!entry)
        entry = FindEntry(CastleBonusHobLocations(), path);
    if (!entry)
        return false;
    entry->place(scene);
    return true;
}
