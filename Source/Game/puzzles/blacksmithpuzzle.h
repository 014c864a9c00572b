#pragma once
// The blacksmith's floor: sixteen plates joined by fixed links and a knight on plate 0.
// The knight steps from plate to linked plate, each plate once; on all sixteen and
// standing on plate 15 it has solved the puzzle. Stuck, or when "Reset" is pressed, it
// walks home plate by plate and every plate is free again. Nothing is kept between
// visits.
#include "Engine/sprite.h"
#include "Game/effects/sparks.h"
#include "Game/gameui/menubutton.h"
#include "Game/puzzles/blacksmithplate.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/nodelockeffect.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class BlacksmithPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t plateCount = 16;
    static constexpr std::int32_t lastPlate = 15;
    static constexpr float plateRadius = 46;
    static constexpr float stepSeconds = 1.5f;
    static constexpr float homeStepSeconds = 0.3f;
    static constexpr float closingSeconds = 2;
    static constexpr std::int32_t resetButtonId = 2;
    static constexpr std::int32_t plateCursor = 3;

    std::uint8_t savedBlock = 0; // read back, never stored
    Sprite background;           // "puzzle.background"
    Sprite ghost;                // the knight's shadow over the hovered plate
    Sprite knight;               // "puzzle.knight"
    Vector2 knightPosition;
    std::int32_t currentPlate = -1; // where the knight stands or comes from
    std::int32_t targetPlate = -1;  // where it goes
    MenuButton resetButton;
    MemObjPoolFixed<BlacksmithPlate> plates;
    MemObjPoolFixed<Sparks> sparks; // the knight's trail
    MemObjPoolFixed<NodeLockEffect> locks; // one per plate
    // -1 idle, 0 created, 1 waiting, 2 stepping, 3 walking home, 5 solved, 6 closing,
    // 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float sparkTimer = 0;
    std::int32_t hoveredPlate = -1;
    bool hoverLinked = false; // the hovered plate is linked to the knight's
    bool solvedByPlay = false;

    BlacksmithPuzzle() = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    // An act runs while a clicked plate's button is still down.
    bool IsBusy() override { return busyState >= 0 || state >= 5; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay; }

    // The next plate on the way back to plate 0 by the first route the link slots find,
    // or -1. Every plate it touches is left used.
    std::int32_t FindWayHome(std::int32_t plate);

private:
    static constexpr float sparkDepth = 5;
    static constexpr float sparkZ = 640;
    static constexpr float sparkSpread = twoPi;
    static constexpr float sparkTwist = pi / 10;

    struct Burst {
        float pauseMin, pauseSpread; // until the next burst
        float count[2];
        float spacing[2];
        float life[2];
    };

    // Starts the effect throwing sparks from (x, y).
    static void StartSparks(Sparks& effect, float x, float y);
    void BuildBoard();
    void StartWalkHome(std::uint32_t sound);
    // One step of the knight from the current to the target plate, t of 0 .. 1.
    void PlaceKnight(float t);
    void SparkTrail(float seconds, const Burst& burst, float maxSpeed);
    void ArriveAfterStep();
    void ArriveOnWalkHome();
    std::int32_t CountPlates(std::int32_t use) const;
    bool IsStuck() const;
    void LayOutSprites();
};
