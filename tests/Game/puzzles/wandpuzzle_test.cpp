/*
 * These tests check the ring and star rules on plain corner lists, then play the wand table
 * through the harness. The table waits in state 0 for its four placements and is played in state
 * 1. Forming the ring sets a lasting flag, after which a star forges the wand in state 3; state 7
 * shows it and state 8 closes the puzzle once it is taken. Tokens take their new corners at the
 * click, while beams and the solve wait for them to settle. Timed checks read the table's own
 * clocks rather than adding up waits.
 */
#include "Game/puzzles/wandpuzzle.h"

#include "Game/core/gamestate.h"
#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

// TakeWand is a click zone that requires the event WandCreated, which the table sets when the
// forging ends. The tests complete it by name and so do not need to click the zone.
constexpr const char* wandInteractions =
    "<interaction name=\"Elements\" type=\"custom\"/>"
    "<interaction name=\"Ash\" type=\"custom\"/>"
    "<interaction name=\"Feather\" type=\"custom\"/>"
    "<interaction name=\"Twig\" type=\"custom\"/>"
    "<interaction name=\"Puzzle\" type=\"custom\"/>"
    "<interaction name=\"TakeWand\" type=\"click\"><zone x=\"393\" y=\"170\" width=\"300\" height=\"80\"/>"
    "<requires event=\"WandCreated\"/></interaction>";

// Play begins only when all four are done; Elements brings the tokens and the others one
// ingredient each.
constexpr const char16_t* placements[] = {u"Elements", u"Ash", u"Feather", u"Twig"};

// The corners run clockwise from the top, so consecutive numbers are neighbours on the pentagon
// and numbers two apart are joined by a line of the pentagram.
constexpr PixelPoint cornerAt[WandPuzzle::tokenCount] = {{640, 75}, {940, 262}, {820, 596}, {464, 596}, {344, 262}};

TEST(WandPuzzleLayout, RingAndStarAreToldByEachTokenAgainstItsSuccessor)
{
    struct Case {
        std::int32_t corners[WandPuzzle::tokenCount];
        bool ring, star;
    };
    // Entry i is the corner of token i, and the last token is followed by the first. In a ring
    // each step is one corner, in either direction and from any start; in a star it is two, so 0,
    // 3, 1, 4, 2 passes as a star. Exchanging two neighbours, as in 1, 0, 2, 3, 4, leaves steps of
    // both lengths and is neither.
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, true, false},  {{0, 4, 3, 2, 1}, true, false}, {{2, 3, 4, 0, 1}, true, false},
        {{0, 3, 1, 4, 2}, false, true},  {{0, 2, 4, 1, 3}, false, true}, {{1, 0, 2, 3, 4}, false, false},
        {{0, 1, 2, 4, 3}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.corners));
        EXPECT_EQ(WandPuzzle::IsRing(c.corners), c.ring);
        EXPECT_EQ(WandPuzzle::IsStar(c.corners), c.star);
    }
}

