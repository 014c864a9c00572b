#pragma once
// The dartboard lock: once the board is uncovered (the first interaction) the player
// throws darts at a reticle that sways around the pointer. Three darts stuck in the board
// that score 20, 9 and 7, in any order, open the lock. A dart that scores nothing flashes
// the skull of its wedge and knocks every stuck dart out; three stuck darts that are not
// the combination drop out as well.
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/puzzles/dartpuzzledart.h"
#include "Game/puzzles/dartpuzzleitem.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class DartPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t skullCount = 10;
    static constexpr std::int32_t dartCount = 5;
    static constexpr float boardX = 636;
    static constexpr float boardY = 340;
    static constexpr float throwPause = 0.5f;
    static constexpr float flightSeconds = 0.5f;
    static constexpr float lowestAim = 624; // the leave strip starts here

    std::uint8_t savedBlock = 0xFF; // never changed
    Camera camera;
    TextBox8 scoreText;
    Sprite background;
    Sprite reticle;
    float swerveX = 653;
    Vector2 aimTarget;
    Vector2 aim{640, 340};
    float phase1 = 0;
    float phase2 = 0;
    MemObjPoolFixed<DartPuzzleItem> skulls;
    MemObjPoolFixed<DartPuzzleDart> darts;
    // 0 waiting for the board, 1 throwing, 2 solved, 4 closing, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float throwClock = 0;
    bool solvedByPlay = false;

    DartPuzzle();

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

    // The board's wedge of a point, 0 to 19 counter-clockwise from the right.
    static std::int32_t SectorAt(float x, float y);
    // What a dart landing there scores.
    static std::int32_t ScoreAt(float x, float y);

private:
    static constexpr float arcHeight = 3000;
    static constexpr float closingSeconds = 1.5f;

    void AddSkulls();
    void AddDarts();
    void Throw(DartPuzzleDart& dart);
    void Sway(float seconds);
    // Moves the darts; returns the total of the darts in play.
    std::int32_t UpdateDarts(float seconds, bool& missed);
    void Fly(DartPuzzleDart& dart, bool& missed);
    void Land(DartPuzzleDart& dart, bool& missed);
    void JudgeBoard(bool missed);
    void UpdateSkulls(float seconds);
};
