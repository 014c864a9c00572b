/*
 * Plays the leprechaun's scene from his call to his farewell: he waits, stands, leaves, hides, is
 * found three times and stands again, until he is thanked and gone. LoadGlade prepares the scene,
 * Complete marks interactions as done and Load enters it, so what is completed between the two
 * decides the stage he starts at. His stage follows the completed interactions (1 after Call, 2
 * after Shadow1, 3 after Wait, 4 after Shadow2), while his state tells what he is doing within it.
 */
#include "Game/setpieces/leprechaun.h"

#include "Game/director/actionzoom.h"
#include "Game/setpieces/support/leprechaunfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using LeprechaunTest = LeprechaunFixture;

TEST_F(LeprechaunTest, AClosedSceneLeavesHimStopped)
{
    // Two ways for a scene to be closed at entry: its event is locked, or all five of its
    // interactions are done.
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "complete");
        LoadGlade(locked ? "<requires event=\"Locked\" lock=\"true\"/>" : "");
        if (!locked)
            for (const char16_t* name : {u"Call", u"Shadow1", u"Wait", u"Shadow2", u"Thanks"})
                Complete(name);
        Load();
        EXPECT_FALSE(leprechaun.IsActive());
        // Neither time passing nor a press on a hiding place may wake him once he was stopped at
        // entry.
        Wait(1);
        const Vector2 at = PlaceCentre(1);
        Frame(at.x, at.y, true);
        EXPECT_FALSE(leprechaun.IsActive());
        EXPECT_FALSE(clickTaken);
        EXPECT_TRUE(voices.empty());
    }
}

TEST_F(LeprechaunTest, HeComesOnlyOnceCalledAndNoCloseUpIsOpen)
{
    AddSound("sfx.saucyrainbow", 1);
    LoadGlade();
    Load();
    ASSERT_EQ(leprechaun.state, Leprechaun::stateWaiting);
    Wait(1);
    EXPECT_EQ(leprechaun.state, Leprechaun::stateWaiting);
    EXPECT_EQ(leprechaun.stage, 0);

    Action_Zoom window;
    window.Load(WideString(u"Window"), nullptr);
    window.ToggleZoom(0);
    window.Update(step);
    // The close-up has to count as open before Call is completed, or the wait below would prove
    // nothing about it.
    ASSERT_EQ(Action_Zoom::GetOpenZoom(), &window);
    Complete(u"Call");
    Wait(0.5f);
    EXPECT_EQ(leprechaun.state, Leprechaun::stateWaiting) << "not while a close-up is open";

    // Call stays completed while the close-up is open, so a single frame after it closes is enough
    // to bring him.
    window.Stop();
    Frame(0, 0);
    EXPECT_EQ(leprechaun.state, Leprechaun::stateStanding);
    EXPECT_EQ(leprechaun.stage, 1);
    EXPECT_TRUE(leprechaun.rainbow.IsActive());
    EXPECT_EQ(LinesOf(u"VO_Leprechaun_Help"), std::vector<std::int32_t>{0});
    EXPECT_TRUE(Playing("sfx.saucyrainbow"));
}

TEST_F(LeprechaunTest, ThreeFindsWinTheFirstHunt)
{
    LoadGlade();
    Complete(u"Call");
    Load();
    // Load alone brings stage 1, since Call was completed before it; the standing state is checked
    // after a first frame.
    ASSERT_EQ(leprechaun.stage, 1);
    Frame(0, 0);
    ASSERT_EQ(leprechaun.state, Leprechaun::stateStanding);
    ASSERT_TRUE(WaitForState(Leprechaun::stateLeaving, 4));
    EXPECT_TRUE(IsFlagSet(u"LeprechaunHiding"));
    ASSERT_TRUE(WaitForState(Leprechaun::stateHiding, 1));

    const std::vector<std::int32_t> found = PlayHunt();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], 1) << "the first hunt starts at the second place";
    // A set drops duplicates, so three entries left from three finds mean three different places.
    EXPECT_EQ(std::set<std::int32_t>(found.begin(), found.end()).size(), 3u) << "no place twice in a hunt";
    EXPECT_TRUE(clickTaken) << "the scene takes the click as used";
    EXPECT_TRUE(Done(u"Shadow1"));
    EXPECT_EQ(leprechaun.stage, 2);
    EXPECT_EQ(leprechaun.state, Leprechaun::stateStanding);
    EXPECT_EQ(leprechaun.hidingPlace, -1);
    EXPECT_EQ(LinesOf(u"VO_Leprechaun_Giggle").size(), 3u);
    EXPECT_EQ(LinesOf(u"VO_Leprechaun_Help"), std::vector<std::int32_t>{1});

    Wait(5);
    EXPECT_EQ(leprechaun.state, Leprechaun::stateStanding) << "he waits for the next interaction";
    Frame(0, 0);
    EXPECT_FALSE(clickTaken);
    // Completing Wait moves him on within one frame: he leaves for the second hunt and the stage
    // goes from 2 to 3.
    Complete(u"Wait");
    Frame(0, 0);
    EXPECT_EQ(leprechaun.state, Leprechaun::stateLeaving);
    EXPECT_EQ(leprechaun.stage, 3);
}

