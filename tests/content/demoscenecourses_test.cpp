// What the player sees of the demo's village, its search and its puzzle cabinet, played
// as the game plays them over the built media, recorded as draw courses.
#include "content/demoscenes.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/core/voices.h"
#include "Game/gameui/panelinventory.h"
#include "Game/scenes/puzzlescene.h"
#include "Game/scenes/scenehob.h"
#include "Game/scenes/scenenav.h"
#include "Strevan/Common/rngtwister.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class DemoSceneCourses : public DemoScenes {
protected:
    void SetUp() override
    {
        DemoScenes::SetUp();
        ASSERT_NO_THROW(state.LoadDefinition("standard"));
        ASSERT_TRUE(state.IsLoaded());
        state.Reset();
        Players::Instance()->SetLowDetail(true); // no fairy dust drifting through the records
        // The voices, the ambience and the bars' springs as at the start, whatever played
        // before: the sets and loops read afresh.
        Voices& voices = *Voices::Instance();
        voices.StopAll();
        voices.silenceTime = 0;
        voices.sets.Clear();
        voices.eventLines.Clear();
        AmbientSound& ambience = *AmbientSound::Instance();
        ambience.Stop();
        ambience.loops.Clear();
        ambience.sounds.Clear();
        ambience.history.count = 0;
        PanelInventory::ResetPhysicsClock();
    }

    // The player stands in the place, as after a travel there.
    void StandIn(const char16_t* place)
    {
        state.NextLocation(WideString(place));
        state.CommitNavigation();
    }

    // The director's change to the scene: its group loaded, the references moved on, the
    // scene entered.
    void Change(IScene& scene, const char16_t* name, std::int32_t number)
    {
        const SceneInfo* info = state.FindScene(WideString(name));
        ASSERT_NE(info, nullptr);
        LoadGroupOf(*info);
        GetPreviousSceneRef() = GetCurrentSceneRef();
        GetCurrentSceneRef() = SceneRef(number, GroupPathOf(*info).data);
        globalRng.Seed(rngSeed);
        Enter(scene, name);
    }

    // Frames until the puzzle scene has asked for the travel back, then a few more; the
    // course checked.
    void PlayUntilLeft(PuzzleScene& puzzle)
    {
        for (int frames = 0; puzzle.state != PuzzleScene::stateLeft && frames < 5 * 60; ++frames)
            Play(puzzle, 1.0f / 60, 300, 200);
        course->Note("left for the throne");
        Play(puzzle, 0.3f, 300, 200);
        course->Check();
        course = nullptr;
        puzzle.SceneExit();
    }

    // Frames of a 60th of a second with the pointer at (x, y), the first pressing when
    // asked, drawn into the course; the input block counts down as the director's does.
    void Play(IScene& scene, float seconds, int x, int y, bool press = false)
    {
        for (int i = static_cast<int>(std::lround(seconds * 60)); i > 0; --i, press = false) {
            Frame(scene, x, y, press);
            CountDownInputBlock();
        }
    }
};

// The village on arrival, its objective's banner fading in; the pointer on the cottage's
// link; the well's window opened and closed, the banner standing on under it; the key
// taken; the gate opened, which retires the banner.
TEST_F(DemoSceneCourses, SceneNavInTheVillage)
{
    SceneNav nav;
    DrawCourse draws = Course("content/records/scenenav_village.draws", "SceneNav Objectives", 0.2f);
    course = &draws;
    draws.Note("village entered");
    Change(nav, u"village", sceneNavigation);
    Play(nav, 2.4f, 0, 767);
    draws.Note("the pointer on the cottage's link");
    Play(nav, 0.6f, 1010, 355);
    draws.Note("a click on the well");
    Play(nav, 1.2f, 240, 505, true);
    draws.Note("a click on the window's close button");
    Play(nav, 0.8f, 640, 480, true);
    draws.Note("a click on the key");
    Play(nav, 1, 300, 620, true);
    draws.Note("the gate opened with the key");
    state.InteractionComplete(WideString(u"village_yard"), WideString(u"OpenGate"));
    Play(nav, 1, 0, 767);
    course = nullptr;
    draws.Check();
    nav.SceneExit();
}

// The cottage's search: the list rising, the apple found, a miss on the bare wall, a hint
// from the mirror, five quick misses bringing the ink penalty.
TEST_F(DemoSceneCourses, SceneHobInTheCottage)
{
    SceneHob hob;
    StandIn(u"village");
    DrawCourse draws = Course("content/records/scenehob_cottage.draws", "SceneHob", 0.2f);
    course = &draws;
    draws.Note("demo_hob entered");
    Change(hob, u"demo_hob", sceneHiddenObject);
    Play(hob, 0.6f, 640, 300);
    draws.Note("a click on the apple");
    Play(hob, 1, 230, 190, true);
    draws.Note("a miss on the bare wall");
    Play(hob, 0.6f, 640, 300, true);
    draws.Note("the hint mirror clicked with the hint ready");
    GetCurrentProfile()->SetHintTimer(0);
    Play(hob, 1.2f, 197, 691, true);
    draws.Note("five quick misses");
    for (const auto& [x, y] : {std::pair{640, 300}, {300, 320}, {800, 320}, {500, 400}, {900, 400}})
        Play(hob, 0.1f, x, y, true);
    Play(hob, 1.2f, 640, 300);
    course = nullptr;
    draws.Check();
}

// The puzzle cabinet: opened, its instructions shown and closed, the lever pulled twice,
// solved and left.
TEST_F(DemoSceneCourses, PuzzleSceneAtTheCabinet)
{
    PuzzleScene puzzle;
    StandIn(u"throne");
    DrawCourse draws = Course("content/records/puzzlescene_cabinet.draws", "PuzzleScene", 0.2f);
    course = &draws;
    draws.Note("puzzle_demo entered");
    Change(puzzle, u"puzzle_demo", scenePuzzle);
    Play(puzzle, 0.4f, 300, 200);
    draws.Note("the hint mirror clicked: the instructions");
    Play(puzzle, 0.8f, 197, 691, true);
    draws.Note("a click closes them");
    Play(puzzle, 0.4f, 300, 200, true);
    draws.Note("the lever pulled");
    Play(puzzle, 0.6f, 640, 340, true);
    draws.Note("the lever pulled again");
    Play(puzzle, 0.2f, 640, 340, true);
    PlayUntilLeft(puzzle);
}

// The cabinet entered again with its skip meter charged: the meter shows full and its
// button rises; the button clicked, the puzzle solved by the skip and left.
TEST_F(DemoSceneCourses, PuzzleSceneSkippedAtTheCabinet)
{
    PuzzleScene puzzle;
    StandIn(u"throne");
    DrawCourse draws = Course("content/records/puzzlescene_skip.draws", "PuzzleScene", 0.2f);
    course = &draws;
    draws.Note("puzzle_demo entered, its meter charged");
    Change(puzzle, u"puzzle_demo", scenePuzzle);
    GetCurrentProfile()->SetPuzzleValue(puzzle.puzzleIndex, 1);
    Play(puzzle, 1.2f, 300, 200);
    draws.Note("the skip button clicked");
    Play(puzzle, 0.2f, 640, 690, true);
    PlayUntilLeft(puzzle);
}

} // namespace
