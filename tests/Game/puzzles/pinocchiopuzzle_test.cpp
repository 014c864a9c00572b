/*
 * Plays a puppet's face with four card tasks and a last zone: each task swaps the card shown and
 * lengthens the nose, and the last zone closes the puzzle. The state is 1 while cards remain, 3
 * while the last zone is awaited and 5 during the closing. Voices are shared between puzzle and
 * test: the puzzle queues lines, TakeQueued reads and empties the queue, and the tests write
 * silenceTime to pretend that a line is playing or long over.
 */
#include "Game/puzzles/pinocchiopuzzle.h"

#include "Game/core/voices.h"
#include "Game/puzzles/puzzleacts.h"
#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each card's task is a click on its zone, locked until the task before is done; the
// first lies on the face. The fifth zone ends the puzzle.
constexpr const char* pinocchioInteractions =
    "<interaction name=\"Card1\" type=\"click\"><zone x=\"600\" y=\"300\" width=\"80\" height=\"80\"/>"
    "<award event=\"Task1\"/></interaction>"
    "<interaction name=\"Card2\" type=\"click\"><zone x=\"100\" y=\"100\" width=\"80\" height=\"80\"/>"
    "<requires lock=\"true\" event=\"Task1\"/><award event=\"Task2\"/></interaction>"
    "<interaction name=\"Card3\" type=\"click\"><zone x=\"100\" y=\"200\" width=\"80\" height=\"80\"/>"
    "<requires lock=\"true\" event=\"Task2\"/><award event=\"Task3\"/></interaction>"
    "<interaction name=\"Card4\" type=\"click\"><zone x=\"100\" y=\"300\" width=\"80\" height=\"80\"/>"
    "<requires lock=\"true\" event=\"Task3\"/><award event=\"Task4\"/></interaction>"
    "<interaction name=\"Finish\" type=\"click\"><zone x=\"100\" y=\"400\" width=\"80\" height=\"80\"/>"
    "<requires lock=\"true\" event=\"Task4\"/></interaction>";
// The centres of the five zones, such as 600 + 80 / 2 = 640 and 300 + 80 / 2 = 340 for the first.
constexpr std::pair<int, int> taskPoints[5] = {{640, 340}, {140, 140}, {140, 240}, {140, 340}, {140, 440}};

using Lines = std::vector<std::pair<std::u16string, int>>;

// The puppet in the room: its art, a face mask 400 px wide on the screen's centre, and
// its voice sets; the voice player stays quiet unless a test says a line plays.
class PinocchioPuzzleTest : public PuzzleHarness {
protected:
    Voices& voices = *Voices::Instance();

    void SetUp() override
    {
        for (const char* name : {"puzzle.background", "puzzle.mouth", "puzzle.eyes", "puzzle.nose", "puzzle.noseglow",
                                 "puzzle.noseshadow", "puzzle.card1", "puzzle.card2", "puzzle.card3", "puzzle.card4"})
            AddTexture(name, 128, 128);
        // Every byte is 255, so the whole square counts as face.
        AddMask("puzzle.mask.pinocchio", 400, 400, std::vector<std::uint8_t>(400 * 400, 255));
        AddSound("sfx.puzzle_solved", 0.1);
        AddVoiceSet(u"VO_PinocchioStart", 4);
        AddVoiceSet(u"VO_PinocchioTime", 2);
        AddVoiceSet(u"VO_PinocchioClick", 2);
        AddVoiceSet(u"VO_PinocchioExit", 1);
        // Zero stands for a line playing now, and a larger value for the seconds since one was
        // heard.
        voices.silenceTime = 1;
        LoadPuzzle(u"Pinocchio", "Game/Puzzle/Pinocchio", pinocchioInteractions);
    }

