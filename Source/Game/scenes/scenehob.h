#pragma once
// The hidden-object scene, for now a stand-in without the search panel, hints and
// penalties: it shows the search picture, a click finds a listed object under the
// pointer, and the scene completes once every entry is found.
#include "Engine/sceneview.h"
#include "Game/core/scenebuilder.h"
#include "Game/scenes/placeholderscene.h"

#include <cstdint>

class HobSearch;
class MouseDevice;

class SceneHob : public PlaceholderScene {
public:
    static constexpr std::int32_t searchSize = 12;
    // Fewer objects than this are not a search picture, and never complete.
    static constexpr std::int32_t minimumObjects = 11;

    MouseDevice* mouse;
    SceneInfo* scene = nullptr;   // null: nothing to search
    HobSearch* search = nullptr;  // the game state's, of this scene
    SceneBuilder builder;
    SceneView view;
    MemPodPool<SceneObject*> hits; // scratch of the picks

    SceneHob();

    void SceneEnter() override;
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;
};
