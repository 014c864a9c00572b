/*
 * Plays a row of seven pedestals with six eggs and one gap, where jumps into the gap must reverse
 * the eggs' order. Completing the scepter and then the eggs takes the state from 0 through 1 to 2,
 * where play begins; sorted eggs or a skip lead to 4, and a click on the book to 5. The tests
 * follow the eggs through Pedestals, and ClickEgg looks up where an egg stands before each click,
 * as its place changes with every jump.
 */
#include "Game/puzzles/phoenixpuzzle.h"

#include "Game/core/players.h"
#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// None of these has a zone to click, so the tests finish the first two with Complete and leave the
// third to the puzzle.
constexpr const char* phoenixInteractions =
    "<interaction name=\"PlaceScepter\" type=\"custom\"/>"
    "<interaction name=\"PlaceEggs\" type=\"custom\"/>"
    "<interaction name=\"Puzzle\" type=\"custom\"/>";
constexpr const char* searchScene = "<find15_gepetto type=\"hob\" path=\"Game/Hob/Demo\"/>";

// The eggs in the room with their art and sounds, the search the book opens beside it.
class PhoenixPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.closed", 512, 400);
        AddTexture("puzzle.table", 1024, 256);
        AddTexture("puzzle.scepter", 1024, 128);
        AddTexture("puzzle.book", 512, 400);
        AddTexture("puzzle.pedestals", 1024, 256);
        AddTexture("puzzle.eggs", 448, 128);
        AddTexture("splatter", 1024, 512);
        AddTexture("sliver", 32, 32);
        AddTexture("star2", 32, 32);
        AddTexture("ui_inventory", 1024, 1024);
        for (const char* name : {"sfx.mouseclick", "sfx.eggsjump", "sfx.open", "sfx.book_enter", "sfx.puzzle_solved"})
            AddSound(name, 0.5);
        LoadPuzzle(u"puzzle_phoenix", "Game/Puzzle/Phoenix", phoenixInteractions, searchScene);
    }

    PhoenixPuzzle& Phoenix() { return *Puzzle<PhoenixPuzzle>(); }
    PhoenixPuzzleItem& Egg(int e) { return Phoenix().eggs[e]; }
    // The index is the egg and the value its pedestal: {6, 5, 4, 2, 1, 0} puts egg 0 on pedestal 6
    // and leaves 3 empty.
    std::vector<int> Pedestals()
    {
        std::vector<int> on;
        for (int e = 0; e < PhoenixPuzzle::eggCount; ++e)
            on.push_back(Egg(e).pedestal);
        return on;
    }

    // Entered, scepter and eggs placed, the eggs faded in and the pedestals up.
    void Playing()
    {
        EnterPuzzle();
        Complete(u"PlaceScepter");
        Complete(u"PlaceEggs");
        // Two seconds are enough for the eggs to fade in and for rise, the distance still to go,
        // to reach 0.
        Wait(2);
        ASSERT_EQ(Phoenix().state, 2);
        ASSERT_FLOAT_EQ(Phoenix().rise, 0);
    }
    // 40 px above the foot of the egg's pedestal, inside the egg.
    static int EggX(int pedestal) { return 196 + 144 * pedestal; }
    void ClickEgg(int e)
    {
        Click(EggX(Egg(e).pedestal), 452);
        // The wait outlasts a jump, so the egg rests again and the gap is settled before the next
        // click.
        Wait(0.75f);
    }
};