    void AddVoiceSet(const char16_t* name, int lines)
    {
        VoiceSet set;
        set.name.Assign(name);
        for (int i = 0; i < lines; ++i)
            set.lines.AddCopy(WideString(name));
        voices.sets.AddCopy(set);
    }
    // The lines queued, by set name and line, oldest first; the queue is emptied.
    Lines TakeQueued()
    {
        Lines lines;
        // The queue is a linked list in which -1 ends the chain, and an entry holds the index of
        // its set in voices.sets.
        for (std::int32_t i = voices.queue.head; i != -1; i = voices.queue.node(i).next) {
            const VoiceQueueEntry& entry = voices.queue[i];
            lines.emplace_back(Text(voices.sets[entry.set].name), entry.line);
        }
        // Emptied after reading, so each call returns just the lines queued since the last one.
        voices.queue.Clear();
        return lines;
    }
    static Lines One(const char16_t* set, int line) { return {{set, line}}; }

    PinocchioPuzzle& Puppet() { return *Puzzle<PinocchioPuzzle>(); }
    PinocchioCard& Card(int i) { return Puppet().cards[i]; }
    void DoTask(int i) { Click(taskPoints[i].first, taskPoints[i].second); }
    void Begin()
    {
        EnterPuzzle();
        Wait(0.1f);
        ASSERT_EQ(Puppet().state, 1);
        // Throws away the greeting, so that a test starts with an empty queue.
        TakeQueued();
    }
};

