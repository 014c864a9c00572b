#include "Game/puzzles/blacksmithpuzzle.h"

#include "Game/core/players.h"
#include "Strevan/Common/mathutil.h"
#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr PixelPoint plateCentres[BlacksmithPuzzle::plateCount] = {
    {251, 109}, {274, 294}, {429, 173}, {611, 194}, {387, 412}, {524, 318}, {737, 291}, {486, 511},
    {586, 421}, {552, 578}, {701, 578}, {796, 607}, {799, 502}, {922, 502}, {913, 602}, {1007, 603},
};
constexpr PixelPoint resetButton{640, 80};

// The blacksmith's floor in the room, its art and sounds loaded.
class BlacksmithPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.plates", 1024, 1024);
        AddTexture("puzzle.knight", 64, 96);
        for (const char* name : {"flare4", "flare5", "dust2", "lightray"})
            AddTexture(name, 32, 32);
        for (const char* name : {"sfx.select", "sfx.move0", "sfx.move1", "sfx.move2", "sfx.move3",
                                 "sfx.puzzle.arrive", "sfx.puzzle_solved"})
            AddSound(name);
        LoadPuzzle(u"Smithy", "Game/Puzzle/Blacksmith");
        EnterPuzzle();
        Wait(0.1f);
    }

    BlacksmithPuzzle& Smith() { return *Puzzle<BlacksmithPuzzle>(); }

    void ClickPlate(int plate) { Click(plateCentres[plate].x, plateCentres[plate].y); }

    // Clicks the plates in order, a step of 1.5 s apart: 91 frames, since 90 frames of
    // 1/60 s add up to a little less than 1.5 s in single precision.
    void Walk(const std::vector<int>& plates)
    {
        for (const int plate : plates) {
            ClickPlate(plate);
            Wait(1.5f - frameSeconds);
        }
    }

    // The plates the knight stands on, once for each plate it reaches, for that long.
    std::vector<int> PlatesReached(float seconds)
    {
        std::vector<int> reached;
        for (float t = 0; t < seconds; t += frameSeconds) {
            Wait(frameSeconds);
            if (reached.empty() || reached.back() != Smith().currentPlate)
                reached.push_back(Smith().currentPlate);
        }
        return reached;
    }
};

