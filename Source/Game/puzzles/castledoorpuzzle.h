#pragma once
// The castle door's mechanism: twelve gears on twelve pegs, the one on peg 0 driving the
// rest along fixed links. A gear turns when the gear driving it turns and it is the size
// and kind its peg expects; a wrong one jerks. The player swaps gears between pegs until
// all twelve turn, and the door opens. Touching gears throw sparks, and four gear loops
// swell with the number of turning gears. Nothing is kept between visits.
#include "Engine/sprite.h"
#include "Game/effects/sparks.h"
#include "Game/puzzles/castledoorpuzzleitem.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <array>
#include <cstdint>

class CastleDoorPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t gearCount = 12;
    static constexpr std::int32_t loopCount = 4;
    static constexpr std::int32_t linkSlots = 3;
    static constexpr float dropRadius = 32;
    static constexpr float openingSeconds = 1.5f;
    static constexpr float heldDepth = 60;
    static constexpr float foregroundDepth = 50;

    std::uint8_t savedBlock = 0; // read back, never used or stored
    Sprite background;           // "puzzle.background"
    Sprite foreground;           // the door frame over the gears
    MemObjPoolFixed<CastleDoorPuzzleItem> gears;
    MemObjPoolFixed<CastleDoorPeg> pegs;
    MemObjPoolFixed<Sparks> sparks;
    MemObjPoolFixed<GearContact> contacts; // of the latest spark search
    std::array<std::int32_t, loopCount> loopChannels = {-1, -1, -1, -1};
    // -1 idle, 0 created, 1 playing, 2 solved, 3 door opening, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float sparkTimer = 0;
    float jerkTimer = 0;
    std::int32_t hoveredGear = -1;
    std::int32_t heldGear = -1;
    bool solvedByPlay = false;

    CastleDoorPuzzle() = default;
    ~CastleDoorPuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    // An act runs while a picked gear's button is still down.
    bool IsBusy() override { return busyState >= 0 || state >= 5; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay; }

    // Sets the turn states and speed ratios below the peg, driven from the driving peg
    // (-1: the peg drives itself); the turn state of the peg's gear.
    std::int32_t Drive(std::int32_t peg, std::int32_t drivingPeg);
    // Finds the contacts of turning gears and throws sparks from one of them.
    void ThrowSparks();
    // The gear loops swell one after another with the number of turning gears.
    void SetLoopVolumes(std::int32_t turning);

private:
    static constexpr float sparkDepth = 5;
    static constexpr float sparkZ = 640;
    static constexpr float drivingGearRate = 0.2f * pi; // radians per second
    static constexpr float sparkSpread = DegToRad(20);
    static constexpr float sparkTwist = DegToRad(1);

    void BuildMechanism();
    void StartGearLoops();
    void StopGearLoops();
    void PickGear(float x, float y);
    void DropGear(float x, float y);
    // Turns and places the gears; how many turn.
    std::int32_t TurnGears(float seconds);
};