// The wand table in the room, its art and sounds loaded.
class WandPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        for (const char* name : {"puzzle.background", "puzzle.ash", "puzzle.feather", "puzzle.twig", "puzzle.charr",
                                 "puzzle.wand"})
            AddTexture(name, 256, 128);
        AddTexture("puzzle.elements", 512, 256);
        AddTexture("ring2", 128, 128);
        AddTexture("hint_slash", 200, 32);
        AddTexture("lampglow", 32, 32);
        AddTexture("lightningorb128", 128, 128);
        for (const char* name : {"sfx.select", "sfx.swap", "sfx.beam", "sfx.wand", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        LoadPuzzle(u"Wand", "Bonus/Puzzle/Wand", wandInteractions);
    }

    WandPuzzle& Table() { return *Puzzle<WandPuzzle>(); }
    WandPuzzleItem& Token(int i) { return Table().tokens[i]; }

    // Entered with the tokens and the ingredients placed.
    void Placed()
    {
        EnterPuzzle();
        // Order does not matter to play, but all four must be complete before the wait, or the
        // table would still be in state 0 at the assertion.
        for (const char16_t* name : placements)
            Complete(name);
        Wait(0.5f);
        ASSERT_EQ(Table().state, 1);
    }
    void ClickCorner(int i) { Click(cornerAt[i].x, cornerAt[i].y); }
    // Swaps the tokens of two corners and lets them settle.
    void SwapCorners(int a, int b)
    {
        // The first click selects and the second starts the swap. The wait outlasts it by 0.05 s,
        // because a moving token takes no click and a following swap would be lost.
        ClickCorner(a);
        ClickCorner(b);
        Wait(WandPuzzle::swapSeconds + 0.05f);
    }
    void FormRing()
    {
        // From the start corners 0, 3, 1, 4, 2 the swaps give 0, 1, 3, 4, 2, then 0, 1, 2, 4, 3,
        // then 0, 1, 2, 3, 4, which is the ring. The same swaps in reverse order lead back to the
        // star.
        SwapCorners(1, 3);
        SwapCorners(2, 3);
        SwapCorners(3, 4);
        ASSERT_TRUE(Table().ringFormed);
    }
    void WaitUntil(const std::function<bool()>& done)
    {
        // The limit of 600 frames turns a condition that never comes true into a failure instead
        // of an endless loop. The condition is tested before each frame, so no time passes if it
        // already holds.
        for (int frame = 0; frame < 600 && !done(); ++frame)
            Wait(frameLength);
        ASSERT_TRUE(done());
    }
    // Frames until the forging has run that long.
    void WaitForForging(float seconds)
    {
        // The timer belongs to the current state, so its value means forging time only in state 3.
        // The wait can end up to a frame late.
        ASSERT_EQ(Table().state, 3);
        WaitUntil([&] { return Table().stateTimer >= seconds; });
    }
    // True only if every beam matches, so AllBeams(false) means that all are off, which is
    // stricter than the negation of AllBeams(true).
    bool AllBeams(bool active)
    {
        for (int k = 0; k < WandPuzzle::tokenCount; ++k)
            if (Table().beams[k].IsActive() != active)
                return false;
        return true;
    }
    // Link k lies on the pentagram's line from corner k to corner k + 2.
    void ExpectLinksOnPentagram()
    {
        for (int k = 0; k < WandPuzzle::tokenCount; ++k) {
            const PixelPoint a = cornerAt[k];
            // The remainder wraps the last two links round: link 3 ends at corner 0 and link 4 at
            // corner 1.
            const PixelPoint b = cornerAt[(k + 2) % WandPuzzle::tokenCount];
            const Sprite& link = Table().links[k];
            EXPECT_FLOAT_EQ(link.x, static_cast<float>(a.x + b.x) / 2) << "link " << k;
            EXPECT_FLOAT_EQ(link.y, static_cast<float>(a.y + b.y) / 2) << "link " << k;
            const float length = std::hypot(static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y));
            // The link's texture is 200 pixels wide, so its scale is the line's length over 200.
            // Link 0 runs from 640, 75 to 820, 596, which is about 551 pixels and a scale of about
            // 2.76.
            EXPECT_NEAR(link.scaleX, length / 200, 1e-4f) << "link " << k;
            // The y difference is taken the other way round because screen y grows downward while
            // the angle counts upward as positive. Link 0 runs down to the right, so its angle is
            // negative, about -1.24.
            EXPECT_NEAR(link.rotation, std::atan2(static_cast<float>(a.y - b.y), static_cast<float>(b.x - a.x)), 1e-4f)
                << "link " << k;
            EXPECT_GT(link.GetAlpha(0), 0) << "link " << k;
        }
    }
};

