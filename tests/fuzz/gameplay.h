#pragma once
// A little play on a loaded game state, as the scenes drive it, and the check that
// progress saved after play loads back as it was saved.
#include "fuzztarget.h"

#include "Game/core/gamestate.h"
#include "Game/core/scenebuilder.h"
#include "Strevan/Common/memorystream.h"

#include <cstdint>
#include <vector>

namespace fuzz {

using ByteVector = std::vector<std::uint8_t>;

inline ByteVector SaveProgress(const GameState& state)
{
    MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
    state.Save(out);
    return ByteVector(out.Bytes(), out.Bytes() + out.GetSize());
}

inline bool LoadProgress(GameState& state, ByteVector bytes)
{
    MemoryStream in(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
    return state.Load(in);
}

inline void RequireProgressRoundTrip(GameState& state)
{
    const ByteVector saved = SaveProgress(state);
    Require(LoadProgress(state, saved), "saved progress loads");
    Require(SaveProgress(state) == saved, "saved progress loads to the same bytes");
}

// Clicks every object of the search that is still to be found, as the hidden-object
// scene does; true when the search was chosen and all of it is found.
inline bool ClickEverySearchObject(HobSearch& search, SceneBuilder& builder)
{
    for (std::int32_t i = 0; i < builder.objects.count; ++i) {
        const SceneObject& object = builder.objects[i];
        if ((object.flags & sceneObjectSearchable) && search.Contains(object) && !search.IsFound(object))
            search.Found(object, false);
    }
    return search.entries.count > 0 && search.CountFoundEntries() == search.entries.count;
}

// Enters the scene: the navigation is committed and the visit counted; every open
// interaction is completed and the items waiting are picked up. A hidden-object scene
// loads its scene file into the builder, chooses its search and has all of it found.
inline void PlayScene(GameState& state, SceneInfo& scene, SceneBuilder& builder)
{
    constexpr std::int32_t searchSize = 6;
    state.CommitNavigation();
    state.CountVisit(scene.name);
    for (std::int32_t i = 0; i < scene.interactions.count; ++i) {
        const InteractionInfo& interaction = scene.interactions[i];
        if (!interaction.locked && !interaction.done) {
            state.InteractionComplete(scene.name, interaction.name);
            state.CommitNavigation();
        }
    }
    if (HobSearch* search = state.FindHobSearch(scene.name); search && !scene.complete) {
        builder.Load(&scene);
        search->Initialize(searchSize, builder);
        if (ClickEverySearchObject(*search, builder)) {
            state.SceneComplete(scene.name);
            state.CommitNavigation();
        }
    }
    MemObjPoolFixed<ItemPickup> pickups;
    state.CollectPendingPickups(scene.name, pickups);
    for (std::int32_t i = 0; i < pickups.count; ++i)
        state.AcquireItem(pickups[i]);
}

} // namespace fuzz
