#pragma once
// The cauldron seen from above. Each of five dropped elements releases eight drops of
// its colour into the water; with all five in, the pointer stirs them. Drops of a colour
// cling together, other colours push apart; once every colour has gathered into one
// clump the cauldron boils dry, the element runes appear and wait to be taken. Nothing
// is kept between visits: the scene's interactions tell how far the player got.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/effects/distortion.h"
#include "Game/puzzles/blobs.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class CauldronPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t elementCount = 5;
    // The scene's interactions by position: the element drops come first.
    static constexpr std::int32_t solvedAct = 5;
    static constexpr std::int32_t takeRunesAct = 6;
    static constexpr float physicsStep = 0.01f;
    static constexpr float pushStrength = 1200;
    static constexpr float pushRange = 180;

    MemObjPoolFixed<Blobs> groups; // one per element
    MemObjPoolFixed<Sprite> runes; // frames of "puzzle.elements"
    Distortion water;
    ParticleEmitter emitter; // group 0 bubbles, group 1 steam
    ParticleShader0 bubbleShader;
    ParticleShader0 steamShader;
    Sprite background;
    Sprite hooks;
    Sprite empty; // the cauldron boiled dry
    // -1 idle, 0 waiting for the elements, 1 stirring, 2 solved, 3 boiling, 4 runes
    // ready, 6 closing, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float physicsBank = 0; // frame time not yet stepped
    bool solvedByPlay = false;

    CauldronPuzzle() = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    // An act runs while the button is held over the water before the elements are in.
    bool IsBusy() override { return busyState >= 0 || state >= 5; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay; }

    // Groups whose drops form one clump.
    std::int32_t CountGathered() const;

private:
    static constexpr float emptyDepth = 18;
    static constexpr float closingSeconds = 2;

    void SetupBoiling();
    // Starts the groups whose element is in; how many are in.
    std::int32_t BeginDroppedGroups();
    void Boil();
    void RunPhysics(float seconds);
};
