#pragma once
// The fountain: twenty carved stones on two rings of ten places around the basin. Stones
// belong together in pairs, and a pair is matched when its stones lie one behind the
// other on one spoke. Three stones are missing until the first interaction brings them;
// then the player swaps two resting stones by clicking one and then the other, and they
// spiral into each other's places. With every pair settled the fountain rumbles.
#include "Engine/sprite.h"
#include "Game/puzzles/fountainpuzzleitem.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class FountainPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t stoneCount = 20;
    static constexpr std::int32_t ringSize = 10;

    std::uint8_t savedByte = 0xFF; // the saved block; nothing changes it
    Sprite background;
    Sprite empty; // the basin before the missing stones come
    MemObjPoolFixed<FountainPuzzleItem> stones;
    MemPodPool<FountainSocket> sockets;
    Vector2 centre; // of the rings
    // 0 three stones missing, 1 swapping, 3 solved, 5 rumbling, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float rumbleTimer = 0;
    std::int32_t hovered = -1;
    std::int32_t selected = -1;
    std::uint8_t solvedByPlay = 0;

    FountainPuzzle();
    ~FountainPuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state >= 4; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state >= 10; }
    bool WasSolvedByPlay() override { return solvedByPlay != 0; }

    Vector2 GetSocketPosition(std::int32_t socket) const;
    // Reads the saved byte; once the missing stones have come, every stone shows.
    void LoadState();
    // The stone whose pair this one completes.
    static std::int32_t PartnerOf(std::int32_t stone);
    // Resting and lying across the rings on one spoke from its partner, which rests too.
    bool IsMatched(std::int32_t stone) const;

private:
    static constexpr std::int32_t tileSize = 100;
    static constexpr float emptyDepth = 1;
    static constexpr float restingDepth = 5;
    static constexpr float hoveredDepth = 10;
    static constexpr float selectedDepth = 15;
    static constexpr float fadeSeconds = 0.2f;
    static constexpr float glideSeconds = 1.4f;
    static constexpr float closingSeconds = 1.5f;
    static constexpr float selectVolume = 0.2f;
    static constexpr float selectedGlow = 0.8f;
    static constexpr float hoveredGlow = 0.5f;

    void AddStone(std::int32_t i, const ImageInfo& tiles);
    void ClickStone(std::int32_t i);
    // Whether the stone has settled.
    bool UpdateStone(std::int32_t i, float seconds, float& glidingDepth);
    void Glide(FountainPuzzleItem& stone);
    void Rumble(float seconds);
};