TEST_F(PhoenixPuzzleTest, AnEggJumpsOnlyIntoTheEmptyPedestalOneOrTwoPlacesAway)
{
    Playing();
    EXPECT_EQ(Pedestals(), (std::vector<int>{6, 5, 4, 2, 1, 0}));
    struct Case {
        int egg;
        int move; // -1: none
    };
    // The middle pedestal is empty: eggs 2 and 3 beside it, 1 and 4 two away, over an egg.
    for (const Case& c : {Case{0, -1}, Case{1, 3}, Case{2, 3}, Case{3, 3}, Case{4, 3}, Case{5, -1}})
        EXPECT_EQ(Phoenix().FindMove(c.egg), c.move) << "egg " << c.egg;

    // Counted beforehand, so that the check below shows neither the hover nor the click made a
    // sound.
    const int hovers = Started("sfx.mouseclick");
    MoveTo(EggX(0), 452);
    EXPECT_EQ(Phoenix().hovered, -1) << "three places away";
    Click(EggX(0), 452);
    EXPECT_EQ(Egg(0).state, PhoenixPuzzleItem::resting);
    EXPECT_EQ(Started("sfx.mouseclick"), hovers);

    ClickEgg(1); // from pedestal 5 over egg 2 on 4, leftwards
    EXPECT_EQ(Egg(1).pedestal, 3);
    EXPECT_EQ(Egg(1).direction, -1);
    EXPECT_EQ(Started("sfx.eggsjump"), 1);
    EXPECT_EQ(Phoenix().FindMove(0), 5) << "now one place away";
    // The gap is now at 5, and egg 3 on pedestal 2 is three places from it.
    EXPECT_EQ(Phoenix().FindMove(3), -1);
}

TEST_F(PhoenixPuzzleTest, TwentyFiveJumpsSolveItAndTheBookOpensTheStorybook)
{
    Playing();
    // Each number is an egg; its target needs no naming, since only the gap can take it. The first
    // three jumps move egg 4 from pedestal 1 to 3, egg 5 from 0 to 1 and egg 3 from 2 to 0.
    const int jumps[] = {4, 5, 3, 5, 4, 5, 2, 1, 5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0, 3, 2, 1, 0, 2};
    for (const int e : jumps) {
        ClickEgg(e);
        ASSERT_EQ(Egg(e).state, PhoenixPuzzleItem::resting) << "egg " << e;
    }
    // An egg that never jumped would also be resting, so it is this count that proves every click
    // led to a jump.
    EXPECT_EQ(Started("sfx.eggsjump"), 25);
    Wait(2 * frameSeconds);
    EXPECT_EQ(Pedestals(), (std::vector<int>{0, 1, 2, 4, 5, 6}));
    EXPECT_TRUE(Interaction(u"puzzle_phoenix", u"Puzzle").done);
    EXPECT_TRUE(Phoenix().WasSolvedByPlay());
    EXPECT_EQ(Phoenix().state, 4);
    EXPECT_EQ(Started("sfx.open"), 1);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    EXPECT_TRUE(Phoenix().bookHighlight.IsActive());
    Wait(0.5f);
    EXPECT_FLOAT_EQ(Phoenix().closed.GetAlpha(0), 0);
    for (int p = 0; p < PhoenixPuzzle::pedestalCount; ++p)
        EXPECT_EQ(Phoenix().sparkles[p].IsActive(), p != PhoenixPuzzle::emptyPedestal) << "pedestal " << p;

    // Taken once the eggs are sorted, to show that opening the storybook adds no further finished
    // puzzle.
    const std::int32_t solved = GetCurrentProfile()->GetStats()->gamePuzzlesFinished;
    MoveTo(600, 200);
    EXPECT_FALSE(Phoenix().IsBusy());
    Click(600, 200);
    EXPECT_EQ(Phoenix().state, 5);
    EXPECT_TRUE(Phoenix().IsBusy());
    EXPECT_TRUE(Phoenix().storybook.IsActive());
    EXPECT_EQ(Text(Phoenix().storybook.sceneName), u"find15_gepetto");
    EXPECT_FALSE(host.panel.IsVisible());
    Wait(10);
    EXPECT_EQ(Phoenix().state, 5) << "never solved for the host";
    EXPECT_EQ(Text(state.GetPendingLocation()), u"find15_gepetto");
    EXPECT_EQ(GetCurrentProfile()->GetStats()->gamePuzzlesFinished, solved);
}