TEST_F(LeprechaunTest, ClicksOffTheShadowOrOutsideHidingDoNothing)
{
    LoadGlade();
    Complete(u"Call");
    Load();
    Frame(0, 0);
    // The second place is where the first hunt starts, so this point turns from a miss into a hit
    // once he hides there.
    const Vector2 second = PlaceCentre(1);
    Frame(second.x, second.y, true);
    EXPECT_EQ(leprechaun.finds, 0) << "standing, not hiding";
    EXPECT_FALSE(clickTaken);
    ASSERT_TRUE(WaitForState(Leprechaun::stateHiding, 5));
    Wait(0.2f);
    const struct {
        float x, y;
    } misses[] = {
        {second.x + 20, second.y},                                 // off the mask's solid box
        {placeCorners[1][0] + 1, placeCorners[1][1] + 1},          // on the mask, outside its box
        {placeCorners[1][0] + 4.5f, second.y},                     // on its faint column
        {PlaceCentre(0).x, PlaceCentre(0).y},                      // another place
    };
    for (const auto& miss : misses) {
        Frame(miss.x, miss.y, true);
        EXPECT_EQ(leprechaun.finds, 0);
        EXPECT_FALSE(clickTaken);
    }
    // The pointer is on his shadow now but nothing is pressed; the same point with a press is the
    // first find. That hit also shows that the misses above left him in his place.
    Frame(second.x, second.y);
    EXPECT_EQ(leprechaun.finds, 0) << "no fresh press";
    Frame(second.x, second.y, true);
    EXPECT_EQ(leprechaun.finds, 1);
    EXPECT_TRUE(clickTaken);
}

TEST_F(LeprechaunTest, WithoutHoneyTheSecondHuntCompletesNothing)
{
    step = 0.05f;
    LoadGlade();
    for (const char16_t* name : {u"Call", u"Shadow1", u"Wait"})
        Complete(name);
    Load();
    ASSERT_EQ(leprechaun.stage, 3);
    for (int hunt = 0; hunt < 4; ++hunt) {
        SCOPED_TRACE(hunt);
        ASSERT_EQ(PlayHunt().size(), 3u);
        EXPECT_FALSE(Done(u"Shadow2"));
        EXPECT_EQ(leprechaun.stage, 3);
        EXPECT_EQ(leprechaun.state, Leprechaun::stateStanding);
    }
    EXPECT_EQ(LinesOf(u"VO_Leprechaun_NoHoney"), (std::vector<std::int32_t>{0, 1, 2, 0}));

    // The honey arrives between two hunts without entering the scene again, and the next hunt won
    // completes Shadow2.
    SetFlag(u"HoneyAcquired");
    ASSERT_EQ(PlayHunt().size(), 3u);
    EXPECT_TRUE(Done(u"Shadow2"));
    EXPECT_EQ(leprechaun.stage, 4);
    EXPECT_EQ(LinesOf(u"VO_Leprechaun_Help"), std::vector<std::int32_t>{2});

    Complete(u"Thanks");
    ASSERT_TRUE(WaitForState(Leprechaun::stateGone, 1));
    ASSERT_TRUE(WaitForState(Leprechaun::stateStopped, 4));
}

TEST_F(LeprechaunTest, TheOpenInstructionsHoldHimButNotTheSway)
{
    DefineStringVar(u"Puzzle_Leprechaun", u"Find him.");
    LoadGlade();
    Complete(u"Call");
    Load();
    // Within these two frames he comes to stand and his instructions become active, which the
    // assertion makes sure of before they are opened.
    Frame(0, 0);
    Frame(0, 0);
    ASSERT_TRUE(leprechaun.info.IsActive());
    leprechaun.info.Open();
    // One frame passes with the instructions open before the timers are read, so the values
    // compared are those of the held state.
    Frame(0, 0);
    const float timer = leprechaun.timer;
    const float rainbowTimer = leprechaun.rainbow.timer;
    const float clock = leprechaun.clock;
    // Left alone, he starts to leave within 4 s of standing, as the first hunt's test shows. Here
    // the same 4 s pass and his timer and the rainbow's must not move at all, while the clock of
    // the sway runs on; 3.9 leaves room for rounding.
    Wait(4);
    EXPECT_EQ(leprechaun.state, Leprechaun::stateStanding);
    EXPECT_EQ(leprechaun.timer, timer);
    EXPECT_EQ(leprechaun.rainbow.timer, rainbowTimer);
    EXPECT_GT(leprechaun.clock, clock + 3.9f);
}

