#pragma once
// The ice door: three sheets of ice melt as their interactions are done, the last bursts
// into shards, and eight symbol stones become movable. Each stone goes into the ring
// socket of its symbol; with all eight in place the door slides into the wall while the
// screen rumbles, and a click into the open doorway travels to the cave. The puzzle never
// reaches the solved states: its end is that journey.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/ambient/snowcaveentrance.h"
#include "Game/puzzles/icedoorpuzzleitem.h"
#include "Game/puzzles/icedoorsocket.h"
#include "Game/puzzles/iceshatter.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class IceDoorPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t stoneCount = 8;
    static constexpr std::int32_t socketCount = 16;
    static constexpr std::int32_t ringCount = 8; // sockets 0 to 7; 8 to 15 are the block
    static constexpr std::int32_t sheetCount = 3;
    static constexpr float socketRadius = 32;
    static constexpr float holdSeconds = 0.2f;
    static constexpr float sheetFadeSeconds = 0.15f;
    static constexpr float doorSeconds = 5;
    static constexpr float doorwaySeconds = 3;

    std::uint8_t savedByte = 0; // always 0
    Sprite background;
    Sprite door;
    Sprite doorMask;
    Sprite symbols;
    Sprite sheets[sheetCount];
    IceShatter shatter;
    ParticleEmitter glitter;
    ParticleShader0 glitterShader;
    Snow_CaveEntrance snow;
    MemObjPoolFixed<IceDoorPuzzleItem> stones;
    MemObjPoolFixed<IceDoorSocket> sockets;
    // 0 ice, 1 playing, 3 solved, 4 door opening, 5 doorway open, 6 travelling
    std::int32_t state = -1;
    float stateTimer = 0;
    float holdTimer = 0;
    float doorTimer = 0;
    float doorTravel = 0; // 0 to 1
    std::int32_t hovered = -1; // the stone in the socket under the pointer
    std::int32_t held = -1;
    bool solvedByPlay = false;

    IceDoorPuzzle() = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || held >= 0 || state >= 6; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay; }

    // Reads the saved byte back and applies the done ice interactions.
    void LoadState();

private:
    static constexpr std::int32_t startSockets[stoneCount] = {10, 9, 11, 8, 12, 13, 14, 15};
    static constexpr std::int32_t targetSockets[stoneCount] = {0, 1, 5, 6, 4, 2, 7, 3};
    static constexpr float heldDepth = 14;

    void AddSprites();
    void SetUpGlitter();
    void AddStones();
    void Take(std::int32_t stone);
    void Drop(std::int32_t socket);
    void MoveStone(std::int32_t stone, std::int32_t socket);
    void OpenDoor(float seconds);
    void UpdateStones(float seconds);
    bool AllPlaced() const;
};