TEST_F(WandPuzzleTest, TheTokensAndIngredientsAppearWithTheirPlacementsAndPlayThenBegins)
{
    EnterPuzzle();
    Wait(0.5f);
    EXPECT_EQ(Table().state, 0);
    EXPECT_EQ(Token(0).state, WandPuzzleItem::hidden);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    Complete(u"Elements");
    Complete(u"Ash");
    Wait(0.5f);
    EXPECT_EQ(Table().state, 0) << "two ingredients still missing";
    EXPECT_EQ(Token(0).state, WandPuzzleItem::resting);
    EXPECT_FLOAT_EQ(Table().ash.GetAlpha(0), 1);
    EXPECT_FLOAT_EQ(Table().feather.GetAlpha(0), 0);
    Complete(u"Feather");
    Complete(u"Twig");
    Wait(0.5f);
    EXPECT_EQ(Table().state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    // These corners already form a star. Without the condition that a ring comes first the table
    // would solve itself as soon as play began.
    const int startCorners[] = {0, 3, 1, 4, 2};
    for (int i = 0; i < WandPuzzle::tokenCount; ++i) {
        EXPECT_EQ(Token(i).corner, startCorners[i]);
        EXPECT_FLOAT_EQ(Token(i).sprite.GetAlpha(0), 1);
    }
    EXPECT_FLOAT_EQ(Table().twig.GetAlpha(0), 1);
    Wait(1);
    EXPECT_EQ(Table().state, 1) << "the starting star does not solve before the ring";
}

TEST_F(WandPuzzleTest, TheRingLightsTheBeamsAndThePentagramForgesTheWand)
{
    Placed();
    SwapCorners(1, 3);
    EXPECT_EQ(Token(1).corner, 1);
    EXPECT_EQ(Token(2).corner, 3);
    EXPECT_EQ(Started("sfx.swap"), 1);
    SwapCorners(2, 3);
    ClickCorner(3);
    ClickCorner(4);
    // The ring counts from the second click, since the tokens already carry their new corners,
    // although the beams must wait until the last one has settled.
    EXPECT_TRUE(Table().ringFormed);
    EXPECT_TRUE(AllBeams(false)) << "no beam while a token moves";
    Wait(WandPuzzle::swapSeconds + 0.05f);
    EXPECT_TRUE(AllBeams(true));
    EXPECT_EQ(Started("sfx.beam"), 1);
    ExpectLinksOnPentagram();

    // The three swaps of the ring in reverse order lead back to the starting star. The last is
    // made of bare clicks, so the table can be observed while its tokens still move.
    SwapCorners(3, 4);
    SwapCorners(2, 3);
    ClickCorner(1);
    ClickCorner(3);
    Wait(0.5f);
    EXPECT_EQ(Table().state, 1) << "the solve waits while tokens move";
    WaitUntil([&] { return Table().state == 3; });
    EXPECT_TRUE(Interaction(u"Wand", u"Puzzle").done);
    EXPECT_EQ(Started("sfx.wand"), 1);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());

    WaitForForging(1);
    EXPECT_GT(shader.GetTransform(2).m11, 1.0f) << "the picture shakes";
    // Each pair of times encloses one step of the forging: the tokens dissolve at 1.6 s, the wand
    // is made at 2 s and the event is set at 3 s. The early side of each pair leaves room for a
    // wait that ends a little late.
    WaitForForging(1.58f);
    EXPECT_EQ(Token(0).state, WandPuzzleItem::resting);
    WaitForForging(1.62f);
    EXPECT_EQ(Token(0).state, WandPuzzleItem::dissolving);
    WaitForForging(1.98f);
    EXPECT_FALSE(Table().wandMade);
    WaitForForging(2.02f);
    EXPECT_TRUE(Table().wandMade);
    EXPECT_TRUE(Table().WasSolvedByPlay());
    WaitForForging(2.98f);
    EXPECT_FALSE(GetGameState()->IsEventSet(WideString(u"WandCreated")));
    WaitUntil([&] { return Table().state == 7; });
    EXPECT_TRUE(GetGameState()->IsEventSet(WideString(u"WandCreated")));
    EXPECT_FLOAT_EQ(Table().wand.GetAlpha(0), 1);
    EXPECT_FLOAT_EQ(Table().charr.GetAlpha(0), 1);
    EXPECT_FLOAT_EQ(Table().ash.GetAlpha(0), 0);
    // The shake has its own clock and outlives the forging, which ends a second earlier, so
    // stateTimer could not be used here.
    WaitUntil([&] { return Table().shakeClock >= 3.9f; });
    EXPECT_GT(shader.GetTransform(2).m11, 1.0f) << "still shaking before 4 s";
    WaitUntil([&] { return Table().shakeClock >= 4.02f; });
    EXPECT_FLOAT_EQ(shader.GetTransform(2).m11, 1) << "the shake is over after 4 s";

    Complete(u"TakeWand");
    Wait(frameSeconds);
    EXPECT_EQ(Table().state, 8);
    EXPECT_TRUE(Table().IsBusy());
    Wait(1.55f);
    EXPECT_TRUE(Table().IsSolved());
}

