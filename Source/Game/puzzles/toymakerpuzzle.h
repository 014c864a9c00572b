#pragma once
// The toy maker: five picture blocks in a row, seen in perspective. Once the first
// interaction is done a cover rolls away; each click on a block turns its next face to
// the front, and the puzzle is solved when every block shows its wanted face.
#include "Engine/sprite.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/toyblock.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class ToyMakerPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t blockCount = 5;
    static constexpr std::int32_t wantedSteps[blockCount] = {3, 1, 0, 1, 2};

    Camera camera;
    Sprite background;
    Sprite key;
    Sprite plate;
    Sprite cover;
    MemObjPoolFixed<ToyBlock> blocks;
    Vector3 placement;
    Vector3 angles; // degrees about the camera's own X, Y and Z axes
    // 0 waiting, 1 playing, 2 solved, 3 closing, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float coverFraction = 0; // 1: rolled away
    std::int32_t hovered = -1;
    bool solvedByPlay = false; // every frame: whether each block shows its wanted face

    ToyMakerPuzzle();
    ~ToyMakerPuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state >= 4; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay; }

private:
    static constexpr std::int32_t startAct = 0;
    static constexpr float farPlane = 100000;
    static constexpr float closingSeconds = 1;

    void UpdateCover(float seconds);
};
