#pragma once
// The puppet's face: four cards, shown one at a time, tell the player which of the
// scene's zones to work next, and the nose grows with every task done. After the fourth
// the card tasks are completed together and a glowing nose shows; once the fifth zone
// is done the eyes open, the mouth too, and the puzzle ends. The puppet greets, talks
// when idle, when its face is clicked and when the player leaves, moving its mouth while
// a line plays.
#include "Engine/sprite.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/pinocchiocard.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class MaskResource;

class PinocchioPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t cardCount = 4;
    static constexpr std::int32_t finishAct = 4;
    static constexpr float noseBaseScale = 0.3f;
    static constexpr float noseGrowth = 0.175f; // for each task done
    static constexpr float exitLine = 624;      // clicks from here down leave the puzzle
    static constexpr Vector2 mouthRest{883, 229};
    static constexpr Vector2 mouthOpen{891, 249};

    std::uint8_t savedBlock = 0; // read back, never stored
    Sprite background;           // "puzzle.background"
    Sprite mouth;
    Sprite eyes;
    Sprite nose;
    Sprite noseGlow;
    Sprite noseShadow;
    MaskResource* faceMask = nullptr; // null: the face takes no click
    MemObjPoolFixed<PinocchioCard> cards;
    // -1 idle, 0 created, 1 tasks, 2 tasks done, 3 waiting for the last zone, 5 closing,
    // 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float idleLineTimer = 0; // until the next idle line
    float flapTimer = 0;     // until the mouth moves again
    Vector2 mouthTarget;
    std::uint8_t solvedByPlay = 0;

    PinocchioPuzzle() = default;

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

private:
    static constexpr float closingSeconds = 2.5f;

    void SetUpSprites();
    // Tasks done among the first four zones.
    std::int32_t CountTasksDone() const;
    void SayIdleLine(float seconds);
    void UpdateCards(std::int32_t tasksDone, float seconds);
    void MoveMouth(float seconds);
    void UpdateNose(std::int32_t tasksDone, float seconds);
};
