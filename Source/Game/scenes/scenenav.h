#pragma once
// The navigation scene, for now a stand-in: it shows the location's picture with its
// in-scene and zoom actions, takes the items they award, travels through the open
// links, and lets the digit keys take an inventory item in hand to drop on the actions.
#include "Engine/sceneview.h"
#include "Game/core/scenebuilder.h"
#include "Game/director/helditem.h"
#include "Game/scenes/placeholderscene.h"

#include <cstdint>
#include <memory>
#include <vector>

class IAction;
class KeyboardDevice;
class MouseDevice;

class SceneNav : public PlaceholderScene {
public:
    // Digit keys 1 to 9 take the first to ninth inventory item in hand.
    static constexpr std::int32_t firstItemKey = 0x31;
    static constexpr std::int32_t lastItemKey = 0x39;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    SceneInfo* location = nullptr; // null: nothing to show
    SceneBuilder builder;
    SceneView view;
    std::vector<std::unique_ptr<IAction>> actions; // in the order of the location's links
    HeldItem held;
    bool holding = false;

    SceneNav();

    void SceneEnter() override;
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
    void HoldInventoryItem(std::int32_t index);
    void OfferHeldItem();
    void FollowLinkAt(float x, float y);
};