TEST_F(LeprechaunTest, TheHintPointsAtTheMaskOfTheHidingPlace)
{
    LoadGlade();
    Complete(u"Call");
    Load();
    Vector2 hint;
    leprechaun.GetHintPosition(&hint);
    // A point far off the screen stands for no hint, given here because he isn't hiding.
    EXPECT_EQ(hint.x, -1000);
    EXPECT_EQ(hint.y, -1000);

    // State and place are set by hand instead of playing up to them, so that the expected point is
    // known exactly.
    leprechaun.state = Leprechaun::stateHiding;
    leprechaun.hidingPlace = 1;
    leprechaun.places[1].position.x = 854.75f; // only the whole pixels count
    leprechaun.GetHintPosition(&hint);
    // 854 + 4 + 3.5 gives 861.5; had the fraction of 854.75 counted, it would be 862.25.
    EXPECT_FLOAT_EQ(hint.x, 854 + 4 + 3.5f);
    EXPECT_FLOAT_EQ(hint.y, 341 + 6 + 2.5f);

    leprechaun.places[1].mask = nullptr; // a place without a mask is never hit
    leprechaun.GetHintPosition(&hint);
    EXPECT_EQ(hint.x, -1000);
    EXPECT_FALSE(leprechaun.HitTestHidingPlace(PlaceCentre(1).x, PlaceCentre(1).y));
}

// Called: he comes under his rainbow, leaves, hides and is found three times.
TEST_F(LeprechaunTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/setpieces/records/leprechaun.draws", "Leprechaun", 0.25f);
    course = &drawn;
    LoadGlade();
    Complete(u"Call");
    Load();
    ASSERT_TRUE(WaitForState(Leprechaun::stateLeaving, 4));
    ASSERT_TRUE(WaitForState(Leprechaun::stateHiding, 1));
    ASSERT_EQ(PlayHunt().size(), 3u);
    Wait(2);
    ASSERT_TRUE(Done(u"Shadow1"));
    // The recorder is local to the test while the fixture's pointer to it is not, so the pointer
    // is cleared before the recorder goes away.
    course = nullptr;
    drawn.Check();
}

// The second hunt without the honey: a click beside his shadow misses, three finds bring
// him back to his place and he hides again for a new hunt, left unfound while the shadows
// sway on (once every 20 s) into their second sway. Then, with the second hunt won and
// thanked, he leaves for good and is gone.
TEST_F(LeprechaunTest, DrawsAHuntWithoutHoneyAndHisFarewell)
{
    DrawCourse drawn(shader, "Game/setpieces/records/leprechaunfarewell.draws", "Leprechaun", 0.25f);
    course = &drawn;
    LoadGlade();
    for (const char16_t* name : {u"Call", u"Shadow1", u"Wait"})
        Complete(name);
    drawn.Note("entered with the first hunt won");
    Load();
    ASSERT_TRUE(WaitForState(Leprechaun::stateHiding, 5));
    Wait(0.25f);
    // The place after his own, wrapping round to 0 from the last one, so the click goes to another
    // place wherever he hides.
    const Vector2 beside = PlaceCentre((leprechaun.hidingPlace + 1) % Leprechaun::placeCount);
    drawn.Note("click at " + std::to_string(static_cast<int>(beside.x)) + "," + std::to_string(static_cast<int>(beside.y)) +
               ": a miss");
    Frame(beside.x, beside.y, true);
    Wait(0.5f);
    ASSERT_EQ(PlayHunt().size(), 3u);
    ASSERT_EQ(leprechaun.state, Leprechaun::stateStanding);
    ASSERT_FALSE(Done(u"Shadow2")) << "no honey";
    ASSERT_TRUE(WaitForState(Leprechaun::stateHiding, 5)) << "a new hunt";
    drawn.PassUnseen(14, 0.5f);
    Wait(16);
    drawn.PassUnseen(0, 0.25f);

    // Shadow2 is completed directly instead of by winning a hunt with the honey; the second Load
    // then enters the scene at that point.
    Complete(u"Shadow2");
    drawn.Note("entered again with the second hunt won");
    Load();
    Wait(1);
    drawn.Note("thanked");
    Complete(u"Thanks");
    ASSERT_TRUE(WaitForState(Leprechaun::stateStopped, 4));
    course = nullptr;
    drawn.Check();
}

} // namespace
