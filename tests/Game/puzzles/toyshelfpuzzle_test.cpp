/*
 * These tests play the toy shelf through the harness: they enter the scene, complete interactions
 * by name, click places and let game time run. The shelf state goes from 0 with halves missing to
 * 1 in play, 3 once solved, then 4 and 5 as the wand is taken and the puzzle closes. Half h
 * belongs to toy h / 2, and compartment k owns places 2k and 2k + 1. Most play tests call Ready
 * first, then SwapPlaces, whose wait outlasts the swing, so their checks see halves that have
 * landed. The last two tests compare the drawing with recorded courses.
 */
#include "Game/puzzles/toyshelfpuzzle.h"

#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The tests complete these interactions by name: the two Half entries supply the missing halves,
// Puzzle is marked done by the solve or the skip, and TakeWand starts the closing.
constexpr const char* shelfInteractions = "<interaction name=\"Half15\" type=\"custom\"/>"
                                          "<interaction name=\"Half17\" type=\"custom\"/>"
                                          "<interaction name=\"Puzzle\" type=\"custom\"/>"
                                          "<interaction name=\"TakeWand\" type=\"custom\"/>";

// Time a swapped pair spends in motion. SwapPlaces waits 0.1 s longer, so the halves have landed
// when it returns.
constexpr float swingSeconds = 1.4f;