// Every egg on its own pedestal, but one still fading in: the puzzle waits until it rests.
TEST_F(PhoenixPuzzleTest, TheSolveWaitsForEveryEggToRest)
{
    Playing();
    for (int p = 0; p < PhoenixPuzzle::pedestalCount; ++p)
        Phoenix().pedestals[p].egg = -1;
    for (int e = 0; e < PhoenixPuzzle::eggCount; ++e) {
        // The homes skip the middle pedestal: eggs 0 to 2 stand on 0 to 2, and eggs 3 to 5 on 4 to
        // 6.
        const int home = e < 3 ? e : e + 1;
        Egg(e).pedestal = Egg(e).target = home;
        // The link is kept on both sides, so egg and pedestal must be changed together.
        Phoenix().pedestals[home].egg = e;
    }
    Egg(5).state = PhoenixPuzzleItem::appearing;
    // From 0 the fade is still running after one frame and is over within the next 0.3 s.
    Egg(5).timer = 0;
    Wait(frameSeconds);
    EXPECT_EQ(Phoenix().state, 2);
    EXPECT_FALSE(Interaction(u"puzzle_phoenix", u"Puzzle").done);
    Wait(0.3f);
    EXPECT_EQ(Phoenix().state, 4);
}

TEST_F(PhoenixPuzzleTest, EnteringFollowsTheInteractionsDone)
{
    struct Case {
        std::vector<const char16_t*> done;
        int state;
        float scepter;
        float eggs;
        float rise;
        std::vector<int> pedestals;
    };
    const std::vector<int> start{6, 5, 4, 2, 1, 0};
    const std::vector<int> solved{0, 1, 2, 4, 5, 6};
    // The columns are the interactions done, the state, the scepter's and the eggs' alpha, the
    // rise and the pedestals. A rise of 56 leaves the row 56 px below its place.
    const Case cases[] = {
        {{}, 0, 1, 0, 56, start},
        {{u"PlaceScepter"}, 1, 0, 0, 56, start},
        {{u"PlaceScepter", u"PlaceEggs"}, 2, 0, 1, 0, start},
        {{u"PlaceScepter", u"PlaceEggs", u"Puzzle"}, 4, 0, 1, 0, solved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.done.size() << " done");
        // Loaded anew for each case, so that no interaction done in the case before carries over.
        LoadPuzzle(u"puzzle_phoenix", "Game/Puzzle/Phoenix", phoenixInteractions, searchScene);
        for (const char16_t* name : c.done)
            Complete(name);
        EnterPuzzle();
        // Read before any further wait: what was done earlier is shown in its final look, without
        // rising or fading in again.
        EXPECT_FLOAT_EQ(Phoenix().rise, c.rise);
        EXPECT_FLOAT_EQ(Egg(0).sprite.GetAlpha(0), c.eggs);
        EXPECT_EQ(Pedestals(), c.pedestals);
        Wait(0.2f);
        EXPECT_EQ(Phoenix().state, c.state);
        EXPECT_FLOAT_EQ(Phoenix().scepter.GetAlpha(0), c.scepter);
        host.SceneExit();
    }
}

// The pedestals and eggs rise into place drawn at y + rise: every pedestal's splatter
// rises with them, not group 0 alone moved sideways by the rise.
TEST_F(PhoenixPuzzleTest, EveryPedestalsSplatterRisesWithThePedestals)
{
    EnterPuzzle();
    Complete(u"PlaceScepter");
    Complete(u"PlaceEggs");
    Wait(0.3f);
    ASSERT_EQ(Phoenix().state, 2);
    const float rise = Phoenix().rise;
    // Near 0 the offsets below would match even if the splatter did not move, so the rise must
    // still be well under way.
    ASSERT_GT(rise, 5);
    EXPECT_FLOAT_EQ(Phoenix().pedestalRow.y, 458 + rise);
    for (int p = 0; p < 7; ++p) {
        const Vector3& offset = Phoenix().splatter.groups[p].offset;
        EXPECT_FLOAT_EQ(offset.x, 0) << "pedestal " << p;
        EXPECT_FLOAT_EQ(offset.y, rise) << "pedestal " << p;
    }
}

