/*
 * Runs the puzzle scene around a scripted puzzle and follows it from entered through playing,
 * solved, finishing and leaving to left. The test host hands out the scripted puzzle, whose state
 * the tests set by hand to be solved or busy; the outcome is read from the profile's counts, the
 * pending location, the requested scene and the sounds. A definition must be loaded and the throne
 * room made the current location before the keys are entered, because leaving travels back there.
 */
#include "Game/scenes/puzzlescene.h"

#include "Game/core/ambientsound.h"
#include "Game/core/soundeffects.h"
#include "Game/core/startupconfig.h"
#include "Game/core/subtitles.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/panelinventory.h"
#include "Game/puzzles/demopuzzle.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "scenefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A puzzle that starts play in its first timed frame with the skip meter shown (unless
// told to keep the bar for an item instead), goes
// from playing (1) to solving (2) on a skip, and is solved when the test says so.
class HostedPuzzle : public IPuzzle {
public:
    // -1 before Create, 0 once created, 1 playing, 2 solving after a skip, and 10 or more solved.
    // Nothing here goes from 2 to 10 by itself; the tests set it.
    std::int32_t state = -1;
    float timer = 0;
    bool busy = false;
    bool showsMeter = true;
    bool solvedByPlay = false;
    int skips = 0;
    int inputs = 0;

    bool IsActive() override { return state >= 0; }
    void Render() override {}
    bool IsBusy() override { return busy || busyState >= 0; }
    void Create(UIPanel* panel, LayerManager* layerManager) override
    {
        IPuzzle::Create(panel, layerManager);
        state = 0;
    }
    void Update(float seconds) override
    {
        if (!IsActive())
            return;
        IPuzzle::Update(seconds);
        timer += seconds;
        // Needs time to have passed, so a frame of zero seconds leaves the puzzle in state 0 and
        // the scene in its entered state.
        if (state == 0 && timer > 0) {
            state = 1;
            timer = 0;
            owner->ShowSkipMeter(showsMeter);
        }
    }
    void HandleInput() override
    {
        // Counts only input that the base class's guard lets through, which is how the tests see
        // whether input reached the puzzle.
        if (PassesInputGuard())
            ++inputs;
    }
    void Skip() override
    {
        // Counted in every state, though only a playing puzzle moves on to solving; a repeated
        // request from the scene would show here.
        ++skips;
        if (state == 1)
            state = 2;
    }
    bool IsSolved() override { return state >= 10; }
    bool WasSolvedByPlay() override { return solvedByPlay; }
};

// The host with the hosted puzzle in every row of the table.
class TestHost : public PuzzleScene {
public:
    // Points at the latest puzzle without owning it, so it holds only as long as the scene keeps
    // that puzzle.
    HostedPuzzle* made = nullptr;

protected:
    std::unique_ptr<IPuzzle> MakePuzzle(std::int32_t) override
    {
        auto puzzle = std::make_unique<HostedPuzzle>();
        // Taken before the return passes ownership to the caller.
        made = puzzle.get();
        return puzzle;
    }
};

// The puzzles of the throne room, entered from there: the keys (row 9), the birds
// under a path in the wrong case, and the real birds, whose class is not there yet.
class PuzzleSceneTest : public SceneFixture {
protected:
    // Hides the base fixture's member of the same name, which a test then has to reach as
    // SceneFixture::host.
    TestHost host;
    PlayerProfile& profile = *GetCurrentProfile();

    PuzzleSceneTest()
    {
        AddSound("sfx.puzzle_solved");
        DefineStringVar(u"Puzzle_Keys", u"Match the keys.");
    }

    void SetUp() override { EnterKeys(); }
    // A fresh definition, and into the keys from the throne room.
    void EnterKeys()
    {
        LoadScenes("<Throne type=\"nav\" path=\"Game/Nav/Throne\">"
                   "<Keys type=\"puzzle\" path=\"Game/Puzzle/Keys\"/>"
                   "<LowBirds type=\"puzzle\" path=\"game/puzzle/birds\"/>"
                   "<Birds type=\"puzzle\" path=\"Game/Puzzle/Birds\"/>"
                   "<Unbuilt type=\"puzzle\" path=\"Game/Puzzle/Nowhere\"/>"
                   "</Throne>");
        // Naming the location only makes it pending; the commit makes it current, and the keys are
        // then entered from it.
        state.NextLocation(WideString(u"Throne"));
        state.CommitNavigation();
        Enter(host, u"Keys");
        ASSERT_NE(host.made, nullptr);
    }