TEST_F(WandPuzzleTest, EachTokenStreamsEightyFallingToTwentyForgingParticlesASecond)
{
    Placed();
    Table().ringFormed = 1;
    SkipNow();
    // No forging particle has lived out its life before 1.4 s: the live count is all made.
    WaitUntil([&] { return Table().state == 3; });
    WaitForForging(1.35f);
    // The timer is read back because the wait may pass 1.35 s, and the expected count has to match
    // the actual time.
    const float t = Table().stateTimer;
    // The rate falls linearly from 80 to 20 a second over 2 s, that is 80 - 30t, and its integral
    // is 80t - 15t². At 1.35 s this gives about 80.7 particles for each token.
    const float made = 80 * t - 15 * t * t;
    for (int k = 0; k < WandPuzzle::tokenCount; ++k)
        EXPECT_NEAR(Table().forge.GetGroupParticleCount(k), made, 2) << "group " << k;
}

TEST_F(WandPuzzleTest, SelectionClicksAndMovingTokens)
{
    Placed();
    ClickCorner(2);
    EXPECT_EQ(Table().selectedCorner, 2);
    EXPECT_EQ(Started("sfx.select"), 2) << "hover and selection";
    ClickCorner(2);
    EXPECT_EQ(Table().selectedCorner, -1) << "clicked again: cleared";
    EXPECT_EQ(Started("sfx.select"), 2) << "quietly";

    ClickCorner(0);
    ClickCorner(4);
    // Token 3 starts on corner 4, so the second click sets it moving. The next click goes to that
    // same corner while the swap still runs.
    ASSERT_EQ(Token(3).state, WandPuzzleItem::moving);
    ClickCorner(4);
    EXPECT_EQ(Table().selectedCorner, -1) << "a moving token takes no click";
    EXPECT_EQ(Table().hoveredCorner, -1);
}

TEST_F(WandPuzzleTest, BreakingTheRingKeepsTheLinksOnThePentagramAndTheBeamsOn)
{
    Placed();
    FormRing();
    // This gives corners 1, 0, 2, 3, 4, which is no longer a ring. The flag stays set all the
    // same, so the player can leave the ring on the way to the star.
    SwapCorners(0, 1);
    EXPECT_TRUE(Table().ringFormed);
    ExpectLinksOnPentagram();
    EXPECT_TRUE(AllBeams(true));
    EXPECT_EQ(Table().state, 1);
}

TEST_F(WandPuzzleTest, SkipForgesTheWandWithTheTokensAsTheyLie)
{
    Placed();
    SkipNow();
    Wait(3.1f);
    EXPECT_EQ(Table().state, 7);
    // A skipped wand table still counts as solved by play, unlike the toy shelf, and its tokens
    // keep their starting corners.
    EXPECT_TRUE(Table().WasSolvedByPlay());
    EXPECT_TRUE(GetGameState()->IsEventSet(WideString(u"WandCreated")));
    EXPECT_EQ(Token(1).corner, 3);
}

// The picture zooms and trembles while the wand is forged; the panel, drawn after it,
// keeps the plain screen.
TEST_F(WandPuzzleTest, TheShakeMovesThePictureAndNeverThePanel)
{
    AddTexture("ui_inventory", 1024, 1024); // the panel's sheet, so its draws are known
    Placed();
    SkipNow();
    Wait(0.5f);
    // The first draw belongs to the picture and carries the zoom, while the panel's draws are told
    // apart by the name of their texture.
    ASSERT_FALSE(draws.empty());
    EXPECT_GT(draws.front().screen.m11, 1.01f) << "the picture zoomed in by 2 % and more, fading over 4 s";
    int panelDraws = 0;
    for (const RecordingShaderManager::Draw& draw : draws) {
        if (!draw.texture || std::string(draw.texture->GetName()) != "ui_inventory")
            continue;
        ++panelDraws;
        const Matrix4& screen = draw.screen;
        ASSERT_TRUE(screen.m11 == 1 && screen.m22 == 1 && screen.m41 == 0 && screen.m42 == 0)
            << "a panel draw shaken: " << screen.m11 << " " << screen.m22 << " " << screen.m41 << " " << screen.m42;
    }
    // Without this the loop would pass even if the panel had not been drawn at all.
    EXPECT_GT(panelDraws, 0);
}

