#pragma once
// The cellar shelves: sixteen vegetable tiles of four kinds in four rows of four. The
// player selects a tile, then another, to swap their vegetables, until no row and no
// column holds a kind twice. A riddle beside the shelves tells how. Nothing is kept
// between visits.
#include "Engine/sprite.h"
#include "Game/puzzles/cellartile.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/tilesparkle.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class CellarPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t side = 4;
    static constexpr std::int32_t tileCount = side * side;
    static constexpr float tileRadius = 44;
    static constexpr float readySeconds = 0.2f;
    static constexpr float closingSeconds = 2;
    static constexpr std::int32_t tileCursor = 3;
    static constexpr std::int32_t riddleCursor = 15;
    static constexpr FRect riddleZone{948, 300, 150, 120};

    Sprite background; // "puzzle.background"
    MemObjPoolFixed<CellarTile> tiles; // row by row
    MemObjPoolFixed<TileSparkle> sparkles; // one per tile
    // -1 idle, 0 created, 1 playing, 2 solved, 5 closing, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    std::int32_t hoveredTile = -1;
    std::int32_t selectedTile = -1;
    bool gridSolved = false; // no row or column held a kind twice at the last check

    CellarPuzzle() = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    // An act runs while a clicked tile's button is still down.
    bool IsBusy() override { return busyState >= 0 || state >= 4; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return gridSolved; }

    // No row and no column holds a kind twice.
    bool IsGridSolved() const;

private:
    static constexpr float tileDepth = 5;
    static constexpr float sparkleDepth = 6;
    static constexpr float hoverVolume = 0.08f;

    // The wanted cursor, or -1.
    std::int32_t HandleTiles(float x, float y);
    void ClickTile(std::int32_t tile);
    std::int32_t HandleRiddle(float x, float y);
    void UpdateTile(std::int32_t i, float seconds);
};
