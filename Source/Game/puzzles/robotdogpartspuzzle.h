#pragma once
// The tin robot dog in pieces: the player drags each loose part onto its place on the
// body, where it locks with a flash and shows its assembled picture. Part 4 sits in
// place from the start; part 1 locks only after part 9, parts 6 and 7 only after part 0.
// All ten fixed, the puzzle completes "Puzzle", the dog wakes and barks, and the puzzle
// waits for the scene's second interaction before it closes. The part in hand is the
// current act.
#include "Engine/sprite.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/robotdogpartspuzzleitem.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class RobotDogPartsPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t partCount = 10;
    static constexpr float lockDistance = 64;
    static constexpr float flashSeconds = 0.2f;
    static constexpr float clickSeconds = 0.2f; // a shorter press keeps the part in hand
    static constexpr float closingSeconds = 1.5f;
    static constexpr std::int32_t partCursor = 4;

    std::uint8_t savedBlock = 0xFF; // read back, never used or stored
    Sprite background;
    MemObjPoolFixed<RobotDogPartsPuzzleItem> parts;
    // 0 created, 1 playing, 2 solved, 3 assembled and waiting, 4 fading out, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float clock = 0;    // drives the pulse of the loose parts
    float dragTime = 0; // since the part in hand was picked up
    std::int32_t hoveredPart = -1;
    Vector2 grabOffset; // part position minus pointer at pick-up
    bool solvedByPlay = false;

    RobotDogPartsPuzzle() = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state >= 4; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay; }

    // The part in hand, or -1.
    std::int32_t HeldPart() const { return busyState >= 0 && busyState < partCount ? busyState : -1; }

private:
    static constexpr float heldDepth = 21;
    static constexpr float fadeSeconds = 0.2f;
    static constexpr float hoveredGlow = 0.3f;
    static constexpr float pickupVolume = 0.2f;
    static constexpr float barkDelay = 2;
    static constexpr std::int32_t solvedAct = 0;

    void AddPart(std::int32_t i);
    void PickPart(float x, float y, std::int32_t lastHovered);
    void DropPart();
    // Part 1 waits for part 9, parts 6 and 7 for part 0.
    bool MayLock(std::int32_t i) const;
    // Moves the part on by its state; true when it is fixed and its flash is over.
    bool UpdatePart(std::int32_t i, float seconds);
};
