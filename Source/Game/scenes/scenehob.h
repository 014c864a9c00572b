#pragma once
// The hidden-object scene: the search picture under the panel's list of twelve things to
// find. A click on a listed object finds and pops it; quick clicks on nothing bring the
// ink penalty, which shakes the picture and keeps the pointer away for a while; the hint
// mirror points at an unfound object. The elapsed time of each search is kept in the
// profile, and once everything is found the scene completes, records the best time and
// travels back. The bottom strip and Escape leave the search as it stands.
#include "Engine/effectmanager.h"
#include "Engine/sceneview.h"
#include "Engine/sprite.h"
#include "Game/core/igamescene.h"
#include "Game/core/scenebuilder.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/missclickeffect.h"
#include "Game/effects/missclickspot.h"
#include "Game/effects/objectpop.h"
#include "Game/gameui/tutorial.h"
#include "Game/gameui/uipanel.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;

class SceneHob : public IGameScene {
public:
    static constexpr std::int32_t stateNone = -1;
    static constexpr std::int32_t stateSearching = 0;
    static constexpr std::int32_t stateComplete = 1;
    static constexpr std::int32_t stateFinishing = 9;
    static constexpr std::int32_t stateFinished = 10;
    static constexpr std::int32_t stateLeaving = 11;

    static constexpr std::int32_t searchSize = 12;
    // A picture of no more objects than this is no search, and never completes.
    static constexpr std::int32_t fewestObjects = 10;
    static constexpr std::int32_t popCount = 16;
    static constexpr std::int32_t missMarkCount = 8;
    static constexpr float popDepth = 100;
    static constexpr float penaltyDepth = 3000;
    static constexpr float backgroundDepth = -300;
    static constexpr float ambientDepth = -199;
    static constexpr float pickupVolume = 0.75f;
    static constexpr std::int32_t leaveStripTop = 640;
    static constexpr std::int32_t missesToPenalty = 5;
    static constexpr std::int32_t missSpacing = 6; // pixels a miss lies from the last one to count
    // Misses count toward the penalty while each follows the last within this plus
    // missPatience for every miss counted.
    static constexpr float missWindow = 1.15f;
    static constexpr float missPatience = 0.25f;
    static constexpr float penaltyShakeSeconds = 1;
    static constexpr float shakeAmplitude = 4;
    static constexpr float shakeFrequencyX = 10.5f;
    static constexpr float shakeFrequencyY = 13.5f;
    static constexpr float completionPause = 0.5f; // after the last find, once no pop runs
    static constexpr float longestCompletionPause = 3;
    static constexpr float musicReturnSeconds = 5;
    static constexpr float voiceSilence = 1; // seconds without a line before the search's voice
    static constexpr float voiceDelay = 0.8f;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    WideString previousScene; // the scene the search was opened from
    UIPanel panel;
    SceneView view;
    SceneBuilder builder;
    Tutorial tutorial;
    Sprite background; // "hob.background", drawn by the view
    EffectManager effects; // the pops and miss marks
    EffectList<MissClickSpot> missMarks;
    EffectList<ObjectPop> pops;
    MissClickEffect penalty;
    SceneAmbientEffects ambient; // drawn by the view
    std::int32_t state = stateNone;
    float timer = 0; // seconds in the state
    float searchTime = 0; // kept in the profile
    float penaltyTimer = 0; // seconds since the last penalty
    float missTimer = 0; // seconds since the last miss
    std::int32_t missCount = 0;
    std::int32_t lastMissX = 0;
    std::int32_t lastMissY = 0;
    std::int32_t searchIndex = -1; // the profile's slot; -1 for none
    bool isStorybook = false;
    MemPodPool<SceneObject*> hits; // scratch of the picks

    SceneHob();

    void SceneEnter() override;
    void SceneExit() override {}
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

private:
    // Returns whether the pointer was taken to leave.
    bool HandleLeaving(std::int32_t x, std::int32_t y);
    // Finds the first listed object under the pointer that is still to find; false for none.
    bool FindAt(std::int32_t x, std::int32_t y);
    void Pop(SceneObject& object);
    // Marks the miss and counts it toward the penalty.
    void Miss(std::int32_t x, std::int32_t y);
    void StartAmbience(const SceneInfo& scene);
    void Complete();
    void Leave();
    // The picture's offset for the frame.
    void Shake(float seconds, float& x, float& y);
};