TEST_F(PinocchioPuzzleTest, TasksShowTheirCardsOneAtATimeAndGrowTheNose)
{
    Begin();
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    // The nose starts at 0.3 and grows by 0.175 with each task, so after two tasks it is 0.3 + 2 *
    // 0.175 = 0.65.
    const float noseScales[] = {0.3f, 0.475f, 0.65f, 0.825f, 1.0f};
    for (int task = 0; task < PinocchioPuzzle::cardCount; ++task) {
        SCOPED_TRACE(testing::Message() << "task " << task);
        for (int i = 0; i < PinocchioPuzzle::cardCount; ++i)
            EXPECT_EQ(Card(i).state, i < task    ? PinocchioCard::done
                                     : i == task ? PinocchioCard::shown
                                                 : PinocchioCard::hidden)
                << "card " << i;
        // One second completes both the card's fade and the nose's growth from the task before.
        Wait(1);
        EXPECT_FLOAT_EQ(Card(task).sprite.GetAlpha(0), 1) << "faded in over a second";
        EXPECT_NEAR(Puppet().nose.scaleX, noseScales[task], 0.01f);
        DoTask(task);
        ASSERT_TRUE(IsActDone(Puppet(), task));
        Wait(0.2f);
        EXPECT_FLOAT_EQ(Card(task).sprite.GetAlpha(0), 0);
    }
    EXPECT_EQ(Puppet().state, 3);
    EXPECT_TRUE(Puppet().WasSolvedByPlay());
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    Wait(1);
    EXPECT_NEAR(Puppet().nose.scaleX, noseScales[4], 0.01f);
    // With the last card done, the glowing nose takes the place of the plain one, which keeps its
    // full length but is no longer seen.
    EXPECT_FLOAT_EQ(Puppet().nose.GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(Puppet().noseGlow.GetAlpha(0), 1);
    EXPECT_FLOAT_EQ(Puppet().eyes.GetAlpha(0), 0);

    DoTask(4);
    EXPECT_EQ(Puppet().state, 5);
    EXPECT_TRUE(Puppet().IsBusy());
    Wait(0.3f);
    EXPECT_FLOAT_EQ(Puppet().noseGlow.GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(Puppet().noseShadow.GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(Puppet().eyes.GetAlpha(0), 1);
    EXPECT_FLOAT_EQ(Puppet().mouth.y, PinocchioPuzzle::mouthOpen.y) << "open without a line from the closing on";
    // The waits since the click add up to 2.4 s with the closing still running, and to 2.6 s once
    // it is over.
    Wait(2.1f);
    EXPECT_EQ(Puppet().state, 5);
    Wait(0.2f);
    EXPECT_TRUE(Puppet().IsSolved());
}

TEST_F(PinocchioPuzzleTest, SkipCompletesTheCardTasksAndWaitsForTheLastZone)
{
    Begin();
    DoTask(0);
    // One task was done by hand, so the skip has three left to do. It leaves the last zone alone,
    // and the puzzle stays in state 3 until that is clicked.
    SkipNow();
    Wait(0.1f);
    EXPECT_EQ(Puppet().state, 3);
    for (int i = 0; i < PinocchioPuzzle::cardCount; ++i)
        EXPECT_TRUE(IsActDone(Puppet(), i)) << "card " << i + 1;
    EXPECT_FALSE(Puppet().WasSolvedByPlay());
    Wait(1);
    EXPECT_EQ(Puppet().state, 3);
    DoTask(4);
    Wait(2.6f);
    EXPECT_TRUE(Puppet().IsSolved());
}

TEST_F(PinocchioPuzzleTest, TheGreetingIsTheFirstLineOnlyBeforeTheFirstTask)
{
    EnterPuzzle();
    EXPECT_EQ(TakeQueued(), One(u"VO_PinocchioStart", 0));
    // The line may differ from visit to visit, so several visits are made to catch one outside 1
    // to 3.
    for (int visit = 0; visit < 6; ++visit) {
        Complete(u"Card1");
        host.SceneExit();
        EnterPuzzle();
        const Lines lines = TakeQueued();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, u"VO_PinocchioStart");
        EXPECT_GE(lines[0].second, 1);
        EXPECT_LE(lines[0].second, 3);
    }
}

TEST_F(PinocchioPuzzleTest, AnOverdueIdleLineWaitsForHalfASecondOfSilence)
{
    Begin();
    // The timer is set between 20 and 30 s, and Begin has already let 0.1 s of it pass.
    EXPECT_GE(Puppet().idleLineTimer, 19.9f);
    EXPECT_LE(Puppet().idleLineTimer, 30);
    // The timer runs out almost at once, but 0.4 s of silence is too short, so the line stays due.
    Puppet().idleLineTimer = 0.01f;
    voices.silenceTime = 0.4f;
    Wait(0.5f);
    EXPECT_TRUE(TakeQueued().empty()) << "another line was heard lately";
    voices.silenceTime = 0.6f;
    // One frame is enough, since the line is overdue and only the silence was lacking.
    Wait(frameSeconds);
    const Lines lines = TakeQueued();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, u"VO_PinocchioTime");
    EXPECT_GE(Puppet().idleLineTimer, 19.9f);
    EXPECT_LE(Puppet().idleLineTimer, 30);
}

TEST_F(PinocchioPuzzleTest, ClicksOnTheFaceTalkUnlessTheyStartAnAct)
{
    Begin();
    // The mask reaches 200 px to either side of x = 640, from 440 to 840, so 500 is on the face
    // and 300 is not.
    Click(500, 250);
    EXPECT_EQ(TakeQueued().size(), 1u) << "on the face";
    Click(300, 250);
    EXPECT_TRUE(TakeQueued().empty()) << "off the face";
    DoTask(0);
    EXPECT_TRUE(IsActDone(Puppet(), 0));
    EXPECT_TRUE(TakeQueued().empty()) << "the zone on the face took the click";
}

TEST_F(PinocchioPuzzleTest, AClickInTheBottomStripSaysGoodbyeAndLeaves)
{
    Begin();
    // The strip begins at y = 624, so this click is the last row above it.
    Click(640, 623);
    EXPECT_TRUE(TakeQueued().empty()) << "above the strip, off the face";
    Click(640, 624);
    const Lines lines = TakeQueued();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, u"VO_PinocchioExit");
    // Compared with at least, as the scene may already be past the first step of leaving.
    EXPECT_GE(host.state, PuzzleScene::stateLeaving);
}

