#pragma once
// Matching pairs: twenty-five objects, twelve pairs of like objects and one wanted object
// of a kind that occurs once. Clicking two of a kind makes them vanish; once only the
// wanted object is left, its pick-up zone moves onto it and the puzzle ends when the
// player has taken it. The scene's path chooses the board: the keys or the threads.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/matchingpuzzleitem.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

struct MatchingVariant;

class MatchingPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t objectCount = 25;
    static constexpr std::int32_t pairCount = 12;

    Sprite background;
    Sprite nails; // the keys' board only
    ParticleEmitter glowEmitter; // around the selected object
    ParticleShader0 glow;
    std::uint8_t savedByte = 0xFF; // read back, never used or stored
    WideString wantedItem;
    MemObjPoolFixed<MatchingPuzzleItem> items;
    // 0 starting, 1 playing, 2 solving, 3 waiting for the pick-up, 4 closing, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    std::int32_t hovered = -1;
    std::int32_t selected = -1;
    std::int32_t wantedKind = -1;
    std::uint8_t solvedByPlay = 0;

    MatchingPuzzle();
    ~MatchingPuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state >= 4; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay != 0; }

    // The top-left corner of the object's frame.
    Vector2 FrameCorner(std::int32_t i) const;

private:
    static constexpr float shadowDepth = 4;
    static constexpr float fadeSeconds = 0.2f;
    static constexpr float closingSeconds = 1.5f;
    static constexpr float hoveredGlow = 0.5f;
    static constexpr float selectedGlow = 0.8f;
    static constexpr float selectVolume = 0.2f;

    const MatchingVariant* variant = nullptr;

    void SetUpBoard(const MatchingVariant& board);
    void SetUpGlow();
    void PointAt(std::int32_t i, std::int32_t previous);
    void ClickObject(std::int32_t i);
    // Whether the object is still present.
    bool UpdateObject(MatchingPuzzleItem& item, float seconds);
    void UpdateGlow(float seconds);
};
