#pragma once
// The puzzle host: it makes the puzzle that belongs to the scene's path, runs it on its
// own layers under the in-game panel with the inventory bar, shows the instructions
// behind their emblem or the hint mirror, lets the player skip it with the skip meter or
// leave it by the bottom strip or Escape, and once it is solved plays the solved sound,
// counts it in the profile and travels back to where the player came from. A puzzle
// left unsolved keeps its skip meter's charge in the profile for the next visit.
#include "Engine/layermanager.h"
#include "Game/core/gamerecords.h"
#include "Game/core/igamescene.h"
#include "Game/gameui/puzzleinfo.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/ipuzzle.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <array>
#include <cstdint>
#include <memory>

class KeyboardDevice;
class MouseDevice;

class PuzzleScene : public IGameScene {
public:
    static constexpr float panelDepth = 1010;
    static constexpr float leaveStripHeight = 144; // at the bottom of the screen
    static constexpr std::int32_t leaveCursor = 11; // the south arrow
    static constexpr float solvedMusicFade = 4;    // seconds the music takes to come back
    static constexpr float leavingPause = 0.05f;

    static constexpr std::int32_t stateConstructed = -1;
    static constexpr std::int32_t stateEntered = 0;
    static constexpr std::int32_t statePlaying = 3;
    static constexpr std::int32_t stateSolved = 4;
    static constexpr std::int32_t stateFinishing = 10;
    static constexpr std::int32_t stateLeaving = 11;
    static constexpr std::int32_t stateLeft = 12;

    // The puzzle each scene path makes.
    struct PuzzleRow {
        const char16_t* path;
        std::unique_ptr<IPuzzle> (*make)();
    };
    static const std::array<PuzzleRow, 25> puzzles; // the index is the profile's charge slot

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    UIPanel panel;
    PuzzleInfo info; // the instructions: "Puzzle_" and the last part of the scene's path
    LayerManager layers; // the panel and all the puzzle adds
    std::unique_ptr<IPuzzle> puzzle; // null when the path has none
    std::int32_t puzzleIndex = -1;
    MemObjPoolFixed<ItemPickup> pickups; // what the puzzle's interactions awarded in this frame
    std::int32_t state = stateConstructed;
    float timer = 0;         // seconds in the state
    std::int32_t exitHover = -1; // 0 while the pointer is over the leave strip
    bool restoreCharge = false;  // until the skip meter has its charge back

    PuzzleScene();
    ~PuzzleScene() override = default;

    // The row of the path, compared exactly; -1 for none.
    static std::int32_t FindPuzzle(const WideString& path);

    void SceneEnter() override;
    void SceneExit() override;
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

protected:
    // A new puzzle of the table's row; null for a row whose class is not there yet.
    virtual std::unique_ptr<IPuzzle> MakePuzzle(std::int32_t row);

private:
    void StartAmbience(const SceneInfo& scene);
    void StepStates();
    // Back to the extras, or to the location the puzzle was entered from unless another
    // travel is under way.
    void Leave();
    // The leave strip, Escape and the menu button; true when one of them took the input.
    bool HandleLeaving();
};
