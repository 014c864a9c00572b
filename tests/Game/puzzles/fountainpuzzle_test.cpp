/*
 * Plays the fountain puzzle by clicking pairs of stones and checks how they glide, match, sound,
 * save and draw. Sockets 0 to 9 lie on the outer ring and 10 to 19 on the inner one, so sockets k
 * and k + 10 share a spoke, and two partners match when both rest on the same spoke. The fountain
 * waits in state 0 for PlaceStones, is played in state 1, rumbles in state 5 once the pairs are
 * settled or it is skipped, and ends in state 10. The helpers find a stone through its socket, so
 * they work wherever earlier swaps have put it.
 */
#include "Game/puzzles/fountainpuzzle.h"

#include "Strevan/Graphics/shadermanager.h"
#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace {

// The tests complete PlaceStones themselves; Puzzle is looked up by name to see whether the
// fountain has marked it done.
constexpr const char* fountainInteractions =
    "<interaction name=\"PlaceStones\" type=\"custom\"/>"
    "<interaction name=\"Puzzle\" type=\"custom\"/>";

// The fountain in the room; its empty basin of 394 x 440 at (443, 63) puts the rings'
// centre at (640, 283).
class FountainPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.empty", 394, 440);
        AddTexture("puzzle.tiles", 500, 400);
        AddTexture("puzzle.stone", 96, 96);
        AddTexture("puzzle.shadow", 96, 96);
        AddTexture("ui_inventory", 1024, 1024);
        for (const char* name : {"sfx.select", "sfx.swap", "sfx.match", "sfx.puzzle.rumble", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        LoadPuzzle(u"Fountain", "Game/Puzzle/Fountain", fountainInteractions);
    }

    FountainPuzzle& Fountain() { return *Puzzle<FountainPuzzle>(); }
    FountainPuzzleItem& Stone(int i) { return Fountain().stones[i]; }

    // Entered, the missing stones placed and every stone come to rest.
    void Placed()
    {
        EnterPuzzle();
        Complete(u"PlaceStones");
        Wait(0.3f);
        ASSERT_EQ(Fountain().state, 1);
    }

    // Aims at the centre of the stone's socket, rounded to whole pixels, and not at the place
    // where the stone is drawn; the two differ while it glides.
    void ClickStone(int i)
    {
        const Vector2 at = Fountain().GetSocketPosition(Stone(i).socket);
        Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    }
    // A glide takes 1.4 s, so after 1.5 s both stones have landed. Both must be resting when
    // clicked, or no swap begins.
    void Swap(int a, int b)
    {
        ClickStone(a);
        ClickStone(b);
        Wait(1.5f);
    }
    int CountMatched()
    {
        int matched = 0;
        for (int i = 0; i < FountainPuzzle::stoneCount; ++i)
            matched += Stone(i).state == FountainPuzzleItem::matched ? 1 : 0;
        return matched;
    }
    // Frames until the "Puzzle" interaction is done, at most ten seconds of them.
    void WaitForPuzzleDone()
    {
        for (int i = 0; i < 600 && !Interaction(u"Fountain", u"Puzzle").done; ++i)
            Wait(frameSeconds);
        ASSERT_TRUE(Interaction(u"Fountain", u"Puzzle").done);
    }
};

