#pragma once
// The navigation scene, for now a stand-in: it shows the location's picture with its
// in-scene and zoom actions under the in-game panel, takes the items they award into the
// inventory bar, notes new journal entries, travels through the open links, and tries an
// item dropped from the bar on the actions. Its tutorial takes the input first.
#include "Engine/sceneview.h"
#include "Game/core/gamerecords.h"
#include "Game/core/scenebuilder.h"
#include "Game/director/helditem.h"
#include "Game/gameui/tutorial.h"
#include "Game/gameui/uipanel.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Game/scenes/placeholderscene.h"

#include <cstdint>
#include <memory>
#include <vector>

class IAction;
class KeyboardDevice;
class MouseDevice;

class SceneNav : public PlaceholderScene {
public:
    static constexpr float panelDepth = 1000;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    SceneInfo* location = nullptr; // null: nothing to show
    SceneBuilder builder;
    SceneView view;
    UIPanel panel; // the actions' owner; drawn over the actions' close-ups
    Tutorial tutorial; // alive in the locations that have one
    SceneAmbientEffects ambient; // drawn by the view
    std::vector<std::unique_ptr<IAction>> actions; // in the order of the location's links
    float clock = 0; // seconds in the scene
    MemObjPoolFixed<ItemPickup> pickups; // what the actions awarded in this frame

    SceneNav();

    void SceneEnter() override;
    void SceneExit() override;
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

private:
    // One action per linked action or zoom scene whose class there is one for.
    void LoadActions();
    // The active actions, front-most first; equal depths keep their order.
    std::vector<IAction*> OrderedActions() const;
    // The last of them that is busy; null for none.
    static IAction* BusyAction(const std::vector<IAction*>& ordered);
    // Whether an action that would take the item lies under it.
    bool IsOverTarget(const HeldItem& item) const;
    // Returns what became of the item.
    std::int32_t OfferHeldItem(const HeldItem& item);
    void FollowLinkAt(float x, float y);
};