TEST_F(BlacksmithPuzzleTest, TheHostMakesItForItsPath)
{
    ASSERT_NE(Puzzle<BlacksmithPuzzle>(), nullptr);
    EXPECT_EQ(host.puzzleIndex, 1);
    EXPECT_EQ(Smith().state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
}

// Both full walks from plate 0 end on plate 15: the puzzle reports "Puzzle", closes two
// seconds later and is counted once, as played.
TEST_F(BlacksmithPuzzleTest, EveryPlateOnceEndingOnTheLastSolves)
{
    const std::vector<int> walks[] = {
        {0, 1, 2, 3, 6, 8, 5, 4, 7, 9, 10, 11, 12, 13, 14, 15},
        {0, 1, 4, 5, 2, 3, 6, 8, 7, 9, 10, 11, 12, 13, 14, 15},
    };
    for (const std::vector<int>& walk : walks) {
        SCOPED_TRACE(::testing::PrintToString(walk));
        LoadPuzzle(u"Smithy", "Game/Puzzle/Blacksmith");
        EnterPuzzle();
        Wait(0.1f);
        const std::int32_t playedBefore = GetCurrentProfile()->GetStats()->gamePuzzlesFinished;
        Walk(walk);
        Wait(0.1f);
        EXPECT_EQ(Smith().currentPlate, 15);
        EXPECT_TRUE(Interaction(u"Smithy", u"Puzzle").done);
        EXPECT_EQ(Started("sfx.puzzle.arrive"), 1);
        EXPECT_FALSE(Smith().IsSolved()) << "closing for two seconds";
        Wait(2);
        EXPECT_EQ(Smith().state, 10);
        EXPECT_TRUE(Smith().WasSolvedByPlay());
        Wait(0.5f);
        EXPECT_EQ(GetCurrentProfile()->GetStats()->gamePuzzlesFinished, playedBefore + 1);
        EXPECT_TRUE(state.GetPendingLocation().Equals(room));
        started.clear();
    }
}

// The way home takes the first route that the link slots find, a plate every 0.3 s,
// and frees every plate at plate 0.
TEST_F(BlacksmithPuzzleTest, ResetWalksHomeByTheSlotOrderRoute)
{
    struct Case {
        std::vector<int> walk;
        std::vector<int> home; // from the plate the walk ends on
    };
    const Case cases[] = {
        {{2, 5, 8, 7, 9, 10, 12, 13}, {13, 12, 10, 9, 7, 4, 1, 0}},
        {{2, 5, 8}, {8, 5, 2, 0}},
        {{2, 3, 6}, {6, 3, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.walk));
        Walk(c.walk);
        ASSERT_EQ(Smith().currentPlate, c.walk.back());
        ASSERT_EQ(Smith().state, 1);
        Click(resetButton.x, resetButton.y);
        ASSERT_EQ(Smith().state, 3);
        const float walkSeconds = 0.3f * static_cast<float>(c.home.size() - 1);
        EXPECT_EQ(PlatesReached(walkSeconds - 0.05f), std::vector<int>(c.home.begin(), c.home.end() - 1));
        Wait(0.1f);
        EXPECT_EQ(Smith().currentPlate, 0);
        EXPECT_EQ(Smith().state, 1);
        for (std::int32_t i = 0; i < Smith().plates.count; ++i)
            EXPECT_EQ(Smith().plates[i].use, BlacksmithPlate::free) << "plate " << i;
    }
}

// Stuck on plate 15 with plates unused, the knight sets off home in the frame it
// arrives, by the route 14, 11, 10, 9, 7, 4, 1, 0, and the plates' glows fade.
TEST_F(BlacksmithPuzzleTest, AWalkStuckOnTheLastPlateGoesHomeAtOnce)
{
    Walk({2, 5, 8, 7, 9, 10, 11, 14});
    ClickPlate(15);
    Wait(1.4f);
    ASSERT_EQ(Smith().state, 2);
    for (int i = 0; i < 12 && Smith().currentPlate != 15; ++i)
        Wait(frameSeconds);
    ASSERT_EQ(Smith().currentPlate, 15);
    EXPECT_EQ(Smith().state, 3) << "in the frame of the arrival";
    EXPECT_EQ(Smith().targetPlate, 14);
    for (std::int32_t i = 0; i < Smith().locks.count; ++i)
        EXPECT_NE(Smith().locks[i].state, 0) << "no glow left at plate " << i;
    EXPECT_EQ(PlatesReached(0.3f * 8 - 0.05f), (std::vector<int>{15, 14, 11, 10, 9, 7, 4, 1}));
    Wait(0.1f);
    EXPECT_EQ(Smith().currentPlate, 0);
    EXPECT_FALSE(Interaction(u"Smithy", u"Puzzle").done);
}

// A step eases in and out over 1.5 s; the way home is walked evenly, 0.3 s a plate.
TEST_F(BlacksmithPuzzleTest, TheKnightEasesAlongAStepAndWalksHomeEvenly)
{
    const auto along = [this](int from, int to) {
        const float dx = static_cast<float>(plateCentres[to].x - plateCentres[from].x);
        return (Smith().knight.x - static_cast<float>(plateCentres[from].x)) / dx;
    };
    Press(plateCentres[2].x, plateCentres[2].y); // the step's first 1/60 s
    Wait(0.3f - frameSeconds);
    EXPECT_NEAR(along(0, 2), EaseInOut(0.2f), 0.005f);
    Wait(0.45f);
    EXPECT_NEAR(along(0, 2), 0.5f, 0.005f);
    Release(plateCentres[2].x, plateCentres[2].y);
    Wait(1);
    Click(resetButton.x, resetButton.y); // the walk's first 1/60 s
    Wait(0.15f - frameSeconds);
    EXPECT_NEAR(along(2, 0), 0.5f, 0.005f);
}

// A long frame on the way home: the time past the step's 0.3 s counts towards the next.
TEST_F(BlacksmithPuzzleTest, TheTimePastAStepHomeCarriesOver)
{
    Walk({2, 5, 8});
    Click(resetButton.x, resetButton.y);
    ASSERT_EQ(Smith().state, 3);
    Smith().stateTimer = 0.5f - frameSeconds;
    Wait(frameSeconds);
    EXPECT_EQ(Smith().currentPlate, 5);
    EXPECT_NEAR(Smith().stateTimer, 0.2f, 1e-4f);
}

TEST_F(BlacksmithPuzzleTest, FindWayHomeFromEachEndOfTheFloor)
{
    struct Case {
        int from;
        std::vector<int> route;
    };
    const Case cases[] = {
        {15, {14, 11, 10, 9, 7, 4, 1, 0}},
        {13, {12, 10, 9, 7, 4, 1, 0}},
        {8, {5, 2, 0}},
        {6, {3, 2, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> route;
        for (int at = c.from; at != 0 && route.size() < 16;)
            route.push_back(at = Smith().FindWayHome(at));
        EXPECT_EQ(route, c.route) << "from " << c.from;
    }
}

// "Reset" while the knight stands on plate 0, steps or walks home changes nothing.
TEST_F(BlacksmithPuzzleTest, ResetOnlyAwayFromHomeWhileWaiting)
{
    Click(resetButton.x, resetButton.y);
    EXPECT_EQ(Smith().state, 1);
    EXPECT_EQ(Started("sfx.move0") + Started("sfx.move1") + Started("sfx.move2") + Started("sfx.move3"), 0);

    ClickPlate(2);
    ASSERT_EQ(Smith().state, 2);
    Click(resetButton.x, resetButton.y);
    EXPECT_EQ(Smith().state, 2);
    EXPECT_EQ(Smith().targetPlate, 2);

    Wait(1.5f);
    Click(resetButton.x, resetButton.y);
    ASSERT_EQ(Smith().state, 3);
    const float timer = Smith().stateTimer;
    Click(resetButton.x, resetButton.y);
    EXPECT_EQ(Smith().state, 3);
    EXPECT_GT(Smith().stateTimer, timer) << "the walk home goes on";
}

// A free plate not linked to the knight's: the press only makes the puzzle busy until the
// button is up, and the ghost over it is tinted red; over a linked plate it is not.
TEST_F(BlacksmithPuzzleTest, AnUnlinkedPlateTintsTheGhostAndOnlyHoldsThePress)
{
    MoveTo(plateCentres[5].x, plateCentres[5].y);
    EXPECT_EQ(Smith().hoveredPlate, 5);
    EXPECT_FLOAT_EQ(Smith().ghost.GetAlpha(0), 0.5f);
    EXPECT_FLOAT_EQ(Smith().ghost.GetAlpha(1), 0.7f);
    EXPECT_EQ(Smith().ghost.colour, 0xFFFF0000u);
    EXPECT_EQ(mouse.RequestedCursor(), BlacksmithPuzzle::plateCursor);

    Press(plateCentres[5].x, plateCentres[5].y);
    EXPECT_TRUE(Smith().IsBusy());
    EXPECT_EQ(Smith().state, 1);
    Release(plateCentres[5].x, plateCentres[5].y);
    EXPECT_FALSE(Smith().IsBusy());
    EXPECT_EQ(Smith().currentPlate, 0);

    MoveTo(plateCentres[1].x, plateCentres[1].y);
    EXPECT_FLOAT_EQ(Smith().ghost.GetAlpha(0), 0.5f);
    EXPECT_FLOAT_EQ(Smith().ghost.GetAlpha(1), 0);
}

// The knight's own plate and used plates are never under the pointer: no ghost, no
// cursor, no sound. A newly hovered free plate plays "sfx.select" once.
TEST_F(BlacksmithPuzzleTest, OnlyFreePlatesAwayFromTheKnightAreHovered)
{
    MoveTo(plateCentres[0].x, plateCentres[0].y);
    EXPECT_EQ(Smith().hoveredPlate, -1);
    EXPECT_FLOAT_EQ(Smith().ghost.GetAlpha(0), 0);
    EXPECT_EQ(Started("sfx.select"), 0);

    MoveTo(plateCentres[2].x + 45, plateCentres[2].y);
    EXPECT_EQ(Smith().hoveredPlate, 2) << "45 px from the centre";
    MoveTo(plateCentres[2].x + 46, plateCentres[2].y);
    EXPECT_EQ(Smith().hoveredPlate, -1) << "46 px from the centre";
    MoveTo(plateCentres[2].x, plateCentres[2].y);
    MoveTo(plateCentres[2].x + 5, plateCentres[2].y);
    EXPECT_EQ(Started("sfx.select"), 2) << "once for each time the plate came under the pointer";

    Walk({2});
    for (const int plate : {0, 2}) {
        MoveTo(plateCentres[plate].x, plateCentres[plate].y);
        EXPECT_EQ(Smith().hoveredPlate, -1) << "plate " << plate;
        EXPECT_EQ(mouse.RequestedCursor(), 0) << "plate " << plate;
    }
}

// The skip meter shows from the first frame of play, so its button skips whatever the
// knight does: the puzzle closes where the knight stands, is not solved by play and
// counts as skipped.
TEST_F(BlacksmithPuzzleTest, TheOfferedSkipAlwaysSkips)
{
    const struct {
        const char* what;
        std::int32_t state;
        std::function<void()> before;
    } cases[] = {
        {"waiting", 1, [] {}},
        {"stepping", 2, [this] { ClickPlate(1); }},
        {"walking home", 3,
         [this] {
             Walk({1, 2});
             Click(resetButton.x, resetButton.y);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (Smith().state != 1) {
            host.SceneExit();
            LoadPuzzle(u"Smithy", "Game/Puzzle/Blacksmith");
            EnterPuzzle();
            Wait(0.1f);
        }
        c.before();
        ASSERT_EQ(Smith().state, c.state);
        const std::int32_t plate = Smith().currentPlate;
        const std::int32_t skippedBefore = GetCurrentProfile()->GetStats()->gamePuzzlesSkipped;
        SkipNow();
        Wait(0.1f);
        EXPECT_EQ(Smith().currentPlate, plate);
        EXPECT_TRUE(Interaction(u"Smithy", u"Puzzle").done);
        Wait(2.5f);
        EXPECT_TRUE(Smith().IsSolved());
        EXPECT_FALSE(Smith().WasSolvedByPlay());
        EXPECT_EQ(GetCurrentProfile()->GetStats()->gamePuzzlesSkipped, skippedBefore + 1);
    }
}

// With every spark effect still showing sparks the knight's step starts no burst; one
// free effect takes the next burst at the knight.
TEST_F(BlacksmithPuzzleTest, NoTrailBurstWhileEverySparkEffectIsBusy)
{
    const float count[2] = {5, 5}, spacing[2] = {0, 0}, life[2] = {10, 10}, speed[2] = {0, 0};
    for (const bool oneFree : {false, true}) {
        SCOPED_TRACE(oneFree);
        for (std::int32_t i = 0; i < Smith().sparks.count; ++i) {
            Sparks& trail = Smith().sparks[i];
            trail.Stop();
            const Vector3 at{0, 0, 640}, direction{1, 0, 0}, axis{0, 0, -1};
            trail.Start(&at, &direction, &axis, 1, 1);
            if (!(oneFree && i == 7))
                trail.Emit(count, spacing, life, speed);
        }
        ClickPlate(oneFree ? 4 : 1);
        Wait(0.5f);
        for (std::int32_t i = 0; i < Smith().sparks.count; ++i) {
            const bool moved = Smith().sparks[i].origin.x != 0;
            EXPECT_EQ(moved, oneFree && i == 7) << "effect " << i;
        }
        Wait(1);
    }
}

// The one saved byte is read back and never written: a preset block stays as it was
// through play, leaving and a save.
TEST_F(BlacksmithPuzzleTest, APresetBlockIsReadAndLeftUnchanged)
{
    SetSceneBytes({0x5A, 0x01});
    EnterPuzzle();
    Wait(0.1f);
    EXPECT_EQ(Smith().savedBlock, 0x5A);
    Walk({1, 2});
    SaveAndReenter();
    EXPECT_EQ(SceneBytes(), (std::vector<std::uint8_t>{0x5A, 0x01}));
    EXPECT_EQ(Smith().savedBlock, 0x5A);
    EXPECT_EQ(Smith().currentPlate, 0) << "no progress is kept";
}

// Entered afresh, the knight walks every plate once to the last; the plates it left glow,
// and the puzzle closes.
TEST_F(BlacksmithPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/blacksmithpuzzle.draws", "BlacksmithPuzzle", 2);
    this->course = &course;
    frameLength = 4 * frameSeconds;
    LoadPuzzle(u"Smithy", "Game/Puzzle/Blacksmith");
    EnterPuzzle();
    Wait(0.1f);
    for (const int plate : {0, 1, 2, 3, 6, 8, 5, 4, 7, 9, 10, 11, 12, 13, 14, 15}) {
        course.Note("click plate " + std::to_string(plate) + " at " + std::to_string(plateCentres[plate].x) + "," +
                    std::to_string(plateCentres[plate].y));
        ClickPlate(plate);
        Wait(1.5f - frameLength);
    }
    ASSERT_TRUE(SolvedWithin(Smith(), 150));
    course.Check();
}

// The paths that do not solve: a press on a plate not linked to the knight's (the ghost
// red, nothing moves), "Reset" after two steps (the glows fade, the knight walks home a
// plate every 0.3 s), then a walk that ends stuck on plate 1 and goes home at once.
TEST_F(BlacksmithPuzzleTest, DrawsAWrongPlateAResetAndAStuckWalk)
{
    DrawCourse course(shader, "Game/puzzles/records/blacksmithpuzzlereset.draws", "BlacksmithPuzzle", 0.3f);
    this->course = &course;
    frameLength = 4 * frameSeconds;
    const auto note = [&](const std::string& what, int plate) {
        course.Note(what + " plate " + std::to_string(plate) + " at " + std::to_string(plateCentres[plate].x) + "," +
                    std::to_string(plateCentres[plate].y));
    };
    note("the pointer over the unlinked", 8);
    MoveTo(plateCentres[8].x, plateCentres[8].y);
    Wait(0.3f);
    note("a press on the unlinked", 8);
    ClickPlate(8);
    Wait(0.3f);
    ASSERT_EQ(Smith().currentPlate, 0);
    for (const int plate : {2, 3}) {
        note("click", plate);
        ClickPlate(plate);
        Wait(1.5f - frameLength);
    }
    ASSERT_EQ(Smith().currentPlate, 3);
    course.Note("click \"Reset\" at " + std::to_string(resetButton.x) + "," + std::to_string(resetButton.y) +
                ": the knight walks home by 2");
    Click(resetButton.x, resetButton.y);
    Wait(0.9f);
    ASSERT_EQ(Smith().currentPlate, 0);
    for (const int plate : {2, 5, 4, 1}) {
        note("click", plate);
        ClickPlate(plate);
        Wait(1.5f - frameLength);
    }
    course.Note("stuck on plate 1: home at once");
    Wait(0.6f);
    ASSERT_EQ(Smith().currentPlate, 0);
    ASSERT_EQ(Smith().state, 1);
    course.Check();
}

} // namespace