TEST_F(FountainPuzzleTest, ThreeStonesWaitForThePlacingAndNoPairStartsMatched)
{
    EnterPuzzle();
    EXPECT_FLOAT_EQ(Fountain().centre.x, 640);
    EXPECT_FLOAT_EQ(Fountain().centre.y, 283);
    const Vector2 top = Fountain().GetSocketPosition(0);
    EXPECT_NEAR(top.x, 640, 1e-3f);
    EXPECT_NEAR(top.y, 283 - 220, 1e-3f);
    // Socket 12 is two steps of 36 degrees from the top of the inner ring, at 90 - 72 = 18 degrees
    // and radius 158, which is about (790.3, 234.2). The y term is subtracted because the screen's
    // y grows downwards.
    const Vector2 inner = Fountain().GetSocketPosition(12);
    EXPECT_NEAR(inner.x, 640 + 158 * std::cos(pi / 2 - 2 * pi / 5), 1e-3f) << "36 degrees clockwise a step";
    EXPECT_NEAR(inner.y, 283 - 158 * std::sin(pi / 2 - 2 * pi / 5), 1e-3f);

    Wait(1);
    EXPECT_EQ(Fountain().state, 0);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    for (int i = 0; i < FountainPuzzle::stoneCount; ++i) {
        const bool missing = i == 11 || i == 16 || i == 17;
        EXPECT_EQ(Stone(i).state, missing ? FountainPuzzleItem::hidden : FountainPuzzleItem::resting) << "stone " << i;
        // Even stones start in the socket of their own number and odd ones in 20 minus it: stone 4
        // in socket 4, stone 3 in 17, stone 17 in 3. The swaps in the tests below are worked out
        // from this layout.
        EXPECT_EQ(Stone(i).socket, i % 2 == 0 ? i : 20 - i) << "stone " << i;
    }
    ClickStone(0);
    EXPECT_EQ(Fountain().selected, -1) << "no play before the stones are placed";

    Complete(u"PlaceStones");
    Wait(0.3f);
    EXPECT_EQ(Fountain().state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    EXPECT_FLOAT_EQ(Fountain().empty.GetAlpha(0), 0) << "the basin fills";
    for (int i = 0; i < FountainPuzzle::stoneCount; ++i)
        EXPECT_EQ(Stone(i).state, FountainPuzzleItem::resting) << "stone " << i;
}

TEST_F(FountainPuzzleTest, SevenSwapsSettleEveryPairAndTheFountainRumbles)
{
    Placed();
    // The first swap takes stone 4 to socket 10, facing its partner 0 in socket 0. The first four
    // swaps settle one pair each and the last three two each, such as 6 facing 5 and 15 facing 16,
    // so 4 x 2 + 3 x 4 = 20 stones match. The order counts: the sixth swap sends stone 8 to socket
    // 3, where the second one has put stone 11.
    const std::pair<int, int> swaps[] = {{4, 10}, {17, 11}, {18, 12}, {19, 13}, {6, 15}, {8, 11}, {10, 13}};
    const int matchedAfter[] = {2, 4, 6, 8, 12, 16, 20};
    for (int s = 0; s < 7; ++s) {
        // Taken before the swap, so that the check sees the sounds of this landing alone; from the
        // fifth swap on, two pairs match at once and must still share one sound.
        const int matchSounds = Started("sfx.match");
        Swap(swaps[s].first, swaps[s].second);
        EXPECT_EQ(CountMatched(), matchedAfter[s]) << "after swap " << s;
        EXPECT_EQ(Started("sfx.match"), matchSounds + 1) << "one sound for one landing, swap " << s;
    }
    EXPECT_EQ(Started("sfx.swap"), 7);
    EXPECT_FALSE(Interaction(u"Fountain", u"Puzzle").done) << "the last pair still sinks";

    WaitForPuzzleDone();
    EXPECT_EQ(Fountain().state, 5);
    EXPECT_TRUE(Fountain().WasSolvedByPlay());
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    EXPECT_EQ(SceneBytes(), std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(Started("sfx.puzzle.rumble"), 1);
    for (int i = 0; i < FountainPuzzle::stoneCount; ++i)
        EXPECT_FLOAT_EQ(Stone(i).shadow.GetAlpha(0), 1) << "stone " << i;
    // Brackets the length of state 5 from both sides: still there after 1.45 s, gone after 1.55 s.
    Wait(1.45f);
    EXPECT_EQ(Fountain().state, 5);
    Wait(0.1f);
    EXPECT_EQ(Fountain().state, 10);
}

TEST_F(FountainPuzzleTest, OnlyRestingStonesAnswerAndOnlySpokesMatch)
{
    EnterPuzzle();
    Complete(u"PlaceStones");
    // Two frames catch the placed stones halfway in; Placed would wait until they rest and miss
    // the appearing state.
    Wait(2 * frameSeconds);
    ASSERT_EQ(Stone(11).state, FountainPuzzleItem::appearing);
    ClickStone(11);
    EXPECT_EQ(Fountain().selected, -1) << "appearing";
    Wait(0.3f);

    // Stone 19 starts in socket 1, so stone 4 lands next to its partner in socket 0, on another
    // spoke.
    Swap(4, 19);
    EXPECT_EQ(Stone(4).socket, 1);
    EXPECT_EQ(Stone(0).socket, 0);
    EXPECT_EQ(Stone(0).state, FountainPuzzleItem::resting) << "partners side by side on the outer ring";
    EXPECT_EQ(CountMatched(), 0);

    ClickStone(2);
    ClickStone(6);
    ASSERT_EQ(Stone(2).state, FountainPuzzleItem::gliding);
    // Stone 2 has set out from here and stone 6 is still on its way in, so the pointer over this
    // socket must find no stone to hover.
    const Vector2 from = Fountain().GetSocketPosition(2);
    MoveTo(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y)));
    EXPECT_EQ(Fountain().hovered, -1) << "gliding";
    Wait(1.5f);

    // From socket 1 stone 4 now goes to socket 10, which is on the spoke of stone 0, and this time
    // the two match.
    Swap(4, 10);
    ASSERT_EQ(Stone(0).state, FountainPuzzleItem::matched);
    ClickStone(0);
    EXPECT_EQ(Fountain().selected, -1) << "matched";
    EXPECT_EQ(Fountain().hovered, -1);
}