    HostedPuzzle& Puzzle() { return *host.made; }
    // Entered, and the first timed frame has started play.
    void StartPlay()
    {
        // The pointer is above the bottom strip, so this frame cannot leave the puzzle.
        Frame(host, 640, 300);
        ASSERT_EQ(host.state, PuzzleScene::statePlaying);
    }
    std::int32_t Finished() const { return profile.current->gamePuzzlesFinished; }
    std::int32_t Skipped() const { return profile.current->gamePuzzlesSkipped; }
    int SolvedSounds() const
    {
        const auto plays = sound.Playing();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(),
                                              [](const SoundLog::Play& play) { return play.name == "sfx.puzzle_solved"; }));
    }
};

TEST_F(PuzzleSceneTest, AZeroFrameWaitsAndTheFirstTimedFrameStartsPlay)
{
    EXPECT_EQ(host.state, PuzzleScene::stateEntered);
    EXPECT_EQ(host.puzzleIndex, 9);
    // Zero seconds leave the puzzle's timer at 0, so play has not started and the meter is not
    // shown.
    RunFrame(host, 0);
    EXPECT_EQ(host.state, PuzzleScene::stateEntered);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    RunFrame(host);
    EXPECT_EQ(host.state, PuzzleScene::statePlaying);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
}

// Counted as finished, and as skipped unless the player solved it by play.
TEST_F(PuzzleSceneTest, ASolvedPuzzleIsCountedOnceAndTheSceneTravelsBack)
{
    struct Case {
        const char* what;
        bool skip;
        bool fromExtras;
        bool pending;
    };
    const Case cases[] = {
        {"played", false, false, false},
        {"skipped", true, false, false},
        {"opened from the extras", false, true, false},
        {"another travel already under way", false, false, true},
    };
    AddSound("music.track", 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterKeys();
        // The previous scene decides where the solved puzzle leads: back to the extras, or to the
        // location it was entered from.
        GetPreviousSceneRef() = c.fromExtras ? SceneRefExtras : SceneRef(sceneNavigation, u"Resources/Game/Nav/Throne");
        // Clears the request left by the case before.
        PostSceneRequest(SceneRef());
        currentMusicChannel = PlaySoundOnGroup("music.track", soundGroupMusic, 1, 0.5f, 0);
        // The counts add up over the cases, so each is compared with its own starting value.
        const std::int32_t finished = Finished();
        const std::int32_t skipped = Skipped();
        StartPlay();

        if (c.skip) {
            // Requested through the panel, as the meter would do it. Three frames run, yet the
            // puzzle may be told only once; it then stays in state 2, so the scene has to wait.
            host.panel.skipRequested = true;
            RunFrames(host, 3);
            EXPECT_EQ(Puzzle().skips, 1);
            EXPECT_EQ(host.state, PuzzleScene::stateSolved) << "waits for the puzzle's closing";
            EXPECT_EQ(SolvedSounds(), 0);
        } else {
            Puzzle().solvedByPlay = true;
        }
        Puzzle().state = 10;
        // A played puzzle needs one frame to become solved and another to reach finishing. After a
        // skip the scene is solved already, so one is enough.
        RunFrames(host, c.skip ? 1 : 2);
        ASSERT_EQ(host.state, PuzzleScene::stateFinishing);
        EXPECT_FALSE(host.panel.enabled);
        EXPECT_EQ(SolvedSounds(), 1);
        EXPECT_NEAR(sound.sound.GetChannelVolume(currentMusicChannel), 0, 0.01f) << "silent, then fading in";
        EXPECT_EQ(Finished(), finished) << "not before the next frame";

        RunFrame(host);
        ASSERT_EQ(host.state, PuzzleScene::stateLeaving);
        // The pause is a negative timer. With 0.05 s, two frames (0.033 s) are too few and four
        // (0.067 s) suffice.
        EXPECT_FLOAT_EQ(host.timer, -PuzzleScene::leavingPause);
        EXPECT_EQ(Finished(), finished + 1);
        EXPECT_EQ(Skipped(), skipped + (c.skip ? 1 : 0));

        // Set during the pause, so the scene finds a travel under way when it leaves and has to
        // keep it: Birds stays pending and no scene is requested.
        if (c.pending)
            state.NextLocation(WideString(u"Birds"));
        RunFrames(host, 2);
        EXPECT_EQ(host.state, PuzzleScene::stateLeaving) << "a pause of 0.05 s";
        RunFrames(host, 2);
        EXPECT_EQ(host.state, PuzzleScene::stateLeft);
        const SceneRef& requested = GetRequestedSceneRef();
        if (c.fromExtras) {
            EXPECT_EQ(requested.scene, sceneExtras);
            EXPECT_EQ(Text(requested.path), u"Resources/Extras");
            EXPECT_EQ(state.GetPendingLocation().count, 0);
        } else if (c.pending) {
            EXPECT_EQ(requested.scene, sceneNone);
            EXPECT_EQ(Text(state.GetPendingLocation()), u"Birds");
        } else {
            EXPECT_EQ(requested.scene, sceneNavigation);
            EXPECT_EQ(Text(state.GetPendingLocation()), u"Throne");
        }

        // More frames after leaving must neither count the puzzle nor play its sound again.
        RunFrames(host, 10);
        EXPECT_EQ(Finished(), finished + 1) << "counted once";
        EXPECT_EQ(SolvedSounds(), 1);
        sound.Step(2);
        EXPECT_NEAR(sound.sound.GetChannelVolume(currentMusicChannel), 0.5f, 0.15f) << "the music fades back in";
        sound.Step(2.5f);
        EXPECT_FLOAT_EQ(sound.sound.GetChannelVolume(currentMusicChannel), 1);
        // The sounds are stopped as well, because each case expects exactly one solved sound in
        // the log.
        host.SceneExit();
        sound.sound.StopAll();
    }
}

