#pragma once
// The phoenix eggs: six coloured eggs on seven pedestals, the middle one empty. Once the
// scepter is placed and the eggs are brought, an egg jumps into the empty pedestal when
// it is one or two places away, until every egg stands on the pedestal of its colour.
// Then a book opens on the table, and a click on it opens the storybook at its search.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/ambient/shardbook.h"
#include "Game/effects/minigamehl.h"
#include "Game/puzzles/eggsparkle.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/phoenixpuzzleitem.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class PhoenixPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t eggCount = 6;
    static constexpr std::int32_t pedestalCount = 7;
    static constexpr std::int32_t emptyPedestal = 3;

    ParticleEmitter splatter; // one group a pedestal
    MemObjPoolFixed<ParticleShader0> splatterShaders;
    MemObjPoolFixed<EggSparkle> sparkles;
    Sprite background;
    Sprite closed; // the book's cover
    Sprite table;
    Sprite scepter;
    Sprite book;
    Sprite pedestalRow;
    MinigameHL bookHighlight;
    ShardBook storybook;
    MemObjPoolFixed<PhoenixPuzzleItem> eggs;
    MemPodPool<PhoenixPedestal> pedestals;
    // 0 waiting for the scepter, 1 for the eggs, 2 playing, 3 solving, 4 book ready,
    // 5 storybook open
    std::int32_t state = -1;
    float stateTimer = 0;
    Vector2 pedestalHome{119, 458};
    Vector2 scepterHome{170, 427};
    float rise = 56; // of the pedestals still to come up
    std::int32_t hovered = -1;
    std::uint8_t solvedByPlay = 0;

    PhoenixPuzzle();
    ~PhoenixPuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state >= 5; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay != 0; }

    // Applies what the scene's interactions have done: the scepter placed, the eggs
    // brought, the puzzle solved.
    void SyncWithZones();
    // The pedestal of the egg's colour.
    static std::int32_t HomeOf(std::int32_t egg) { return egg < emptyPedestal ? egg : egg + 1; }
    // The empty pedestal one place away, else two (the right one before the left), or -1.
    std::int32_t FindMove(std::int32_t egg) const;

private:
    static constexpr float outlineBelow = 0.1f;
    static constexpr float sparkleDepth = 10.5f;
    static constexpr float fadeSeconds = 0.2f;
    static constexpr float hoveredGlow = 0.8f;
    static constexpr float hoverVolume = 0.5f;
    static constexpr std::int32_t scepterAct = 0;
    static constexpr std::int32_t eggsAct = 1;
    static constexpr std::int32_t solvedAct = 2;

    void AddSprite(Sprite& sprite, const char* key, float x, float y, float depth);
    void AddPedestal(std::int32_t i, const ImageInfo& splash);
    void AddEgg(std::int32_t egg, std::int32_t pedestal, const ImageInfo& frames);
    void PutEgg(std::int32_t egg, std::int32_t pedestal);
    void PointAtEggs(std::int32_t previous);
    void UpdateEgg(std::int32_t e, float seconds);
    void UpdateSparkles(float seconds);
};
