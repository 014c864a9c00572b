#pragma once
// The navigation scene: the illustrated location the player walks through. Entering it
// completes the location on the first visit, shows its scene description over its
// background, builds its actions (the linked action and zoom scenes, and the battles and
// story actions matched by class name), sets up its story set pieces, ambient effects,
// in-game panel with the inventory bar, tutorial and objectives banner, and starts its
// ambience. Each frame it routes the input (scenenavinput.cpp: the panel, the held item,
// the actions, the character lines and the links to travel by), updates all of them in a
// fixed order, gives hints, highlights and idle lines (scenenavhints.cpp), takes the
// items the actions award and draws the location.
#include "Engine/effectmanager.h"
#include "Engine/renderpresets.h"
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
#include "Game/setpieces/cottagesmoke.h"
#include "Game/setpieces/finalrose.h"
#include "Game/setpieces/foxfountain.h"
#include "Game/setpieces/cottagephoenix.h"
#include "Game/setpieces/tintin.h"
#include "Game/setpieces/varrokexplode.h"
#include "Game/setpieces/varrokzoom.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class IAction;
class KeyboardDevice;
class MouseDevice;
class PanelInventory;

class SceneNav : public IGameScene {
public:
    static constexpr std::int32_t inSceneActions = 50;
    static constexpr std::int32_t zoomActions = 20;
    static constexpr std::int32_t actionCount = inSceneActions + zoomActions + 8; // the story ones last
    static constexpr std::int32_t highlightCount = 50;
    static constexpr float highlightDepth = 50;
    static constexpr float backgroundDepth = -300;
    static constexpr std::int32_t backgroundPreset = opaqueBlend;
    static constexpr float ambientDepth = -199;
    static constexpr float panelDepth = 1000;
    static constexpr float idleLineSeconds = 30;
    static constexpr float shiverSilence = 2;      // of the voices before a shiver
    static constexpr float characterSilence = 0.2f; // of the voices before a character's line
    static constexpr float hintFailGuard = 0.5f;    // the fail sound plays again after this much of it
    static constexpr float hintRadiusMin = 100;
    static constexpr float hintRadiusMax = 120;
    static constexpr float leprechaunHintSize = 256;
    static constexpr std::int32_t highlightsErrorLine = 1763;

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
    SceneLink hoverLink; // the link under the pointer
    std::int32_t state = stateNone;
    float timer = 0; // seconds since entering, then since turning interactive
    float idleTimer = 0;
    bool idleLinePlayed = false;

    // Shared by every visit: the effects channel of the last footstep (-1 none), and the
    // seconds until the cold may make the heroine shiver again.
    static inline std::int32_t footstepChannel = -1;
    static inline float shiverTimer = 0;
    static void ResetShiverTimer() { shiverTimer = 0; }

    SceneNav();
    ~SceneNav() override;

    // The ambience a location's sound settings play as; the second round curses some.
    static WideString AmbienceOf(const WideString& ambience, bool round2);

    void SceneEnter() override;
    void SceneExit() override;
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

    // Points the hint at the most useful open interaction of the location; with nothing
    // to point at, showing says so with a sound, a sparkle and a line. Without showing
    // only tells whether there is something left to do.
    bool Hint(bool showing);
    // Starts the idle highlight of each open hidden-object and puzzle link.
    void RefreshHighlights();
    // Leaves by the link: the storybook for the two book searches, else a travel with
    // its footstep.
    void Travel(const SceneLink& link);
    // One step on the surface's sound, unless the last one still plays.
    void PlayFootstep(const char* surface);
    // The active actions, front-most first; equal depths keep their order.
    std::vector<IAction*> OrderedActions() const;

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
    // The last of them that is busy; null for none.
    static IAction* BusyAction(const std::vector<IAction*>& ordered);
    // The actions take the input, or the item in hand is offered to them; returns the
    // busy action, which alone takes part.
    IAction* HandleActions(const std::vector<IAction*>& ordered, IAction* busy, PanelInventory& bar,
                           const std::optional<HeldItem>& held);
    // Voice lines of the characters clicked at.
    void PlayCharacterLines(float x, float y);
    // The link under the pointer shows its cursor and name, and a click travels.
    void HandleLinks(float x, float y, bool panelBusy, IAction* busy, bool held);
    // Whether an open interaction with a cursor of the action scene lies under the point.
    bool HitsOpenInteraction(const SceneInfo& scene, float x, float y) const;
    void ShowLocationName(const SceneLink& link);
    // The idle line and the cold shiver.
    void UpdateVoiceLines(float seconds);
    void UpdateShiver(float seconds);
    // The hint's place for the candidate (without a leprechaun to point at).
    static FRect HintRect(const InteractionInfo& candidate);
    void StartHint(const FRect& zone);
    void ReportNothingToHint();
};
