/*
 * Plays a puzzle in which one click tilts a painting and slides it up off a plate, and a second
 * click takes the plate, which fades until the puzzle is solved. The fixture loads the room but
 * does not enter it, so a test can complete interactions or set saved bytes before EnterPuzzle.
 * After that, time passes through Wait, and the tests read the puzzle's state as it goes from 0
 * through 1 and 3 to 5.
 */
#include "Game/puzzles/paintingpuzzle.h"

#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* paintingInteractions =
    "<interaction name=\"MovePainting\" type=\"click\"><zone x=\"540\" y=\"0\" width=\"200\" height=\"200\"/>"
    "</interaction>"
    "<interaction name=\"TakePlate\" type=\"click\"><zone x=\"610\" y=\"504\" width=\"80\" height=\"80\"/>"
    "</interaction>";
// Another scene of the room waits for the painting, which declares the event.
constexpr const char* wall = "<Wall type=\"puzzle\" path=\"Game/Puzzle/Wall\">"
                             "<interaction name=\"Look\" type=\"click\"><requires event=\"CottagePaintingMoved\"/>"
                             "</interaction></Wall>";

class PaintingPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.painting0", 512, 512);
        AddTexture("puzzle.painting1", 512, 512);
        AddTexture("puzzle.plates", 128, 128);
        AddSound("sfx.slide", 0.5);
        AddSound("sfx.puzzle_solved", 0.1);
        LoadPuzzle(u"Painting", "Game/Puzzle/Painting", paintingInteractions, wall);
    }

    PaintingPuzzle& Painting() { return *Puzzle<PaintingPuzzle>(); }
    bool Moved() const { return state.IsEventSet(WideString(u"CottagePaintingMoved")); }
    // Frames until the painting leaves the state, in seconds.
    float SecondsIn(int puzzleState)
    {
        // The cap of 600 frames ends the loop if the state never changes; the time returned is
        // then far too long and fails the caller's check.
        int frames = 0;
        while (Painting().state == puzzleState && frames < 600) {
            Wait(frameSeconds);
            ++frames;
        }
        return static_cast<float>(frames) * frameSeconds;
    }
};

TEST_F(PaintingPuzzleTest, TheFirstZoneTiltsAndSlidesThePaintingAway)
{
    EnterPuzzle();
    Wait(0.5f);
    EXPECT_EQ(Painting().state, 0);
    EXPECT_FLOAT_EQ(Painting().paintingY, PaintingPuzzle::startY);
    Click(640, 100);
    ASSERT_TRUE(Interaction(u"Painting", u"MovePainting").done);
    ASSERT_EQ(Painting().state, 1);

    EXPECT_NEAR(SecondsIn(1), 0.86f, 0.05f) << "the tilt";
    EXPECT_FLOAT_EQ(Painting().tilt, PaintingPuzzle::endTilt);
    EXPECT_FLOAT_EQ(Painting().painting.GetAlpha(0), 0) << "the second picture has replaced the first";
    EXPECT_FLOAT_EQ(Painting().paintingMoved.GetAlpha(0), 1);
    EXPECT_FLOAT_EQ(Painting().paintingMoved.rotation, PaintingPuzzle::endTilt);
    EXPECT_EQ(Started("sfx.slide"), 1);
    // A negative position is a start still to come, so the sound counts as started while nothing
    // is heard yet.
    EXPECT_NEAR(SoundTime("sfx.slide"), -0.3f, 2 * frameSeconds) << "heard 0.3 s later";
    Wait(0.25f);
    EXPECT_FLOAT_EQ(Painting().paintingY, PaintingPuzzle::startY) << "the slide waits for its sound";
    // The two waits make 0.35 s, 0.05 s more than the delay of 0.3 s. That much of the slide has
    // already run, so it is added to the frames counted below.
    Wait(0.1f);

    int frames = 0;
    for (; Painting().paintingY > PaintingPuzzle::endY && frames < 600; ++frames)
        Wait(frameSeconds);
    EXPECT_NEAR(static_cast<float>(frames) * frameSeconds + 0.05f, 1.25f, 0.06f) << "the slide";
    EXPECT_TRUE(Moved());
    EXPECT_EQ(Painting().state, 3);

    Click(650, 540);
    ASSERT_TRUE(Interaction(u"Painting", u"TakePlate").done);
    EXPECT_EQ(Painting().state, 5);
    EXPECT_TRUE(Painting().IsBusy());
    EXPECT_NEAR(SecondsIn(5) + frameSeconds, 1, 2 * frameSeconds);
    EXPECT_FLOAT_EQ(Painting().plate.GetAlpha(0), 0);
    EXPECT_TRUE(Painting().IsSolved());
    // Taking the plate solves the puzzle but does not count as solved by play, though the profile
    // still counts it as finished.
    EXPECT_FALSE(Painting().WasSolvedByPlay());
    EXPECT_FALSE(host.panel.IsSkipMeterActive()) << "never shown";
    Wait(0.5f);
    EXPECT_EQ(GetCurrentProfile()->current->gamePuzzlesFinished, 1);
}

