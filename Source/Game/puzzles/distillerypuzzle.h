#pragma once
// The still: five dials of three positions under a pressure gauge. Once the gauge is in
// place (the first interaction) each click turns a dial a step and the needle swings
// towards the sum of the dials' values; at exactly 61 the still is solved, ale pours into
// the mug, and once the mug is taken (the third interaction) it fades and the puzzle
// ends. Byte 1 of the saved block marks the still solved.
#include "Engine/sprite.h"
#include "Game/puzzles/alepoureffect.h"
#include "Game/puzzles/distillerydial.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class DistilleryPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t dialCount = 5;
    static constexpr std::int32_t solution = 61;
    static constexpr std::int32_t highest = 107;
    static constexpr float dialsX = 427;
    static constexpr float dialsY = 265;
    static constexpr float dialHeight = 127;

    std::uint8_t savedBlock[2] = {0xFF, 0xFF}; // byte 1 is 1 once solved
    Sprite background;
    Sprite gauge;
    Sprite needle;
    Sprite mug;
    Sprite spout;
    AlePourEffect pour;
    MemObjPoolFixed<DistilleryDial> dials;
    // 0 no gauge, 1 turning the dials, 2 solved, 3 pouring, 4 mug fading, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    bool solvedByPlay = false;

    DistilleryPuzzle() = default;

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

    // The sum of the values the dials' positions add.
    std::int32_t Reading() const;
    // The needle's angle in radians for a reading: 0 at the left stop, 61 upright to the
    // right, 107 at the right stop.
    static float NeedleTarget(std::int32_t reading);

private:
    static constexpr float fadeSeconds = 0.2f;
    static constexpr float closingSeconds = 2;

    void LoadState();
    void AddDials();
    void PressDial(DistilleryDial& dial);
    void UpdateDials();
    void UpdateGauge(float seconds);
};
