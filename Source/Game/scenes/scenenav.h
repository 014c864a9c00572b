#pragma once
// The navigation scene: the illustrated location the player walks through. Entering it
// completes the location on the first visit, shows its scene description over its
// background, builds its actions (the linked action and zoom scenes, and the battles and
// story actions matched by class name), sets up its story set pieces, ambient effects,
// in-game panel with the inventory bar, tutorial and objectives banner, and starts its
// ambience. Each frame it updates all of them in a fixed order, takes the items the
// actions award and draws the location.
#include "Engine/effectmanager.h"
#include "Engine/sceneview.h"
#include "Engine/sprite.h"
#include "Game/ambient/shardbook.h"
#include "Game/battles/enchantressappearances.h"
#include "Game/battles/forestguardian.h"
#include "Game/core/gamerecords.h"
#include "Game/core/igamescene.h"
#include "Game/core/scenebuilder.h"
#include "Game/director/helditem.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/helptext.h"
#include "Game/effects/hintuieffect.h"
#include "Game/effects/hintzoneeffect.h"
#include "Game/effects/minigamehl.h"
#include "Game/effects/puzzlehl.h"
#include "Game/gameui/tutorial.h"
#include "Game/gameui/uipanel.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Game/scenes/objectives.h"
#include "Game/setpieces/bridgeexplosion.h"
#include "Game/setpieces/cavecliff.h"
#include "Game/setpieces/finalrose.h"
#include "Game/setpieces/foxfountain.h"
#include "Game/setpieces/phoenixsmoke.h"
#include "Game/setpieces/tintin.h"
#include "Game/setpieces/varrokencounters.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class IAction;
class KeyboardDevice;
class MouseDevice;

class SceneNav : public IGameScene {
public:
    static constexpr std::int32_t inSceneActions = 50;
    static constexpr std::int32_t zoomActions = 20;
    static constexpr std::int32_t actionCount = inSceneActions + zoomActions + 8; // the story ones last
    static constexpr std::int32_t highlightCount = 50;
    static constexpr float highlightDepth = 50;
    static constexpr float backgroundDepth = -300;
    static constexpr std::int32_t backgroundPreset = 5;
    static constexpr float ambientDepth = -199;
    static constexpr float panelDepth = 1000;

    static constexpr std::int32_t stateNone = -1; // no location
    static constexpr std::int32_t stateEntered = 0;
    static constexpr std::int32_t stateInteractive = 1;
    static constexpr std::int32_t stateLeaving = 2;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    SceneInfo* location = nullptr; // null: nothing to show
    SceneBuilder builder;
    SceneView view; // the scene description, the actions and most set pieces
    std::array<std::unique_ptr<IAction>, actionCount> actions; // reused on every visit
    MemObjPoolFixed<ItemPickup> pickups; // what the actions awarded in this frame
    UIPanel panel;
    Tutorial tutorial;
    Objectives objectives;
    HelpText helpText; // the location-name tooltip
    Sprite background;
    float backgroundX = 0; // offset added to the background's position
    float backgroundY = 0;
    EffectList<MinigameHL> minigameHighlights;
    EffectList<PuzzleHL> puzzleHighlights;
    EffectManager effects{&view};
    SceneAmbientEffects ambient; // drawn by the view
    HintZoneEffect hintZone;
    HintUIEffect hintButton;
    ShardBook book;
    CottageSmoke cottageSmoke;
    TinTin tinTin;
    Fox fox;
    Fountain fountain;
    VarrokZoom varrokZoom;
    VarrokExplode varrokExplode;
    FinalRose finalRose;
    BridgeExplosion bridgeExplosion;
    CaveCliff caveCliff;
    PhoenixAspect phoenixAspect;
    ForestGuardian forestGuardian;
    EnchantressCottage enchantressCottage;
    EnchantressHut enchantressHut;
    std::int32_t state = stateNone;
    float timer = 0; // seconds since entering, then since turning interactive
    float idleTimer = 0;
    bool idleLinePlayed = false;

    SceneNav();
    ~SceneNav() override;

    // The ambience a location's sound settings play as; the second round curses some.
    static WideString AmbienceOf(const WideString& ambience, bool round2);

    void SceneEnter() override;
    void SceneExit() override;
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

private:
    void SetupBackground();
    void StartAmbience();
    void SetupSetPieces();
    void AddSetPiece(IEffect& piece, float depth);
    // The soul-shard release of the location, on every visit.
    void ArmRelease(std::int32_t index, const char16_t* shard, const char16_t* freed, const char16_t* released,
                    float depth);
    void ArmEncounter(std::int32_t index, const char16_t* seen, float depth);
    // One free action per linked action or zoom scene by its class, at its depth.
    void LoadActions();
    // Whether some active action is busy with a zoom scene open.
    bool IsZoomOpen() const;
    void UpdateSetPieces(float seconds);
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
