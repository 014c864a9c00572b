#pragma once
// The cottage chest: a picture on the lid cut into six tiles, shuffled and turned. Once
// the lid's interaction is done the tiles appear; the player swaps two by clicking one
// and then the other, and turns one with the arrow beside it. With every tile in its own
// place the right way up, the chest opens.
#include "Engine/sprite.h"
#include "Game/puzzles/cottagechestpuzzleitem.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class CottageChestPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t tileCount = 6;
    static constexpr std::int32_t arrowHover = 10; // added to a tile's index

    std::uint8_t savedByte = 0xFF; // the saved block; nothing changes it
    Sprite background;
    Sprite open;
    MemObjPoolFixed<CottageChestPuzzleItem> items;
    MemPodPool<Vector2> cells; // top-left corners
    std::int32_t state = -1; // 0 waiting for the lid, 1 playing, 2 solved, 3 opening, 5 pause, 10 done
    float stateTimer = 0;
    std::int32_t hovered = -1; // a tile, or arrowHover + a tile for its arrow
    std::int32_t selected = -1;
    std::uint8_t solved = 0; // every tile in place, as of the last update

    CottageChestPuzzle();
    ~CottageChestPuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override;
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state >= 10; }
    bool WasSolvedByPlay() override { return solved != 0; }

private:
    static constexpr std::int32_t tileSize = 170;
    static constexpr std::int32_t columns = 3;
    static constexpr float tileDepth = 5;
    static constexpr float hoveredDepth = 16;
    static constexpr float arrowReach = 88; // from the tile's centre towards the board's outer corner
    static constexpr float appearSeconds = 0.2f;
    static constexpr float openSeconds = 0.3f;
    static constexpr float uprightTolerance = DegToRad(10);
    static constexpr float turnCreep = DegToRad(20); // radians a second beside the proportional turn
    static constexpr float selectVolume = 0.2f;

    void TakePointer(std::int32_t previous);
    // Whether the tile took the pointer (and ended the search).
    bool PointAtTile(std::int32_t t, std::int32_t previous, std::int32_t px, std::int32_t py);
    void ClickTile(std::int32_t t);
    void UpdateTile(std::int32_t t, float seconds);
    void GlideTile(CottageChestPuzzleItem& tile, float seconds);
    void TurnTile(CottageChestPuzzleItem& tile, float seconds);
};
