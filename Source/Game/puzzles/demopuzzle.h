#pragma once
// The demo's test-bed puzzle: a lever on the board. Each click pulls it and saves the
// count of pulls; the second pull solves the puzzle, so a player who leaves after one
// pull finds the lever down on coming back and solves it with the next.
#include "Engine/sprite.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class DemoPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t created = 0;
    static constexpr std::int32_t playing = 1;
    static constexpr std::int32_t solving = 2; // the skip meter hidden, the lever settling
    static constexpr std::int32_t solved = 10;

    static constexpr Rect leverZone{580, 260, 120, 160};
    static constexpr float leverDepth = 10;
    static constexpr std::int32_t leverUp = 0; // the lever's frames
    static constexpr std::int32_t leverDown = 1;
    static constexpr std::int32_t pullsToSolve = 2;
    static constexpr float closingSeconds = 1;
    static constexpr float selectSeconds = 0.1f; // "sfx.select" starts again only after this

    std::int32_t state = idle;
    float timer = 0;
    std::uint8_t solvedByPlay = 0;
    std::uint8_t pulls = 0; // the saved block
    Sprite background;      // "puzzle.background"
    Sprite lever;           // "puzzle.lever"
    bool leverHovered = false;

    DemoPuzzle() = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state >= solving; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state >= solved; }
    bool WasSolvedByPlay() override { return solvedByPlay != 0; }

private:
    // Hides the skip meter and reports the solution to the game state.
    void StartSolving();
};