TEST_F(PhoenixPuzzleTest, SkipOnlyWhilePlayingLeavesTheEggsUnsortedAndNothingSolvedByPlay)
{
    EnterPuzzle();
    Complete(u"PlaceScepter");
    Wait(0.2f);
    // Called directly in state 1, where it must change nothing; the later skip comes in state 2
    // and takes effect.
    Phoenix().Skip();
    EXPECT_EQ(Phoenix().state, 1) << "only while playing";
    Complete(u"PlaceEggs");
    Wait(0.5f);
    SkipNow();
    Wait(2 * frameSeconds);
    EXPECT_EQ(Phoenix().state, 4);
    EXPECT_TRUE(Interaction(u"puzzle_phoenix", u"Puzzle").done);
    EXPECT_FALSE(Phoenix().WasSolvedByPlay());
    EXPECT_EQ(Pedestals(), (std::vector<int>{6, 5, 4, 2, 1, 0}));
}

TEST_F(PhoenixPuzzleTest, AJumpingEggTakesNoClickAndHoverSoundsOncePerChange)
{
    Playing();
    Click(EggX(4), 452); // egg 2 jumps left into the middle
    ASSERT_EQ(Egg(2).state, PhoenixPuzzleItem::jumping);
    Click(EggX(4), 452);
    EXPECT_EQ(Phoenix().hovered, -1);
    EXPECT_EQ(Started("sfx.eggsjump"), 1);
    Wait(0.75f);
    const int hovers = Started("sfx.mouseclick");
    MoveTo(EggX(5), 452); // egg 1 beside the new gap
    // A second move within the same egg: the hovered egg stays the same, so only the first move
    // sounds.
    MoveTo(EggX(5), 460);
    EXPECT_EQ(Phoenix().hovered, 1);
    EXPECT_EQ(Started("sfx.mouseclick"), hovers + 1);
    EXPECT_FLOAT_EQ(Egg(1).sprite.GetAlpha(1), 0.8f);
}

// Scepter and eggs placed, the pedestals rise, twenty-five jumps sort the eggs, the cover
// fades from the book and a click on it opens the storybook.
TEST_F(PhoenixPuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/phoenixpuzzle.draws", "PhoenixPuzzle", 1);
    // Set before entering, so the entrance belongs to the drawn course.
    course = &drawn;
    frameLength = 3 * frameSeconds;
    EnterPuzzle();
    Wait(0.5f);
    drawn.Note("scepter and eggs placed");
    Complete(u"PlaceScepter");
    Complete(u"PlaceEggs");
    Wait(2);
    ASSERT_EQ(Phoenix().state, 2);
    // The same order of jumps as in the solving test; one missed jump would leave the eggs
    // unsorted and fail the state check below.
    for (const int e : {4, 5, 3, 5, 4, 5, 2, 1, 5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0, 3, 2, 1, 0, 2}) {
        drawn.Note("egg " + std::to_string(e) + " jumps");
        ClickEgg(e);
    }
    Wait(1);
    ASSERT_EQ(Phoenix().state, 4);
    drawn.Note("click 600,200 on the book");
    Click(600, 200);
    Wait(1);
    drawn.Check();
}

// A click on an egg three places from the empty pedestal (no jump), one egg's jump, then
// the skip: the eggs stay unsorted and the book's cover opens.
TEST_F(PhoenixPuzzleTest, DrawsAnEggTooFarAndASkip)
{
    DrawCourse drawn(shader, "Game/puzzles/records/phoenixpuzzleskip.draws", "PhoenixPuzzle", 0.25f);
    frameLength = 3 * frameSeconds;
    Playing();
    // Set only after Playing, which keeps the entrance and the rise out of this course.
    course = &drawn;
    drawn.Note("click egg 0 at " + std::to_string(EggX(Egg(0).pedestal)) + ",452, three places away: nothing");
    ClickEgg(0);
    drawn.Note("click egg 2 at " + std::to_string(EggX(Egg(2).pedestal)) + ",452: it jumps");
    ClickEgg(2);
    drawn.Note("skip: the eggs stay unsorted, the book opens");
    SkipNow();
    Wait(1.5f);
    ASSERT_EQ(Phoenix().state, 4);
    drawn.Check();
}

} // namespace