TEST_F(PinocchioPuzzleTest, TheMouthFlapsOnlyWhileALinePlays)
{
    Begin();
    // Gives the lowest and highest y over 60 frames, since a single look could catch a flapping
    // mouth at rest.
    auto mouthTravel = [this] {
        float lowest = Puppet().mouth.y, highest = Puppet().mouth.y;
        for (int i = 0; i < 60; ++i) {
            Wait(frameSeconds);
            lowest = std::min(lowest, Puppet().mouth.y);
            highest = std::max(highest, Puppet().mouth.y);
        }
        return std::pair{lowest, highest};
    };
    const auto [quietLow, quietHigh] = mouthTravel();
    EXPECT_FLOAT_EQ(quietLow, PinocchioPuzzle::mouthRest.y);
    EXPECT_FLOAT_EQ(quietHigh, PinocchioPuzzle::mouthRest.y);
    voices.silenceTime = 0;
    const auto [low, high] = mouthTravel();
    EXPECT_GT(high, PinocchioPuzzle::mouthRest.y + 10) << "opens";
    // The mouth must also come back above this height; staying open would pass the check before
    // but not this one.
    EXPECT_LT(low, PinocchioPuzzle::mouthRest.y + 10);
    voices.silenceTime = 1;
    Wait(0.5f);
    EXPECT_FLOAT_EQ(Puppet().mouth.y, PinocchioPuzzle::mouthRest.y) << "closed again";
}

TEST_F(PinocchioPuzzleTest, ReentryAfterTheFourthTaskWaitsForTheLastZoneWithTheNoseHidden)
{
    // Completed in order, because each card after the first is locked until the event of the one
    // before is set.
    for (const char16_t* card : {u"Card1", u"Card2", u"Card3", u"Card4"})
        Complete(card);
    SetSceneBytes({5, 6});
    EnterPuzzle();
    EXPECT_EQ(Puppet().savedBlock, 5);
    EXPECT_EQ(Puppet().state, 3);
    // Checked before any wait: the plain nose is hidden and at full length from the start, and
    // only the glow is given a second to appear.
    EXPECT_FLOAT_EQ(Puppet().nose.GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(Puppet().nose.scaleX, 1);
    for (int i = 0; i < PinocchioPuzzle::cardCount; ++i) {
        EXPECT_EQ(Card(i).state, PinocchioCard::done);
        EXPECT_FLOAT_EQ(Card(i).sprite.GetAlpha(0), 0);
    }
    Wait(1);
    EXPECT_EQ(Puppet().state, 3);
    EXPECT_FALSE(Puppet().WasSolvedByPlay());
    EXPECT_FLOAT_EQ(Puppet().noseGlow.GetAlpha(0), 1);
    EXPECT_EQ(SceneBytes(), (std::vector<std::uint8_t>{5, 6})) << "never stored";
}

// Each card fades in and the nose grows with each task; the fifth zone closes the face.
TEST_F(PinocchioPuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/pinocchiopuzzle.draws", "PinocchioPuzzle", 0.25f);
    course = &drawn;
    frameLength = 2 * frameSeconds;
    // Begin runs with the course already set, so the entrance is drawn too.
    Begin();
    for (int task = 0; task < 5; ++task) {
        Wait(1);
        drawn.Note("task " + std::to_string(task + 1) + ": click " + std::to_string(taskPoints[task].first) + "," +
                   std::to_string(taskPoints[task].second));
        DoTask(task);
    }
    // The fifth click only starts the closing, so frames must go on until the puzzle is solved,
    // 300 at most.
    ASSERT_TRUE(SolvedWithin(Puppet(), 300));
    Wait(0.5f);
    drawn.Check();
}

// A click on the face: the puppet says a line and its mouth flaps while the line plays
// (the test's voices report it playing for a second), then rests; then the skip does the
// four card tasks and the glowing nose waits for the last zone.
TEST_F(PinocchioPuzzleTest, DrawsAClickOnTheFaceAndASkip)
{
    DrawCourse drawn(shader, "Game/puzzles/records/pinocchiopuzzleskip.draws", "PinocchioPuzzle", 0.1f);
    frameLength = 2 * frameSeconds;
    Begin();
    course = &drawn;
    drawn.Note("click the face at 500,250: a line plays");
    Click(500, 250);
    // Taking the line also empties the queue; that it plays is then feigned by setting the silence
    // to 0.
    ASSERT_EQ(TakeQueued().size(), 1u);
    voices.silenceTime = 0;
    Wait(1);
    drawn.Note("the line over: the mouth rests");
    voices.silenceTime = 1;
    Wait(0.5f);
    drawn.Note("skip: the four card tasks done");
    SkipNow();
    Wait(1.5f);
    ASSERT_EQ(Puppet().state, 3);
    drawn.Check();
}

} // namespace
