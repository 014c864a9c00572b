#pragma once
// The bird perches: six birds hop from their home perches to start perches as the puzzle
// opens, and the player sends them home one by one in the order of their numbers. A bird
// sent home out of turn lands, and then every bird at home hops back out. With all six
// home a key fades in, and the puzzle ends once the player takes it.
#include "Engine/sprite.h"
#include "Game/puzzles/birdpuzzleitem.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class BirdPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t birdCount = 6;
    static constexpr std::int32_t hoveringBird = 3; // glides and hovers instead of hopping

    std::uint8_t savedBlock[2] = {0xFF, 0xFF}; // read back, never used or stored
    Sprite background;
    Sprite textPanel;
    Sprite key;
    MemObjPoolFixed<BirdPuzzleItem> birds;
    // 0 created, 1 playing, 2 birds moving, 3 solved, 4 waiting for the key, 5 closing,
    // 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float totalTime = 0;
    std::int32_t hovered = -1;
    bool solvedByPlay = false;

    BirdPuzzle();
    ~BirdPuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override;
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay; }

private:
    static constexpr float shadowDepth = 3;
    static constexpr float keyFadeSeconds = 0.15f;
    static constexpr float closingSeconds = 2;
    static constexpr std::int32_t solvedAct = 0;
    static constexpr std::int32_t keyAct = 1;

    void AddBird(std::int32_t i);
    void PickBird();
    // Once every bird rests: those home out of turn hop back out, or play goes on.
    void JudgeOrder();
    bool AllHomeBound() const;
};
