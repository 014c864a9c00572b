#pragma once
// The hidden-object scene, for now a stand-in: it shows the search picture under the
// in-game panel with the list of what to find, a click finds a listed object under the
// pointer and pops it, a click on nothing leaves a mark, the fifth miss in a row brings
// the ink penalty, the hint mirror points at an unfound object, and the scene completes
// once every entry is found.
#include "Engine/effectmanager.h"
#include "Engine/sceneview.h"
#include "Game/core/scenebuilder.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/missclickeffect.h"
#include "Game/effects/missclickspot.h"
#include "Game/effects/objectpop.h"
#include "Game/gameui/uipanel.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Game/scenes/placeholderscene.h"

#include <cstdint>

class HobSearch;
class KeyboardDevice;
class MouseDevice;

class SceneHob : public PlaceholderScene {
public:
    static constexpr std::int32_t searchSize = 12;
    // Fewer objects than this are not a search picture, and never complete.
    static constexpr std::int32_t minimumObjects = 11;
    static constexpr std::int32_t popCount = 16;
    static constexpr std::int32_t missMarkCount = 8;
    static constexpr float popDepth = 100;
    static constexpr float missMarkDepth = 200;
    static constexpr float penaltyDepth = 3000;
    static constexpr float panelDepth = 1000;
    static constexpr std::int32_t missesToPenalty = 5;
    static constexpr float missSpacing = 6; // pixels a miss lies from the last one to count

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    SceneInfo* scene = nullptr;   // null: nothing to search
    HobSearch* search = nullptr;  // the game state's, of this scene
    SceneBuilder builder;
    SceneView view;
    SceneAmbientEffects ambient; // drawn by the view
    MemPodPool<SceneObject*> hits; // scratch of the picks
    EffectManager effects{&view};
    EffectList<ObjectPop> pops;
    EffectList<MissClickSpot> missMarks;
    MissClickEffect penalty;
    UIPanel panel;
    std::int32_t missCount = 0;
    float lastMissX = 0;
    float lastMissY = 0;

    SceneHob();

    void SceneEnter() override;
    void SceneExit() override;
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

private:
    void ShowHint();
    void Pop(SceneObject& object);
    // Marks the miss and counts it toward the penalty.
    void Miss(float x, float y);
};