TEST_F(PaintingPuzzleTest, ThePlateTakenEarlyIsActedOnAfterTheTilt)
{
    EnterPuzzle();
    // Both interactions are done before the tilt ends at about 0.86 s. The slide's delay then
    // lasts until about 1.16 s, so the checks at 1.15 s and 1.25 s fall on either side of it.
    Complete(u"MovePainting");
    Complete(u"TakePlate");
    Wait(0.5f);
    EXPECT_EQ(Painting().state, 1) << "still tilting";
    Wait(0.4f);
    ASSERT_EQ(Painting().state, 3);
    Wait(0.25f);
    EXPECT_EQ(Painting().state, 3) << "the slide's delay comes first";
    Wait(0.1f);
    EXPECT_EQ(Painting().state, 5);
    Wait(1.1f);
    EXPECT_TRUE(Painting().IsSolved());
}

TEST_F(PaintingPuzzleTest, ReentryAfterTheFirstZoneStartsAtTheTopAndStaysThere)
{
    Complete(u"MovePainting");
    EnterPuzzle();
    EXPECT_FLOAT_EQ(Painting().paintingY, PaintingPuzzle::endY);
    // Clearing the event after entry lets the last check show that the puzzle sets it again by
    // itself.
    state.SetEvent(WideString(u"CottagePaintingMoved"), false);
    for (int i = 0; i < 120; ++i) {
        Wait(frameSeconds);
        // Checked on each frame, because a short jump back to the start would not show at the end.
        ASSERT_FLOAT_EQ(Painting().paintingY, PaintingPuzzle::endY) << "frame " << i;
    }
    EXPECT_EQ(Painting().state, 3) << "tilted again";
    EXPECT_TRUE(Moved()) << "set where it was not";
}

// The painting tilts and slides away, the plate is taken and fades, the puzzle closes.
TEST_F(PaintingPuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/paintingpuzzle.draws", "PaintingPuzzle");
    course = &drawn;
    EnterPuzzle();
    Wait(0.5f);
    drawn.Note("click 640,100");
    Click(640, 100);
    for (int i = 0; i < 240 && !Moved(); ++i)
        Wait(frameSeconds);
    ASSERT_TRUE(Moved());
    drawn.Note("click 650,540");
    Click(650, 540);
    ASSERT_TRUE(SolvedWithin(Painting(), 120));
    Wait(0.5f);
    drawn.Check();
}

TEST_F(PaintingPuzzleTest, TheSavedBlockIsReadAndNeverStored)
{
    SetSceneBytes({7, 8, 9});
    EnterPuzzle();
    EXPECT_EQ(Painting().savedBlock[0], 7);
    EXPECT_EQ(Painting().savedBlock[1], 8);
    Click(640, 100);
    // Three seconds cover the tilt, the delay and the slide, about 2.4 s together; the next two
    // cover the plate's fade of one second.
    Wait(3);
    Click(650, 540);
    Wait(2);
    EXPECT_EQ(SceneBytes(), (std::vector<std::uint8_t>{7, 8, 9}));
}

} // namespace