// Stone 4 lands on the spoke of its partner 0 while 0 glides away from it: no match,
// or the pair would be stuck apart.
TEST_F(FountainPuzzleTest, AStoneDoesNotMatchAPartnerGlidingAway)
{
    Placed();
    ClickStone(4);
    ClickStone(10);
    // At 1.2 s stone 4 is still short of its 1.4 s glide when stone 0 sets out. A further 0.3 s
    // sees stone 4 landed, while stone 0 has done 0.3 s of its own 1.4 s.
    Wait(1.2f);
    ClickStone(0);
    ClickStone(2);
    ASSERT_EQ(Stone(0).state, FountainPuzzleItem::gliding);
    Wait(0.3f);
    ASSERT_EQ(Stone(4).socket, 10);
    ASSERT_EQ(Stone(0).state, FountainPuzzleItem::gliding);
    EXPECT_EQ(Stone(4).state, FountainPuzzleItem::resting);
    Wait(1.5f);
    EXPECT_EQ(Stone(0).socket, 2);
    EXPECT_EQ(CountMatched(), 0);
}

TEST_F(FountainPuzzleTest, ASecondClickSwapsDeselectsOrTakesTheSelectionFromAGlidingStone)
{
    Placed();
    ClickStone(0);
    EXPECT_EQ(Fountain().selected, 0);
    EXPECT_EQ(Stone(0).tile.GetDepth(), 10) << "hovered over selected";
    ClickStone(0);
    EXPECT_EQ(Fountain().selected, -1);

    ClickStone(0);
    // Sets the state by hand, since a stone picked by clicks is a resting one; the next click must
    // then move the selection instead of swapping.
    Stone(0).state = FountainPuzzleItem::gliding; // as though still on its way
    Stone(0).timer = 0;
    ClickStone(2);
    EXPECT_EQ(Fountain().selected, 2);
    EXPECT_EQ(Stone(2).state, FountainPuzzleItem::resting) << "no swap with a gliding stone";
    Wait(1.5f);

    ClickStone(12);
    EXPECT_EQ(Fountain().selected, -1);
    EXPECT_EQ(Stone(2).target, 12);
    EXPECT_EQ(Stone(12).target, 2);
    Wait(0.7f);
    const Vector2 from = Fountain().GetSocketPosition(2);
    const Vector2 to = Fountain().GetSocketPosition(12);
    // The share of the glide still to come. The two sockets are 220 - 158 = 62 px apart, and the
    // distance left shrinks with the square of this share: halfway through, at 0.7 s, it is 62 x
    // 0.25 = 15.5 px.
    const float left = 1 - Stone(2).timer / 1.4f;
    EXPECT_NEAR(std::hypot(Stone(2).x - to.x, Stone(2).y - to.y), 62 * left * left, 0.01f)
        << "closing in on its place as it spirals";
    // The cross product of the stone's offset with the straight way between the sockets, which
    // equals 62 times its distance from that line; more than 100 means over 1.6 px to one side.
    const float across = (Stone(2).x - to.x) * (from.y - to.y) - (Stone(2).y - to.y) * (from.x - to.x);
    EXPECT_GT(std::fabs(across), 100.0f) << "off the straight way";
    Wait(0.8f);
    EXPECT_EQ(Stone(2).socket, 12);
    EXPECT_EQ(Stone(12).socket, 2);
    EXPECT_NEAR(Stone(2).x, Fountain().GetSocketPosition(12).x, 1e-3f);
    EXPECT_NEAR(Stone(2).y, Fountain().GetSocketPosition(12).y, 1e-3f);
}