TEST_F(PuzzleSceneTest, TheBottomStripAndEscapeLeaveOnlyAnIdlePuzzleWithNothingHeld)
{
    struct Case {
        const char* what;
        int x, y;
        bool press;
        bool escape;
        bool busy;
        bool leaves;
        bool arrow; // resting over the strip
    };
    // The strip takes clicks from row 624 down to at least 759, across to the right edge at 1279;
    // 623 lies above it and 765 already on the panel.
    const Case cases[] = {
        {"a click above the strip", 640, 623, true, false, false, false, false},
        {"a click on its top row", 640, 624, true, false, false, true, false},
        {"a click on its bottom row", 1279, 759, true, false, false, true, false},
        {"the pointer resting on it", 640, 700, false, false, false, false, true},
        {"a click on the panel's edge", 640, 765, true, false, false, false, false},
        {"a click while the puzzle is busy", 640, 700, true, false, true, false, false},
        {"Escape", 640, 300, false, true, false, true, false},
        {"Escape while the puzzle is busy", 640, 300, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterKeys();
        const std::int32_t finished = Finished();
        StartPlay();
        Puzzle().busy = c.busy;
        if (c.escape)
            Press(VK_ESCAPE);
        Frame(host, c.x, c.y, c.press);
        // The cursor shows only while the pointer rests on the strip of an idle puzzle; a click
        // there has already begun to leave in the same frame.
        EXPECT_EQ(mouse.cursorType == PuzzleScene::leaveCursor, c.arrow);
        EXPECT_EQ(host.state >= PuzzleScene::stateLeaving, c.leaves);
        // Lets the leaving pause run out, after which the throne room is pending in exactly the
        // cases that leave.
        RunFrames(host, 3);
        EXPECT_EQ(state.GetPendingLocation().Equals(u"Throne"), c.leaves);
        EXPECT_EQ(Finished(), finished) << "leaving never counts";
        host.SceneExit();
        state.CommitNavigation();
    }
}

TEST_F(PuzzleSceneTest, AHeldItemKeepsTheStripAndEscapeFromLeaving)
{
    Buy(u"Gem");
    // Set before play starts, since the puzzle passes it on in its first timed frame and the bar
    // is needed here for the item.
    Puzzle().showsMeter = false;
    StartPlay();
    for (int i = 0; i < 60; ++i)
        Frame(host, 344, 750); // the bar comes up under the pointer
    // A press and a release over the gem pick it up; the drop further down needs another press.
    Frame(host, 344, 720, true);
    Frame(host, 344, 720);
    ASSERT_GE(host.panel.GetInventoryPanel()->heldEntry, 0);
    // Row 700 lies on the strip, yet with an item held it does not count as hovered, and the
    // Escape below does not leave either.
    Frame(host, 640, 700);
    EXPECT_EQ(host.exitHover, -1);
    Press(VK_ESCAPE);
    Frame(host, 640, 700);
    Frame(host, 640, 700, true); // the drop sends the gem home
    EXPECT_EQ(host.state, PuzzleScene::statePlaying);
    EXPECT_EQ(host.panel.GetInventoryPanel()->heldEntry, -1);
}

TEST_F(PuzzleSceneTest, TheMenuButtonAsksInsteadOfLeaving)
{
    MenuSystem menus;
    StartPlay();
    // Row 750 lies within the strip's rows too, so this shows that the button takes the click
    // before the strip can leave.
    Frame(host, 196, 750, true);
    Frame(host, 196, 750);
    ASSERT_EQ(menus.stack.size(), 1u);
    EXPECT_EQ(menus.stack[0], &menus.confirmTitleMenu);
    EXPECT_EQ(host.state, PuzzleScene::statePlaying);
    // A frame under the open dialog must leave this count as it is.
    const int inputs = Puzzle().inputs;
    RunFrame(host);
    EXPECT_EQ(Puzzle().inputs, inputs) << "an open dialog keeps the input";
}

TEST_F(PuzzleSceneTest, TheHintMirrorOpensTheInstructions)
{
    AddTexture("ui_inventory", 1024, 1024); // the mirror's glass
    // The fixture entered the keys before the texture existed, so they are entered once more with
    // the glass in place.
    EnterKeys();
    StartPlay();
    Frame(host, 197, 691, true);
    Frame(host, 197, 691);
    EXPECT_TRUE(host.info.IsOpen());
}

TEST_F(PuzzleSceneTest, LeavingWaitsUntilNoMenuIsOpen)
{
    MenuSystem menus;
    StartPlay();
    menus.OpenDialog(u"ConfirmMainMenu");
    ASSERT_TRUE(IsMenuActive());
    Press(VK_ESCAPE);
    Frame(host, 640, 300);
    ASSERT_EQ(host.state, PuzzleScene::stateLeaving);
    // Ten frames are well past the 0.05 s pause, so it is the open menu alone that holds the scene
    // here.
    RunFrames(host, 10);
    EXPECT_EQ(host.state, PuzzleScene::stateLeaving);
    EXPECT_EQ(state.GetPendingLocation().count, 0);
    menus.CloseAll();
    // The pause has already run out, so one frame after the menus close completes the travel.
    RunFrame(host);
    EXPECT_EQ(host.state, PuzzleScene::stateLeft);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"Throne");
}

