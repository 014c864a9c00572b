#pragma once
// The toy shelf: twelve compartments holding 24 toy halves, all mixed up, two of them
// missing until the player has put them in. Clicking one half and then another swaps
// them; both halves of a toy in that toy's own compartment form the toy. With every toy
// formed the glass slides aside from the wand, and once the wand is taken the puzzle
// closes. Nothing is saved: each entry starts from the done flags of the interactions.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/toyeffect.h"
#include "Game/puzzles/toyshelfcompartment.h"
#include "Game/puzzles/toyshelfposition.h"
#include "Game/puzzles/toyshelfpuzzleitem.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class ToyShelfPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t halfCount = 24;
    static constexpr std::int32_t toyCount = 12;

    ParticleEmitter sparkles; // about the wand
    ParticleShader0 sparkleShader;
    Sprite background;
    Sprite wand;
    Sprite glass;
    MemObjPoolFixed<ToyShelfPuzzleItem> halves; // toy k is halves 2k and 2k + 1
    MemPodPool<ToyShelfPosition> positions;
    MemObjPoolFixed<Sprite> toys;
    MemObjPoolFixed<ToyEffect> toyEffects;
    MemPodPool<ToyShelfCompartment> compartments;
    // 0 waiting for the missing halves, 1 playing, 2 solved, 3 glass open, 4 wand taken,
    // 5 closing, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float glowClock = 0;
    float glassSlide = 0; // 0 closed, 1 open
    std::int32_t hovered = -1;
    std::int32_t selected = -1;
    std::uint8_t solvedByPlay = 0;

    ToyShelfPuzzle();
    ~ToyShelfPuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override;
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay != 0; }

    // Where half i lies when the puzzle starts.
    static std::int32_t StartPosition(std::int32_t half);

private:
    static constexpr std::int32_t columns = 3; // of compartments
    static constexpr std::int32_t halfWidth = 128;
    static constexpr std::int32_t sheetRows = 3;
    static constexpr float shadowDepth = 2;
    static constexpr float restingDepth = 5;
    static constexpr float hoveredDepth = 10;
    static constexpr float selectedDepth = 15;
    static constexpr float outlineBelow = 2;
    static constexpr float appearSeconds = 0.2f;
    static constexpr float wandFadeSeconds = 0.2f;
    static constexpr float selectedGlow = 0.8f;
    static constexpr float hoveredGlow = 0.5f;
    static constexpr float selectVolume = 0.2f;
    static constexpr float selectRepeat = 0.1f;
    static constexpr std::int32_t solvedAct = 2;

    // Where toy k's picture lies, on the shelf and in "puzzle.toys" alike.
    static FRect ToyRect(std::int32_t k);
    void SetUpSparkles();
    void AddPlaces();
    void AddHalves();
    void AddToys();
    void TakeDoneActs();
    void ClickHalf(std::int32_t h);
    // Whether the half counts as gone after this update.
    bool UpdateHalf(std::int32_t h, float seconds, float& movingDepth);
    void FormToyWithPartner(std::int32_t h);
    // A quarter turn about its target while closing in.
    void SwingHalf(std::int32_t h, float& movingDepth);
    void UpdateScenery(float seconds);
};
