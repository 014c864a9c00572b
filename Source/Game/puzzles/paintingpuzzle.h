#pragma once
// The cottage painting: nothing to play but the scene's two zones. Once the first is
// done the painting turns to its second picture, tilts a little and slides up out of the
// way; once the second is done the plate behind it fades and the puzzle ends. It shows
// no skip meter and is never counted as solved by play.
#include "Engine/sprite.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/mathutil.h"

#include <cstdint>

class PaintingPuzzle : public IPuzzle {
public:
    static constexpr float startY = -32;
    static constexpr float endY = -256;
    static constexpr float endTilt = DegToRad(-2);

    std::uint8_t savedBlock[2] = {}; // read back, never stored
    Sprite background;               // "puzzle.background"
    Sprite painting;                 // "puzzle.painting0"
    Sprite paintingMoved;            // "puzzle.painting1"
    Sprite plate;                    // "puzzle.plates"
    float paintingX = 0; // the painting's top centre
    float paintingY = 0;
    float tilt = 0; // radians
    // -1 idle, 0 waiting, 1 tilting, 3 sliding, 5 plate fading, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    std::uint8_t solvedByPlay = 0; // never set

    PaintingPuzzle() = default;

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
    static constexpr float closingSeconds = 1;

    void Tilt(float seconds);
    void Slide(float seconds);
};
