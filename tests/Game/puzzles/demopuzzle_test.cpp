#include "Game/puzzles/demopuzzle.h"

#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

// The demo's lever board in the room, its art and sounds loaded.
class DemoPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.lever", 240, 160);
        AddSound("sfx.select");
        AddSound("sfx.puzzle_solved");
        LoadPuzzle(u"puzzle_demo", "Game/Puzzle/Demo");
    }

    DemoPuzzle& Demo() { return *Puzzle<DemoPuzzle>(); }
};

// Two pulls of the lever solve the board and it closes.
TEST_F(DemoPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/demopuzzle.draws", "DemoPuzzle");
    this->course = &course;
    EnterPuzzle();
    Wait(0.5f);
    for (int pull = 0; pull < DemoPuzzle::pullsToSolve; ++pull) {
        course.Note("click the lever at 640,340");
        Click(640, 340);
        Wait(0.5f);
    }
    ASSERT_TRUE(SolvedWithin(Demo(), 180));
    course.Check();
}

} // namespace