TEST_F(WandPuzzleTest, ReenteringAfterTheSolveShowsTheWandOrClosesOnceItIsTaken)
{
    // With everything completed before entry the table must go straight to the finished picture,
    // with no forging. The second entry finds the wand taken as well and closes by itself.
    for (const char16_t* name : placements)
        Complete(name);
    Complete(u"Puzzle");
    EnterPuzzle();
    Wait(frameSeconds);
    EXPECT_EQ(Table().state, 7);
    EXPECT_TRUE(Table().WasSolvedByPlay());
    EXPECT_FLOAT_EQ(Token(0).sprite.GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(Table().wand.GetAlpha(0), 1);
    EXPECT_FLOAT_EQ(Table().charr.GetAlpha(0), 1);
    EXPECT_FLOAT_EQ(Table().feather.GetAlpha(0), 0);
    host.SceneExit();

    Complete(u"TakeWand");
    EnterPuzzle();
    Wait(1.6f);
    EXPECT_TRUE(Table().IsSolved());
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    EXPECT_FLOAT_EQ(Table().wand.GetAlpha(0), 0);
}

// Tokens and ingredients placed; three swaps form the ring and light the beams; three
// more form the pentagram, and the wand is forged with the picture shaking; it is taken
// and the puzzle closes.
TEST_F(WandPuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/wandpuzzle.draws", "WandPuzzle", 1);
    course = &drawn;
    frameLength = 3 * frameSeconds;
    EnterPuzzle();
    Wait(0.3f);
    drawn.Note("tokens and ingredients placed");
    for (const char16_t* name : placements)
        Complete(name);
    Wait(0.5f);
    // The first three swaps form the ring and the last three undo them in reverse order, which
    // restores the star and now solves the table.
    for (const auto& [a, b] : {std::pair{1, 3}, {2, 3}, {3, 4}, {3, 4}, {2, 3}, {1, 3}}) {
        drawn.Note("swap corners " + std::to_string(a) + " and " + std::to_string(b) + ": click " +
                   std::to_string(cornerAt[a].x) + "," + std::to_string(cornerAt[a].y) + ", " +
                   std::to_string(cornerAt[b].x) + "," + std::to_string(cornerAt[b].y));
        SwapCorners(a, b);
        // Because the flag lasts, the pause follows both swaps of corners 3 and 4: the one that
        // lights the beams and the one that first breaks the ring.
        if (a == 3 && b == 4 && Table().ringFormed)
            Wait(1);
    }
    // State 7 comes about a second before the shake ends, so the clock is awaited too and the
    // record holds the whole shake before the wand is taken.
    WaitUntil([&] { return Table().state == 7 && Table().shakeClock >= 4.1f; });
    drawn.Note("the wand taken");
    Complete(u"TakeWand");
    WaitUntil([&] { return Table().IsSolved(); });
    Wait(0.5f);
    drawn.Check();
}

// A token selected and clicked again (cleared); the ring formed and broken again, the links
// staying on the pentagram's lines and the beams on; then the skip forges the wand with the
// tokens as they lie.
TEST_F(WandPuzzleTest, DrawsADeselectABrokenRingAndASkip)
{
    DrawCourse drawn(shader, "Game/puzzles/records/wandpuzzleskip.draws", "WandPuzzle", 0.5f);
    frameLength = 3 * frameSeconds;
    Placed();
    // Set after Placed, so the record begins with the tokens and ingredients already on the table.
    course = &drawn;
    const auto corner = [](int i) { return std::to_string(cornerAt[i].x) + "," + std::to_string(cornerAt[i].y); };
    // The same click is made twice: the first selects the token and the second clears it, with
    // half a second recorded after each.
    for (const char* what : {"selected", "clicked again: cleared"}) {
        drawn.Note("the token of corner 2 at " + corner(2) + " " + what);
        ClickCorner(2);
        Wait(0.5f);
    }
    drawn.Note("swaps 1 and 3, 2 and 3, 3 and 4: the ring forms");
    FormRing();
    Wait(1);
    drawn.Note("swap corners 0 and 1 at " + corner(0) + ", " + corner(1) + ": the ring broken, the links stay");
    SwapCorners(0, 1);
    Wait(1);
    EXPECT_TRUE(AllBeams(true));
    drawn.Note("skip: the wand forged with the tokens as they lie");
    SkipNow();
    Wait(3.1f);
    ASSERT_EQ(Table().state, 7);
    drawn.Check();
}

} // namespace