TEST_F(PuzzleSceneTest, EnteringTheIceDoorCountsAVisitOfTheCaveEntrance)
{
    LoadScenes("<caveentrance type=\"nav\" path=\"Game/Nav/CaveEntrance\">"
               "<puzzle_icedoor type=\"puzzle\" path=\"Game/Puzzle/IceDoor\"/></caveentrance>");
    state.NextLocation(WideString(u"caveentrance"));
    state.CommitNavigation();
    // Read after the commit, so the visit made by walking there is already included and the one
    // added below comes from entering the puzzle.
    const std::int32_t visits = state.FindScene(WideString(u"caveentrance"))->visits;
    Enter(host, u"puzzle_icedoor");
    EXPECT_EQ(state.FindScene(WideString(u"caveentrance"))->visits, visits + 1);
    EXPECT_EQ(state.FindScene(WideString(u"puzzle_icedoor"))->visits, 1);
}

// In the story the puzzle sounds like the location it was entered from; in the extras
// like itself.
TEST_F(PuzzleSceneTest, TheAmbienceIsTheLocationsInTheStoryAndThePuzzlesOwnInTheExtras)
{
    GetSettingsXml().Parse(u"<Settings><sound>"
                           u"<ThroneAir><ambient loop=\"true\"><sound name=\"amb.throne\"/></ambient></ThroneAir>"
                           u"<KeysAir><ambient loop=\"true\"><sound name=\"amb.keys\"/></ambient></KeysAir>"
                           u"</sound></Settings>");
    const struct {
        std::int32_t mode;
        const char16_t* plays;
        const char16_t* silent;
    } cases[] = {{0, u"ThroneAir0", u"KeysAir0"}, {2, u"KeysAir0", u"ThroneAir0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode has a game state of its own, so the definition is loaded into the one the case
        // is about, and the profile is switched to that mode before the scene is entered.
        GameState& modeState = GetGameStateOfMode(c.mode);
        SceneFixture::host.Load(modeState,
                  Definition("<Throne type=\"nav\" path=\"Game/Nav/Throne\" ambience=\"ThroneAir\">"
                             "<Keys type=\"puzzle\" path=\"Game/Puzzle/Keys\" ambience=\"KeysAir\"/></Throne>"),
                  ("air" + std::to_string(c.mode)).c_str());
        modeState.Reset();
        profile.SetMode(c.mode);
        // Only the story comes through the throne room; in the extras the puzzle is entered with
        // no location before it.
        if (c.mode == 0) {
            modeState.NextLocation(WideString(u"Throne"));
            modeState.CommitNavigation();
        }
        modeState.NextLocation(WideString(u"Keys"));
        host.SceneEnter();
        EXPECT_TRUE(AmbienceActive(c.plays));
        EXPECT_FALSE(AmbienceActive(c.silent));
        host.SceneExit();
        // Silences the ambience, so the next case cannot find this one's still active.
        AmbientSound::Instance()->Stop();
    }
}

TEST_F(PuzzleSceneTest, ClosingTheInstructionsGivesThePuzzleItsInputInTheSameFrame)
{
    StartPlay();
    // Opened directly rather than through the mirror, then given a second to settle before the
    // closing click.
    host.info.Open();
    RunFrames(host, 60);
    ASSERT_TRUE(host.info.IsOpen());
    Frame(host, 640, 300, true); // a click anywhere closes them
    Point(640, 300);
    bool closed = false;
    for (int i = 0; i < 120 && !closed; ++i) {
        // Taken anew before each frame, so the puzzle has to get no input while the instructions
        // are open and exactly one in the frame that closes them.
        const int before = Puzzle().inputs;
        RunFrame(host);
        closed = !host.info.IsOpen();
        EXPECT_EQ(Puzzle().inputs, before + (closed ? 1 : 0));
    }
    EXPECT_TRUE(closed);
}

TEST_F(PuzzleSceneTest, ALeftPuzzlesChargeComesBackInTheFirstFrameItsMeterIsActive)
{
    StartPlay();
    host.panel.SetSkipMeterCharge(0.4f);
    Press(VK_ESCAPE);
    RunFrame(host);
    host.SceneExit();
    // The charge goes into the slot of the puzzle's table row, 9 for the keys, when the scene is
    // left.
    EXPECT_NEAR(profile.GetPuzzleValue(9), 0.4f, 0.01f);

    state.CommitNavigation();
    Enter(host, u"Keys");
    // With no time passed the meter is not active yet, so the charge is not applied and stays
    // marked for restoring.
    RunFrame(host, 0);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    EXPECT_TRUE(host.restoreCharge);
    RunFrame(host);
    ASSERT_TRUE(host.panel.IsSkipMeterActive());
    EXPECT_NEAR(host.panel.GetSkipMeterCharge(), 0.4f, 0.01f);
    // A value other than the saved one: were the charge restored again, the next frame would bring
    // back 0.4.
    host.panel.SetSkipMeterCharge(0.9f);
    RunFrame(host);
    EXPECT_NEAR(host.panel.GetSkipMeterCharge(), 0.9f, 0.01f) << "restored once";
}

TEST_F(PuzzleSceneTest, ASolvedPuzzleKeepsItsSlotsCharge)
{
    // A value the solved puzzle could not have left by itself, so finding it again shows that
    // leaving did not write to the slot.
    profile.SetPuzzleValue(9, 0.25f);
    StartPlay();
    Puzzle().state = 10;
    Puzzle().owner->ShowSkipMeter(false);
    RunFrames(host, 3);
    host.SceneExit();
    EXPECT_FLOAT_EQ(profile.GetPuzzleValue(9), 0.25f);
}

TEST(PuzzleSceneTable, PathsAreComparedExactly)
{
    struct Case {
        const char16_t* path;
        std::int32_t row;
    };
    // A different case, a trailing slash, a missing first part and an empty path all give -1, as
    // no form of the path is adjusted before comparing.
    const Case cases[] = {
        {u"Game/Puzzle/Birds", 0},  {u"Game/Puzzle/Keys", 9},    {u"Game/Puzzle/Thread", 16},
        {u"Bonus/Puzzle/Wand", 23}, {u"Game/Puzzle/Demo", 24},   {u"game/puzzle/birds", -1},
        {u"Game/Puzzle/Birds/", -1}, {u"Puzzle/Birds", -1},      {u"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PuzzleScene::FindPuzzle(WideString(c.path)), c.row) << "row " << c.row;
}

TEST_F(PuzzleSceneTest, TheDemoPathMakesTheDemoPuzzle)
{
    AddTexture("puzzle.background", 1280, 768);
    AddTexture("puzzle.lever", 240, 160);
    LoadScenes("<Throne type=\"nav\" path=\"Game/Nav/Throne\">"
               "<Demo type=\"puzzle\" path=\"Game/Puzzle/Demo\"><interaction name=\"Puzzle\" type=\"none\"/></Demo>"
               "</Throne>");
    state.NextLocation(WideString(u"Throne"));
    state.CommitNavigation();
    // A plain scene and not the test host, whose MakePuzzle would return the scripted puzzle for
    // every row.
    PuzzleScene scene;
    Enter(scene, u"Demo");
    EXPECT_EQ(scene.puzzleIndex, 24);
    EXPECT_NE(dynamic_cast<DemoPuzzle*>(scene.puzzle.get()), nullptr);
    EXPECT_EQ(scene.state, PuzzleScene::stateEntered);
    scene.SceneExit();
}

TEST_F(PuzzleSceneTest, TheInstructionsAreNamedAfterTheLastPartOfThePath)
{
    // The path Game/Puzzle/Keys ends in Keys, which leads to the string Puzzle_Keys defined in the
    // constructor.
    EXPECT_EQ(Text(host.info.instructionText.GetText()), u"Match the keys.");
}

TEST_F(PuzzleSceneTest, ASceneWithoutAPuzzleLeavesAtOnce)
{
    // The first two are scenes whose paths are in no row of the table; the third is not a scene of
    // the definition at all.
    for (const char* name : {"LowBirds", "Unbuilt", "Nowhere"}) {
        SCOPED_TRACE(name);
        // Carries out the travel that the round before left pending, so each name is entered from
        // the throne room.
        state.CommitNavigation();
        PostSceneRequest(SceneRef());
        PuzzleScene scene;
        // Widens the name character by character, which is enough for plain ASCII.
        Enter(scene, std::u16string(name, name + std::char_traits<char>::length(name)).c_str());
        EXPECT_EQ(scene.puzzle, nullptr);
        EXPECT_EQ(scene.puzzleIndex, -1);
        EXPECT_EQ(scene.state, PuzzleScene::stateLeaving);
        EXPECT_TRUE(scene.info.instructionText.GetText().count == 0) << "no instructions in the string table";
        // Even a frame of zero seconds is enough to leave, so there is no pause here as there is
        // after a solved puzzle.
        RunFrame(scene, 0);
        EXPECT_EQ(scene.state, PuzzleScene::stateLeft);
        EXPECT_EQ(Text(state.GetPendingLocation()), u"Throne");
        EXPECT_EQ(GetRequestedSceneRef().scene, sceneNavigation);
        scene.SceneExit();
    }
}

} // namespace
