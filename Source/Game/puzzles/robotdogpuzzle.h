#pragma once
// The robot dog's back: once its cover tile is off and the bones are in, the player drags
// the eight bones about the compartment until none overlaps another or the dog's frame,
// tested on their alpha masks every frame. A bone that overlaps glows red, and the
// compartment's border glows red while a bone touches the frame. When they fit the dog
// wakes: it barks, its eyes and border glow cyan, its tail wags and the lid closes.
#include "Engine/sprite.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/robotdogbone.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class MaskResource;

class RobotDogPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t boneCount = 8;
    static constexpr FRect compartment{594, 254, 288, 168}; // where the bones' centres stay
    static constexpr Vector2 frameHotSpot{846, 378};        // where the dog's frame mask lies
    static constexpr std::int32_t maskThreshold = 220;
    static constexpr float dragHoldSeconds = 0.2f; // a release sooner keeps the bone in hand

    Sprite background; // "puzzle.background"
    Sprite robotOverlay;
    Sprite eyeGlow;
    Sprite borderGlow;
    Sprite openLid;
    Sprite closedLid;
    Sprite tail;
    Sprite tailOverlay;
    Sprite tile;
    MaskResource* boneMask = nullptr;  // null: no bone is hit and they never fit
    MaskResource* frameMask = nullptr; // likewise
    std::uint8_t savedBlock[3] = {};   // read back, never stored
    MemObjPoolFixed<RobotDogBone> bones;
    // -1 idle, 0 waiting for tile and bones, 1 playing, 2 solved, 3 waking, 4 lid
    // closing, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float dragClock = 0; // since the last pick-up
    float tailDirection = 1;
    float bonesAlpha = 0;
    std::int32_t hovered = -1;
    Vector2 dragOffset; // the bone's centre less the pointer at the pick-up
    std::uint8_t solvedByPlay = 0;

    RobotDogPuzzle() = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    // The dragged bone is the running act.
    bool IsBusy() override { return busyState >= 0 || state >= 4; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay != 0; }

private:
    static constexpr float fadeSeconds = 0.2f;
    static constexpr float barkDelay = 2;
    static constexpr float closingSeconds = 1.5f;
    static constexpr float pickupVolume = 0.3f;

    void SetUpSprites();
    void FindMasks();
    void AddBone(std::int32_t i);
    // Marks the overlapping bones; whether they all fit, and whether one touches the dog.
    bool TestOverlaps(bool& touching);
    void UpdateBone(RobotDogBone& bone, std::int32_t i);
    void WagTail(float seconds);
    void PickBone(std::int32_t previous, float x, float y);
    // The bone in hand (the running act when it is a bone's index), or -1.
    std::int32_t DraggedBone() const;
};
