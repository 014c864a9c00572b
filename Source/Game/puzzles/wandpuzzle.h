#pragma once
// The wand table: five element tokens on the corners of a pentagon. Once the tokens and
// the three ingredients are placed, the player swaps tokens by clicking two corners.
// When every token lies next to the one that follows it, the links turn into the lines
// of a pentagram and rune beams join each token to its successor; with every token two
// corners from its successor the wand is forged: the tokens stream into the middle and
// towards the viewer, the picture shakes, and the wand lies on the table until taken.
// Nothing is kept between visits: each entry reads the interactions' done flags.
#include "Engine/layermanager.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/ambient/candleflame.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/runebeam.h"
#include "Game/puzzles/wandpuzzleitem.h"
#include "Game/puzzles/wandpuzzleslot.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class WandPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t tokenCount = 5;
    static constexpr float swapSeconds = 1;
    static constexpr float forgingSeconds = 3;
    static constexpr float shakeSeconds = 4;
    static constexpr float closingSeconds = 1.5f;
    static constexpr float cornerBox = 128;

    Camera camera;
    LayerManager ownLayers; // everything but the background and the forging
    Sprite background;
    Sprite ash;
    Sprite feather;
    Sprite twig;
    Sprite wand;
    Sprite charr;
    Sprite ring; // marks the selected corner
    ParticleEmitter forge;
    MemObjPoolFixed<ParticleShader0> forgeShaders; // shader i drives group i
    MemObjPoolFixed<WandPuzzleItem> tokens;
    MemObjPoolFixed<WandPuzzleSlot> corners;
    MemObjPoolFixed<RuneBeam> beams; // beam i joins token i to token i + 1
    MemObjPoolFixed<Sprite> links;
    MemObjPoolFixed<CandleFlame> flames;
    Vector2 centre;
    // 0 waiting for the placements, 1 playing, 2 solved, 3 forging, 7 wand on the table,
    // 8 closing, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float pulseClock = 0;
    float emissionCarry = 0;
    float shakeClock = 0;
    float shakeDuration = 0;
    std::int32_t hoveredCorner = -1;
    std::int32_t selectedCorner = -1;
    std::uint8_t ringFormed = 0; // kept for the visit once formed
    std::uint8_t wandMade = 0;

    WandPuzzle();
    ~WandPuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state >= 8; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return wandMade != 0; }

    // Steps around the pentagon between two corners: 0, 1 or 2.
    static std::int32_t CornerSteps(std::int32_t a, std::int32_t b);
    // Token i's corner is corners[i]: every token beside its successor, or two corners
    // from it.
    static bool IsRing(const std::int32_t (&corners)[tokenCount]);
    static bool IsStar(const std::int32_t (&corners)[tokenCount]);

private:
    static constexpr float beamDepth = 10;
    static constexpr std::int32_t tokensAct = 0;
    static constexpr std::int32_t firstIngredientAct = 1;
    static constexpr std::int32_t solvedAct = 4;
    static constexpr std::int32_t takeWandAct = 5;
    static constexpr float selectVolume = 0.2f;

    void SetUpSprites();
    void AddToken(std::int32_t i, const ImageInfo& frames);
    void SetUpForge();
    void ClickCorner(std::int32_t i);
    void Swap(std::int32_t from, std::int32_t to);
    void UpdateProps(float seconds);
    void UpdateToken(std::int32_t k, bool anyMoving, float seconds);
    void PlaceLink(std::int32_t k, const Vector2& start, const Vector2& end, float seconds);
    void Forge(float seconds);
    void Shake();
    void TokenCorners(std::int32_t (&out)[tokenCount]) const;
};