TEST_F(FountainPuzzleTest, SkipRumblesWithTheStonesWhereTheyLieUntilTheShakeDiesAway)
{
    EnterPuzzle();
    Wait(0.5f);
    // Calls the puzzle directly in state 0, where a skip must change nothing; SkipNow below skips
    // it in state 1.
    Fountain().Skip();
    EXPECT_EQ(Fountain().state, 0) << "only while swapping";
    Complete(u"PlaceStones");
    Wait(0.3f);
    SkipNow();
    EXPECT_TRUE(Interaction(u"Fountain", u"Puzzle").done);
    EXPECT_EQ(CountMatched(), 0);
    EXPECT_FALSE(Fountain().WasSolvedByPlay());
    EXPECT_EQ(Started("sfx.puzzle.rumble"), 1);

    Wait(0.5f);
    const Matrix4 shaken = shader.GetTransform(2);
    // One value off its rest is enough, as a shake may pass through the rest position of another
    // at the moment of the check.
    EXPECT_TRUE(shaken.m11 != 1 || shaken.m41 != 0 || shaken.m42 != 0) << "shaking";
    Wait(4.5f);
    const Matrix4 still = shader.GetTransform(2);
    EXPECT_FLOAT_EQ(still.m11, 1);
    EXPECT_FLOAT_EQ(still.m22, 1);
    EXPECT_NEAR(still.m41, 0, 1e-6f);
    EXPECT_NEAR(still.m42, 0, 1e-6f);
    EXPECT_TRUE(Fountain().IsSolved());
}

TEST_F(FountainPuzzleTest, TheBlockAndThePlacedStonesSurviveTheSave)
{
    Placed();
    SkipNow();
    WaitForPuzzleDone();
    EXPECT_EQ(SceneBytes(), std::vector<std::uint8_t>{0xFF});
    SaveAndReenter();
    EXPECT_EQ(SceneBytes(), std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(Fountain().savedByte, 0xFF);
    for (int i = 0; i < FountainPuzzle::stoneCount; ++i) {
        // Includes stones 11, 16 and 17: after the save they come in with the others, fully
        // opaque, and do not wait for PlaceStones again.
        EXPECT_EQ(Stone(i).state, FountainPuzzleItem::appearing) << "stone " << i;
        EXPECT_FLOAT_EQ(Stone(i).tile.GetAlpha(0), 1) << "stone " << i;
    }
}

// The missing stones are placed, seven swaps settle every pair and the fountain rumbles.
TEST_F(FountainPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/fountainpuzzle.draws", "FountainPuzzle", 0.5f);
    this->course = &course;
    frameLength = 2 * frameSeconds;
    EnterPuzzle();
    Wait(0.5f);
    course.Note("the stones are placed");
    Complete(u"PlaceStones");
    Wait(0.5f);
    const std::pair<int, int> swaps[] = {{4, 10}, {17, 11}, {18, 12}, {19, 13}, {6, 15}, {8, 11}, {10, 13}};
    for (const auto& [a, b] : swaps) {
        course.Note("click stones " + std::to_string(a) + " and " + std::to_string(b));
        Swap(a, b);
    }
    ASSERT_TRUE(SolvedWithin(Fountain(), 600));
    course.Check();
}

// Clicks that settle nothing: stone 0 selected and clicked again, then stones 0 and 1
// swapped side by side on the outer ring (no pair matches); then the skip rumbles with the
// stones where they lie until the shake dies away.
TEST_F(FountainPuzzleTest, DrawsASwapThatMatchesNothingAndASkip)
{
    DrawCourse course(shader, "Game/puzzles/records/fountainpuzzleskip.draws", "FountainPuzzle", 0.25f);
    frameLength = 2 * frameSeconds;
    // Runs before the harness is given the course, so the placing of the stones stays out of the
    // part that is played for the record.
    Placed();
    this->course = &course;
    for (const char* what : {"selected", "clicked again: deselected"}) {
        course.Note(std::string("stone 0 ") + what);
        ClickStone(0);
        Wait(0.5f);
    }
    course.Note("click stones 0 and 1: they swap, nothing matches");
    // Stone 0 goes to socket 19 and faces stone 11 in socket 9; stone 1 goes from 19 to socket 0
    // and faces stone 10 in socket 10. Neither meets its partner.
    Swap(0, 1);
    ASSERT_EQ(CountMatched(), 0);
    course.Note("skip: the rumble with the stones where they lie");
    SkipNow();
    ASSERT_TRUE(SolvedWithin(Fountain(), 600));
    course.Note("solved: the shake dies away");
    // The skip test above finds the screen at rest five seconds after the skip; this wait carries
    // the course on past the solve towards that point.
    Wait(3.5f);
    course.Check();
}

} // namespace