// The shelf in the room, its art and sounds loaded.
class ToyShelfPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.wand", 64, 240);
        AddTexture("puzzle.glass", 120, 174);
        AddTexture("puzzle.parts", 1024, 480);
        AddTexture("puzzle.parts_shadows", 1024, 480);
        AddTexture("puzzle.toys", 1280, 768);
        for (const char* name : {"star5", "cloud4", "star11"})
            AddTexture(name, 32, 32);
        for (const char* name : {"sfx.select", "sfx.swap", "sfx.formed", "sfx.slide", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        LoadPuzzle(u"Shelf", "Game/Puzzle/ToyShelf", shelfInteractions);
    }

    ToyShelfPuzzle& Shelf() { return *Puzzle<ToyShelfPuzzle>(); }
    ToyShelfPuzzleItem& Half(int h) { return Shelf().halves[h]; }
    // The inverse of Half(h).position. A swap has to update both directions, or a click on a place
    // would find the wrong half.
    int HalfOn(int place) { return Shelf().positions[place].half; }

    // Entered with both missing halves placed and every half at rest.
    void Ready()
    {
        EnterPuzzle();
        // Interactions already done are left alone, so Ready can be called again in the same test
        // after a scene exit.
        for (const char16_t* act : {u"Half15", u"Half17"})
            if (!Interaction(u"Shelf", act).done)
                Complete(act);
        Wait(0.5f);
        // A failed ASSERT returns from Ready alone and not from the test that called it, so the
        // caller's own checks still run afterwards.
        ASSERT_EQ(Shelf().state, 1);
        for (int h = 0; h < ToyShelfPuzzle::halfCount; ++h)
            ASSERT_EQ(Half(h).state, ToyShelfPuzzleItem::resting) << "half " << h;
    }

    void ClickPlace(int place)
    {
        // Places lie at float coordinates while clicks take whole pixels, hence the rounding.
        const ToyShelfPosition& p = Shelf().positions[place];
        Click(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }
    // Swaps the halves on the two places and waits out the swing.
    void SwapPlaces(int a, int b)
    {
        ClickPlace(a);
        ClickPlace(b);
        Wait(swingSeconds + 0.1f);
    }
    // The half's present place is read before the clicks. From the start layout PutHalfOn(0, 0)
    // swaps places 5 and 0, so the half that lay on place 0 ends up on place 5.
    void PutHalfOn(int h, int place) { SwapPlaces(Half(h).position, place); }
    // Only the even half is looked at and stands for the pair: Formed(4) reads half 8.
    bool Formed(int k) { return Half(2 * k).state == ToyShelfPuzzleItem::dissolving; }
};

TEST_F(ToyShelfPuzzleTest, HalvesStartMixedWithNoToyFormedAndTwoMissing)
{
    for (const auto& [half, place] : {std::pair{0, 5}, {1, 22}, {2, 7}, {3, 20}, {22, 3}, {23, 0}})
        EXPECT_EQ(ToyShelfPuzzle::StartPosition(half), place) << "half " << half;

    EnterPuzzle();
    for (int h = 0; h < ToyShelfPuzzle::halfCount; ++h) {
        // Places and halves must point at each other, both here and after each swap.
        EXPECT_EQ(HalfOn(Half(h).position), h);
        EXPECT_EQ(Half(h).position, ToyShelfPuzzle::StartPosition(h));
    }
    EXPECT_EQ(Half(15).state, ToyShelfPuzzleItem::missing);
    EXPECT_EQ(Half(17).state, ToyShelfPuzzleItem::missing);

    // While the two halves are missing nothing can be picked.
    Wait(0.5f);
    // Half 0 is present and lies under the click, so only the missing halves can be what keeps it
    // from being selected.
    ClickPlace(Half(0).position);
    EXPECT_EQ(Shelf().state, 0);
    EXPECT_EQ(Shelf().selected, -1);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());

    Complete(u"Half15");
    Wait(0.1f);
    EXPECT_EQ(Half(15).state, ToyShelfPuzzleItem::appearing);
    EXPECT_EQ(Shelf().state, 0) << "half 17 is still missing";
    Complete(u"Half17");
    Wait(0.5f);
    EXPECT_EQ(Shelf().state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    // A toy forms when both halves share their own compartment, so the start layout must not have
    // such a pair, or play would begin with a toy already dissolving.
    for (int h = 0; h < ToyShelfPuzzle::halfCount; ++h)
        EXPECT_EQ(Half(h).state, ToyShelfPuzzleItem::resting) << "half " << h << " formed a toy at the start";
    EXPECT_EQ(Started("sfx.formed"), 0);
}

TEST_F(ToyShelfPuzzleTest, BothHalvesFormTheirToyInEitherOrderOnlyInTheirOwnCompartment)
{
    struct Case {
        int left;  // the half put on the compartment's left place
        int right; // the half put on its right place
        int compartment;
        bool forms;
    };
    // Left and right may be exchanged, as halves 9 and 8 on places 8 and 9 show. The compartment
    // may not: halves 0 and 1 lie side by side on places 2 and 3 in the fourth case and stay
    // unformed.
    for (const Case& c : {Case{0, 1, 0, true}, {1, 0, 0, true}, {9, 8, 4, true}, {0, 1, 1, false}, {8, 9, 3, false}}) {
        SCOPED_TRACE(testing::Message() << "halves " << c.left << ", " << c.right << " in " << c.compartment);
        Ready();
        PutHalfOn(c.left, 2 * c.compartment);
        PutHalfOn(c.right, 2 * c.compartment + 1);
        // Where the halves lie is asserted before the forming, so a swap that failed cannot pass
        // as a pair that rightly did not form.
        ASSERT_EQ(HalfOn(2 * c.compartment), c.left);
        ASSERT_EQ(HalfOn(2 * c.compartment + 1), c.right);
        const int toy = c.left / 2;
        EXPECT_EQ(Formed(toy), c.forms);
        EXPECT_EQ(Shelf().toyEffects[toy].IsActive(), c.forms);
        EXPECT_EQ(Started("sfx.formed"), c.forms ? 1 : 0);
        Wait(1);
        EXPECT_FLOAT_EQ(Shelf().toys[toy].GetAlpha(0), c.forms ? 1.0f : 0.0f) << "the toy shows once its halves dissolve";
        // Leaving the scene lets Ready enter it afresh for the next case, and clearing the started
        // sounds keeps the count of sfx.formed per case.
        host.SceneExit();
        started.clear();
    }
}

TEST_F(ToyShelfPuzzleTest, PickingHalvesSwapsTwoAndLeavesTheRest)
{
    Ready();
    const int a = HalfOn(4);
    const int b = HalfOn(13);
    ClickPlace(4);
    EXPECT_EQ(Shelf().selected, a);
    // The cursor still rests on the half after the click, and hovering takes precedence over
    // selection for the depth. The selected depth of 15 shows only once the mouse has moved away.
    EXPECT_EQ(Half(a).sprite.GetDepth(), 10) << "hovered over selected";
    MoveTo(10, 10);
    EXPECT_EQ(Half(a).sprite.GetDepth(), 15);
    ClickPlace(4);
    EXPECT_EQ(Shelf().selected, -1) << "the selected half clicked again is let go";
    EXPECT_EQ(Half(a).state, ToyShelfPuzzleItem::resting);

    ClickPlace(4);
    ClickPlace(13);
    EXPECT_EQ(Started("sfx.swap"), 1);
    EXPECT_EQ(Half(a).state, ToyShelfPuzzleItem::moving);
    EXPECT_EQ(Half(b).state, ToyShelfPuzzleItem::moving);

    // In motion a half is neither hovered nor picked, even where it passes now.
    Wait(0.7f);
    // 0.7 s is half of the 1.4 s swing, so both halves are between their places. The clicks go to
    // where they are drawn now, not to where they started or will land.
    for (const int h : {a, b}) {
        Click(static_cast<int>(std::lround(Half(h).x)), static_cast<int>(std::lround(Half(h).y)));
        EXPECT_NE(Shelf().hovered, h);
        EXPECT_NE(Shelf().selected, h);
    }
    Wait(swingSeconds);

    // The two places have exchanged their halves, and each half has landed on the exact
    // coordinates of its new place, with no remainder left from the swing.
    EXPECT_EQ(HalfOn(4), b);
    EXPECT_EQ(HalfOn(13), a);
    EXPECT_EQ(Half(a).position, 13);
    EXPECT_FLOAT_EQ(Half(a).x, Shelf().positions[13].x);
    EXPECT_FLOAT_EQ(Half(a).y, Shelf().positions[13].y);
    for (int h = 0; h < ToyShelfPuzzle::halfCount; ++h)
        if (h != a && h != b) {
            EXPECT_EQ(Half(h).position, ToyShelfPuzzle::StartPosition(h)) << "a third half moved: " << h;
            EXPECT_EQ(HalfOn(Half(h).position), h);
        }
}

TEST_F(ToyShelfPuzzleTest, OverlappingBoxesFavourTheLowerHalf)
{
    Ready();
    struct Case {
        int x;
        int y;
        int hovered;
    };
    // Compartment 0 holds half 23 on the left and half 20 on the right; their boxes
    // overlap in its middle. Below them compartment 3 holds halves 17 and 2, whose boxes
    // reach up into the lowest 22 pixels of theirs.
    for (const Case& c :
         {Case{243, 124, 23}, {297, 124, 20}, {380, 124, 20}, {243, 150, 23}, {243, 200, 17}, {300, 190, 2}}) {
        MoveTo(c.x, c.y);
        EXPECT_EQ(Shelf().hovered, c.hovered) << "at " << c.x << ", " << c.y;
    }
    // The last case left the mouse over half 2, so the cursor has the type used over a half that
    // can be picked.
    EXPECT_EQ(mouse.cursorType, 3);
}

// The greedy of swaps: toy by toy, each half of toy k outside compartment k is swapped
// with the foreign half on the lower place of compartment k that holds one.
TEST_F(ToyShelfPuzzleTest, ScriptedSwapsSolveTheShelfAndTheWandClosesIt)
{
    Ready();
    int swaps = 0;
    for (int k = 0; k < ToyShelfPuzzle::toyCount; ++k) {
        for (int h : {2 * k, 2 * k + 1}) {
            if (Half(h).position / 2 == k)
                continue;
            // If the left place holds a foreign half it is the target. Otherwise it already holds
            // this toy's other half, which must stay, so the right place is used. Half 0 goes from
            // place 5 to place 0; half 1 then finds half 0 there and goes from place 22 to place
            // 1.
            const int place = HalfOn(2 * k) / 2 != k ? 2 * k : 2 * k + 1;
            SwapPlaces(Half(h).position, place);
            ++swaps;
        }
        ASSERT_TRUE(Formed(k)) << "toy " << k;
    }
    // The count depends on the start layout. It is below the 24 halves because a half that already
    // lies in its own compartment, at the start or through an earlier swap, costs nothing.
    EXPECT_EQ(swaps, 18);
    EXPECT_FALSE(Interaction(u"Shelf", u"Puzzle").done);

    // The solve is not reported at the moment the last pair meets. This second lets the last toy
    // finish forming, after which the interaction is done and the glass begins to slide.
    Wait(1);
    for (int h = 0; h < ToyShelfPuzzle::halfCount; ++h)
        EXPECT_FLOAT_EQ(Half(h).sprite.GetAlpha(0), 0) << "half " << h;
    EXPECT_TRUE(Interaction(u"Shelf", u"Puzzle").done);
    EXPECT_TRUE(Shelf().WasSolvedByPlay());
    EXPECT_EQ(Shelf().state, 3);
    EXPECT_EQ(Started("sfx.formed"), 12);
    EXPECT_EQ(Started("sfx.slide"), 1);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    EXPECT_GT(Shelf().sparkles.GetSourceCount(), 0) << "the wand sparkles";

    Wait(1.1f);
    // The slide runs from 0 to 1 and carries the glass 108 pixels to the right of its closed place
    // at 994.
    EXPECT_FLOAT_EQ(Shelf().glassSlide, 1);
    EXPECT_FLOAT_EQ(Shelf().glass.x, 994 + 108);
    EXPECT_FALSE(Shelf().IsSolved()) << "the wand waits to be taken";

    Complete(u"TakeWand");
    Wait(0.1f);
    EXPECT_EQ(Shelf().state, 4);
    // The wand fades out over about 0.2 s, so it is half visible after 0.1 s and gone in the check
    // at 0.25 s, where its sparkles have lost their sources too.
    EXPECT_NEAR(Shelf().wand.GetAlpha(0), 0.5f, 0.1f);
    Wait(0.15f);
    EXPECT_EQ(Shelf().state, 5);
    EXPECT_FLOAT_EQ(Shelf().wand.GetAlpha(0), 0);
    EXPECT_EQ(Shelf().sparkles.GetSourceCount(), 0);
    // These waits add up to 1.65 s and then 1.85 s since the wand was taken, one on each side of
    // the 1.7 s after which the puzzle closes.
    Wait(1.4f);
    EXPECT_FALSE(Shelf().IsSolved());
    Wait(0.2f);
    EXPECT_TRUE(Shelf().IsSolved());
}

TEST_F(ToyShelfPuzzleTest, TheGlassOpensOverASecondEasingOut)
{
    Ready();
    SkipNow();
    Wait(0.5f);
    // Easing out covers three quarters of the way in half the time, as 1 - (1 - 0.5)² = 0.75. A
    // linear slide would be at 0.5 and fall outside the tolerance.
    EXPECT_NEAR(Shelf().glassSlide, 0.75f, 0.05f);
    EXPECT_NEAR(Shelf().glass.x, 994 + 108 * Shelf().glassSlide, 1e-3f);
    Wait(0.45f);
    // At 0.95 s the slide is almost complete but not yet 1; the next wait passes the full second,
    // where it must stop at exactly 1.
    EXPECT_LT(Shelf().glassSlide, 1);
    Wait(0.1f);
    EXPECT_FLOAT_EQ(Shelf().glassSlide, 1);
    EXPECT_FLOAT_EQ(Shelf().glass.x, 994 + 108);
}

TEST_F(ToyShelfPuzzleTest, SkipLeavesTheHalvesUnformedAndIsNotPlay)
{
    Ready();
    SkipNow();
    Wait(0.1f);
    EXPECT_TRUE(Interaction(u"Shelf", u"Puzzle").done);
    EXPECT_FALSE(Shelf().WasSolvedByPlay());
    for (int h = 0; h < ToyShelfPuzzle::halfCount; ++h) {
        // Skipping neither moves nor dissolves a half, so the toys stay hidden as well. Only the
        // glass opens, and the wand must still be taken before the puzzle closes.
        EXPECT_EQ(Half(h).state, ToyShelfPuzzleItem::resting) << "half " << h;
        EXPECT_EQ(Half(h).position, ToyShelfPuzzle::StartPosition(h));
    }
    for (int k = 0; k < ToyShelfPuzzle::toyCount; ++k)
        EXPECT_FLOAT_EQ(Shelf().toys[k].GetAlpha(0), 0) << "toy " << k;
    Complete(u"TakeWand");
    Wait(2);
    EXPECT_TRUE(Shelf().IsSolved());
    EXPECT_FALSE(Shelf().WasSolvedByPlay());
}

TEST_F(ToyShelfPuzzleTest, ReenteredAfterTheSolveItShowsEveryToyAndWaitsForTheWand)
{
    // Completed before entry, these stand for a shelf solved on an earlier visit. The scene must
    // then set up the final picture at once, with the glass already open and no slide sound.
    Complete(u"Half15");
    Complete(u"Half17");
    Complete(u"Puzzle");
    EnterPuzzle();
    EXPECT_EQ(Shelf().state, 3);
    EXPECT_TRUE(Shelf().WasSolvedByPlay());
    Wait(0.1f);
    EXPECT_FLOAT_EQ(Shelf().glassSlide, 1);
    for (int k = 0; k < ToyShelfPuzzle::toyCount; ++k)
        EXPECT_FLOAT_EQ(Shelf().toys[k].GetAlpha(0), 1) << "toy " << k;
    for (int h = 0; h < ToyShelfPuzzle::halfCount; ++h)
        EXPECT_FLOAT_EQ(Half(h).sprite.GetAlpha(0), 0) << "half " << h;
    EXPECT_EQ(Started("sfx.slide"), 0);
    Wait(3);
    EXPECT_FALSE(Shelf().IsSolved());

    Complete(u"TakeWand");
    // Here the wand was taken before the entry, so the closing time counts from the moment of
    // entry.
    SaveAndReenter();
    Wait(1.65f);
    EXPECT_FALSE(Shelf().IsSolved());
    Wait(0.1f);
    EXPECT_TRUE(Shelf().IsSolved()) << "closes 1.7 s after entry";
}

TEST_F(ToyShelfPuzzleTest, ToyEffectBurstsDrainsAndStartsOverClean)
{
    ToyEffect effect;
    effect.Start(400, 300, 0.5f);
    EXPECT_EQ(effect.state, ToyEffect::waiting);
    // The delay is 0.5 s: after 0.4 s nothing is emitted, and after 0.6 s both sources are
    // running.
    effect.Update(0.4f);
    EXPECT_EQ(effect.emitter.GetSourceCount(), 0) << "still in its start delay";
    effect.Update(0.2f);
    EXPECT_EQ(effect.state, ToyEffect::emitting);
    EXPECT_EQ(effect.emitter.GetSourceCount(), 2);
    for (int i = 0; i < 30; ++i)
        effect.Update(frameSeconds);
    EXPECT_GT(effect.emitter.GetParticleCount(), 0);

    // Starting again in the middle of a burst drops the live particles and sources and returns to
    // waiting, even with a delay of 0.
    effect.Start(600, 200, 0);
    EXPECT_EQ(effect.state, ToyEffect::waiting);
    EXPECT_EQ(effect.emitter.GetParticleCount(), 0) << "the old particles are gone";
    EXPECT_EQ(effect.emitter.GetSourceCount(), 0);

    // After these frames the sources are gone while particles live on. The effect stays active
    // until the last one dies, which the bounded loop below waits for.
    for (int i = 0; i < 60; ++i)
        effect.Update(frameSeconds);
    EXPECT_EQ(effect.state, ToyEffect::draining);
    EXPECT_EQ(effect.emitter.GetSourceCount(), 0);
    const int left = effect.emitter.GetParticleCount();
    EXPECT_GT(left, 0);
    for (int i = 0; i < 120 && effect.IsActive(); ++i)
        effect.Update(frameSeconds);
    EXPECT_FALSE(effect.IsActive()) << "idle once drained";

    effect.Start(600, 200, 0);
    effect.Update(0.5f);
    // Unlike Start, Stop ends the activity at once without clearing the emitter.
    effect.Stop();
    EXPECT_FALSE(effect.IsActive());
    EXPECT_GT(effect.emitter.GetParticleCount(), 0) << "stopping keeps the particles in flight";
}

// The two missing halves placed; eighteen swaps put each toy's halves together, and each
// toy forms in a burst of clouds and stars; the glass slides aside from the wand, which
// is taken; the puzzle closes.
TEST_F(ToyShelfPuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/toyshelfpuzzle.draws", "ToyShelfPuzzle ToyEffect", 2);
    course = &drawn;
    // Longer frames cover the whole course with fewer recorded ones. The waits are still given in
    // seconds, so the play is the same.
    frameLength = 3 * frameSeconds;
    EnterPuzzle();
    Wait(0.5f);
    drawn.Note("the missing halves placed");
    Complete(u"Half15");
    Complete(u"Half17");
    Wait(0.5f);
    for (int k = 0; k < ToyShelfPuzzle::toyCount; ++k)
        for (int h : {2 * k, 2 * k + 1}) {
            if (Half(h).position / 2 == k)
                continue;
            const int place = HalfOn(2 * k) / 2 != k ? 2 * k : 2 * k + 1;
            drawn.Note("swap places " + std::to_string(Half(h).position) + " and " + std::to_string(place));
            SwapPlaces(Half(h).position, place);
        }
    // Long enough for the last toy to form and for the one-second slide of the glass to end before
    // the wand is taken.
    Wait(2.5f);
    ASSERT_EQ(Shelf().state, 3);
    drawn.Note("the wand taken");
    Complete(u"TakeWand");
    ASSERT_TRUE(SolvedWithin(Shelf(), 90));
    Wait(0.5f);
    drawn.Check();
}

// Both halves of toy 0 brought into compartment 1, not their own: nothing forms. Then the
// skip leaves the halves unformed while the glass slides aside over the wand.
TEST_F(ToyShelfPuzzleTest, DrawsAToyInAnotherCompartmentAndASkip)
{
    DrawCourse drawn(shader, "Game/puzzles/records/toyshelfpuzzleskip.draws", "ToyShelfPuzzle", 0.25f);
    frameLength = 3 * frameSeconds;
    Ready();
    // Set only after Ready, so the entry and the placing of the missing halves stay out of this
    // record.
    course = &drawn;
    for (const auto& [h, place] : {std::pair{0, 2}, {1, 3}}) {
        // The note is written before the swap because it names the place the half comes from: 5
        // for half 0 and 22 for half 1.
        drawn.Note("swap places " + std::to_string(Half(h).position) + " and " + std::to_string(place) + ": half " +
                   std::to_string(h) + " into compartment 1");
        PutHalfOn(h, place);
    }
    EXPECT_FALSE(Formed(0));
    drawn.Note("skip: the halves stay unformed, the glass slides aside");
    SkipNow();
    Wait(1.5f);
    ASSERT_EQ(Shelf().state, 3);
    drawn.Check();
}

} // namespace
