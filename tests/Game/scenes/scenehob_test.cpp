/*
 * Plays hidden-object searches against SceneHob and checks misses, the penalty, completion, stored
 * times, hints and the ways out. SetUp loads the pictures and the definition, arrives at a
 * location and enters a search, so a test starts inside a search that has somewhere to return to.
 * The helpers set the pointer or a key and then run whole frames of 1/60 s, so the times in the
 * tests are sums of frames, a click's own frame included. One scene object serves every entry of a
 * test. Where HandleInput or Update is called alone, one step is looked at without the rest of the
 * frame.
 */
#include "Game/scenes/scenehob.h"

#include "Game/core/globalobjects.h"
#include "Game/core/hobsearch.h"
#include "Game/core/inputblock.h"
#include "Game/core/voices.h"
#include "Game/gameui/menusystem.h"
#include "Game/scenes/hobslot.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Graphics/fontfixture.h"
#include "searchpicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int listed = 12;

// The location "Hall" and its searches. "Search" (with the developer's "hob_test1", the
// storybook's "find15_book" and "Homeward", which awards the travel to the hall) shows the
// folder "demo": a background and twelve listed objects at y 400; "Small" shows the
// folder "small", a background and nine. The resource index
// lists "Game/Hob" {A, B, Demo} and "Bonus/Hob" {X}.
class SceneHobTest : public SearchPictureFixture {
protected:
    SceneHob hob;

    // The order matters: the pictures and the definition must be loaded before the search is
    // entered, and the hall must be the current location by then, since leaving the search leads
    // back to it.
    void SetUp() override
    {
        // With the times at zero a stored best of 0 means that there is none yet, and a write to a
        // slot that should stay untouched shows.
        ProfileStats& stats = *GetCurrentProfile()->GetStats();
        std::fill(std::begin(stats.hobTimes), std::end(stats.hobTimes), 0.0f);
        std::fill(std::begin(stats.bestHobTimes), std::end(stats.bestHobTimes), 0);
        // Slots are counted on through both lists: A 0, B 1, Demo 2, X 3. Hence the index 2
        // wherever a test reads the demo's times.
        globalObjects.resourceIndex.Parse(
            u"<Resources><Game><Hob><A/><B/><Demo/></Hob></Game><Bonus><Hob><X/></Hob></Bonus></Resources>");
        // The tones last 0.1 s, so after a longer pause a sound that plays can only come from the
        // newest action.
        for (const char* name : {"sfx.hob_pickup", "sfx.missclick", "sfx.hob_penalty", "sfx.hob_complete",
                                 "sfx.book_complete", "sfx.hintused_glass"})
            AddSound(name, 0.1);
        AddObjects("demo", listed);
        AddObjects("small", 9);
        LoadScenes("<Hall type=\"nav\" path=\"Game/Nav/Hall\"/>"
                   "<Chest type=\"puzzle\" path=\"Game/Puzzle/Chest\"/>"
                   "<Search type=\"hob\" path=\"Game/Hob/Demo\"><award event=\"SearchDone\"/></Search>"
                   "<hob_test1 type=\"hob\" path=\"Game/Hob/Demo\"/>"
                   "<find15_book type=\"hob\" path=\"Game/Hob/Demo\"/>"
                   "<Homeward type=\"hob\" path=\"Game/Hob/Demo\"><award navigate=\"Hall\"/></Homeward>"
                   "<Small type=\"hob\" path=\"Game/Hob/Small\"/>");
        Arrive(u"Hall");
        EnterSearch(u"Search");
    }

    // The folder's scene file: a background and count objects to find.
    void AddObjects(const std::string& folder, int count)
    {
        // The one 'm' makes the background, which cannot be picked, and each 'h' an object to
        // find: a count of 12 gives 13 records.
        AddSearchPicture(folder, "m" + std::string(static_cast<std::size_t>(count), 'h'), 400);
    }

    // The director's travel to a scene that is not a search.
    void Arrive(const char16_t* scene)
    {
        state.NextLocation(WideString(scene));
        state.CommitNavigation();
    }

    // The director's travel to the search, through its resource folder.
    void EnterSearch(const char16_t* name, const char16_t* folder = u"Resources/Game/Hob/Demo")
    {
        state.CommitNavigation(); // a travel back under way has ended
        GetCurrentSceneRef() = SceneRef(sceneHiddenObject, folder);
        keyboard.Clear();
        keyboard.NextFrame();
        // Right of the objects, which are clicked at x 55 to 605, and above the strip that starts
        // at y 640, so that the resting pointer touches neither.
        Point(1200, 300);
        Enter(hob, name);
    }

    // One frame as the director runs it; it counts the input block down at its end.
    void Step()
    {
        RunFrame(hob);
        CountDownInputBlock();
    }

    // Rounded to whole frames, because a product such as 2.2f x 60 need not be exactly 132. The
    // pointer is put back with the button up before each frame, so an earlier press is not
    // repeated.
    void Run(float seconds)
    {
        for (int frames = static_cast<int>(std::lround(seconds * 60)); frames > 0; --frames) {
            Point(1200, 300);
            Step();
        }
    }

    // The click takes a frame of its own, which counts in a test's timing: twelve clicks in a row
    // last 0.2 s.
    void ClickAt(int x, int y)
    {
        Point(x, y, true);
        Step();
    }

    // Record i + 1 stands at x 50 x (i + 1), and the click lands 5 pixels inside it: object 0 at x
    // 55, object 11 at x 605.
    void ClickObject(int i) { ClickAt(50 * (i + 1) + 5, 405); }

    // The builder's record of listed object i (the background is record 0).
    SceneObject& Object(int i) { return hob.builder.objects[i + 1]; }

    // Looked up at each call, so it follows the current scene even after a state reset or another
    // entry. The current scene must be a search.
    HobSearch& Search() { return *state.FindHobSearch(state.GetCurrentScene()); }

    bool Complete(const char16_t* scene) { return state.FindScene(WideString(scene))->complete; }

    // Tells what sounds at this moment, not what has ever been played, so it must be asked before
    // the tone has run out.
    bool Playing(const char* name)
    {
        const std::vector<SoundLog::Play> plays = sound.Playing();
        return std::any_of(plays.begin(), plays.end(), [&](const SoundLog::Play& play) { return play.name == name; });
    }

    // Frames until the state changes; their seconds.
    float SecondsInState()
    {
        // The frame that brings the change is counted too, so a state that lasts one frame gives
        // 1/60. The limit of 600 frames ends the loop after 10 s if the state never changes.
        const std::int32_t before = hob.state;
        int frames = 0;
        while (hob.state == before && frames < 60 * 10) {
            Point(1200, 300);
            Step();
            ++frames;
        }
        return static_cast<float>(frames) / 60;
    }

    // Ends the pops at once, so that completion is left with its shortest wait instead of their
    // running time.
    void StopPops()
    {
        for (std::int32_t i = 0; i < hob.pops.elements.count; ++i)
            hob.pops.elements[i]->Stop();
    }

    void FindAll()
    {
        for (int i = 0; i < listed; ++i)
            ClickObject(i);
    }
};

// The distance is measured from the last counted miss, not from the last click. The click at 106
// does not count and leaves 100 as the reference, so 107 is 7 pixels away and counts; measured
// from 106 it would be 1 pixel. The pauses of 0.5 s are too short to clear the count and long
// enough for the previous sound to end.
TEST_F(SceneHobTest, QuickMissesAwayFromTheLastBringThePenalty)
{
    const struct {
        float pause; // before the click
        int x;
        int expectedCount;
    } clicks[] = {
        {0, 100, 1},
        {0.5f, 106, 1}, // 6 pixels from the last counted miss: not more
        {0.5f, 107, 2},
        {0.5f, 120, 3},
        {0.5f, 130, 4},
        {0.5f, 140, 0}, // the fifth
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.x);
        EXPECT_FALSE(hob.penalty.IsActive());
        Run(click.pause);
        ClickAt(click.x, 100);
        EXPECT_EQ(hob.missCount, click.expectedCount);
        // A miss too near to count still sounds and leaves a mark.
        EXPECT_TRUE(Playing("sfx.missclick"));
        EXPECT_TRUE(hob.missMarks.elements[0]->IsActive() || hob.missMarks.elements[1]->IsActive());
    }
    ASSERT_TRUE(hob.penalty.IsActive());
    EXPECT_EQ(hob.penalty.GetDepth(), SceneHob::penaltyDepth);
    EXPECT_TRUE(Playing("sfx.hob_penalty"));
    // The fifth miss sets the count back to 0 but is still remembered as the last position.
    EXPECT_EQ(hob.lastMissX, 140);
}

// A pause longer than 1.15 s + 0.25 s for each counted miss clears the whole count: 1.65 s for two
// misses, 1.9 s for three. A find takes off two, so 3 becomes 1, and the next find stops at 0
// instead of -1.
TEST_F(SceneHobTest, PausesAndFindsLowerTheMissCount)
{
    ClickAt(100, 100);
    ClickAt(200, 100);
    Run(1.6f); // below 1.15 + 0.25 x 2
    EXPECT_EQ(hob.missCount, 2);
    ClickAt(300, 100);
    Run(1.95f); // above 1.15 + 0.25 x 3
    EXPECT_EQ(hob.missCount, 0);

    for (int x : {100, 200, 300})
        ClickAt(x, 100);
    ClickObject(0);
    EXPECT_EQ(hob.missCount, 1);
    ClickObject(1);
    EXPECT_EQ(hob.missCount, 0) << "not below 0";
    EXPECT_EQ(Search().CountFoundEntries(), 2);
}

TEST_F(SceneHobTest, ThePenaltyBlocksClicksUntilItEnds)
{
    for (int x : {100, 200, 300, 400, 500})
        ClickAt(x, 100);
    ASSERT_TRUE(hob.penalty.IsActive());
    EXPECT_TRUE(IsInputBlocked());

    // A click that reaches the scene all the same finds nothing and counts nothing.
    Point(55, 405, true);
    // Called directly, so neither the update nor the countdown of the block runs and the penalty
    // stands as it was.
    hob.HandleInput();
    EXPECT_FALSE(Search().IsFound(Object(0)));
    EXPECT_EQ(hob.missCount, 0);

    // The pointer presses on object 1 every frame; only the scene's own call in the frame
    // the penalty ends lets it through.
    int frames = 0;
    while (hob.penalty.IsActive() && frames < 60 * 10) {
        Point(105, 405, true);
        Step();
        ++frames;
        const bool found = Search().IsFound(Object(1));
        // Both sides must change in the same frame: a find while the penalty is active, or one
        // that comes a frame after its end, fails here and stops the loop.
        ASSERT_EQ(found, !hob.penalty.IsActive()) << frames;
        if (!found) {
            EXPECT_TRUE(IsInputBlocked());
        }
    }
    EXPECT_TRUE(Search().IsFound(Object(1)));
}

TEST_F(SceneHobTest, ThePenaltyShakesThePictureForASecond)
{
    for (int x : {100, 200, 300, 400, 500})
        ClickAt(x, 100);
    // The penalty begins in the frame of the fifth click, so 1 + 29 frames make 30, half of the
    // shake.
    Run(29.0f / 60); // the click's frame and these: 0.5 s
    EXPECT_NEAR(hob.view.offsetX, 1, 1e-3);
    EXPECT_NEAR(hob.view.offsetY, 0, 1e-3);
    // The background is moved by the view's offset, so the shake reaches the picture itself.
    EXPECT_NEAR(hob.background.x, 1, 1e-3);

    // 33 more frames bring the total to 63, or 1.05 s. Past the second the offsets must be exactly
    // 0, or the picture would stay displaced.
    Run(0.55f);
    EXPECT_EQ(hob.view.offsetX, 0);
    EXPECT_EQ(hob.view.offsetY, 0);

    // Under an open dialog the picture stays still and the search's time stands.
    EnterSearch(u"Search");
    // The menu system has to exist before a dialog is opened, and it stays until the end of the
    // test.
    MenuSystem menus;
    OpenDialog(u"ConfirmMainMenu");
    for (int x : {100, 200, 300, 400, 500}) {
        Point(x, 100, true);
        hob.HandleInput();
    }
    ASSERT_TRUE(hob.penalty.IsActive());
    const float time = hob.searchTime;
    // The timer still holds the 1/60 s of the last frame, so a search that was not halted would
    // add it to its time here.
    hob.Update(frame);
    EXPECT_EQ(hob.view.offsetX, 0);
    EXPECT_EQ(hob.view.offsetY, 0);
    EXPECT_EQ(hob.searchTime, time);
}

TEST_F(SceneHobTest, FindingEverythingCompletesOncePopsAreDone)
{
    AddSound("music.test", 30);
    currentMusicChannel = sound.sound.PlaySample(
        dynamic_cast<SoundSample*>(host.loader.Find("music.test")), soundGroupMusic, 0, -1);
    // A worse best than the run can give, so that the new time has to replace it.
    GetCurrentProfile()->SetBestTime(2, 1000);

    Run(2.2f);
    FindAll(); // at 2.4 s
    EXPECT_EQ(hob.state, SceneHob::stateComplete);
    EXPECT_TRUE(Playing("sfx.hob_complete"));
    EXPECT_NEAR(sound.sound.GetChannelVolume(currentMusicChannel), 0, 0.01f) << "silent at once";
    Run(2.5f);
    // Half of the 5 s have passed, so the volume has come half of the way back.
    EXPECT_NEAR(sound.sound.GetChannelVolume(currentMusicChannel), 0.5f, 0.02f) << "back to 1 in 5 s";
    EXPECT_FALSE(Complete(u"Search"));
    EXPECT_NEAR(2.5f + SecondsInState(), 3, 1.5f / 60) << "the pops still run: 3 s at most";
    EXPECT_EQ(hob.state, SceneHob::stateFinishing);
    EXPECT_TRUE(Complete(u"Search"));
    EXPECT_TRUE(state.IsEventSet(WideString(u"SearchDone")));
    EXPECT_EQ(GetCurrentProfile()->GetStats()->bestHobTimes[2], 5) << "the smaller, in whole seconds";
    EXPECT_EQ(Text(state.GetPendingLocation()), u"");

    // Finishing and finished last one frame each; the travel is requested on reaching the leaving
    // state.
    EXPECT_NEAR(SecondsInState(), 1.0f / 60, 1e-4);
    EXPECT_EQ(hob.state, SceneHob::stateFinished);
    EXPECT_NEAR(SecondsInState(), 1.0f / 60, 1e-4);
    EXPECT_EQ(hob.state, SceneHob::stateLeaving);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"Hall");
    EXPECT_FALSE(Complete(u"Hall"));
}

TEST_F(SceneHobTest, WithoutPopsCompletionWaitsHalfASecond)
{
    const struct {
        std::int32_t storedBest;
        std::int32_t expectedBest;
    } cases[] = {{0, 3}, {1, 1}, {4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedBest);
        // Forgets the finds and the completion of the previous case; otherwise the search would be
        // entered with everything found.
        state.Reset();
        Arrive(u"Hall");
        GetCurrentProfile()->GetStats()->bestHobTimes[2] = c.storedBest;
        EnterSearch(u"Search");
        Run(3);
        FindAll(); // at 3.2 s
        StopPops();
        EXPECT_NEAR(SecondsInState(), 0.5f, 1.5f / 60);
        EXPECT_EQ(hob.state, SceneHob::stateFinishing);
        EXPECT_EQ(GetCurrentProfile()->GetStats()->bestHobTimes[2], c.expectedBest);
    }
}

// The background counts among the ten, so nine finds are all there is. The 4 s are longer than the
// 3 s that pops can hold up a completion.
TEST_F(SceneHobTest, ASceneOfTenObjectsNeverCompletes)
{
    EnterSearch(u"Small", u"Resources/Game/Hob/Small");
    for (int i = 0; i < 9; ++i)
        ClickObject(i);
    ASSERT_EQ(Search().CountFoundEntries(), 9);
    Run(4);
    EXPECT_EQ(hob.state, SceneHob::stateSearching);
    EXPECT_FALSE(Complete(u"Small"));
}

// Only a puzzle is completed along with the storybook search. A location of type nav that it was
// opened from stays as it was.
TEST_F(SceneHobTest, AStorybookSearchCompletesThePuzzleItWasOpenedFrom)
{
    const struct {
        const char16_t* from;
        bool puzzleComplete;
    } cases[] = {{u"Chest", true}, {u"Hall", false}};
    for (const auto& c : cases) {
        // The trace shows the length of the name, 5 for the chest and 4 for the hall, which tells
        // the cases apart without printing char16_t text.
        SCOPED_TRACE(Text(WideString(c.from)).size());
        state.Reset();
        Arrive(u"Hall");
        Arrive(c.from);
        EnterSearch(u"find15_book");
        EXPECT_TRUE(hob.isStorybook);
        FindAll();
        EXPECT_TRUE(Playing("sfx.book_complete"));
        EXPECT_FALSE(Playing("sfx.hob_complete"));
        Run(3.1f);
        EXPECT_TRUE(Complete(u"find15_book"));
        EXPECT_EQ(Complete(u"Chest"), c.puzzleComplete);
        EXPECT_FALSE(Complete(u"Hall"));
    }
}

// The second list goes on where the first ends, so X has slot 3 although it stands first in its
// own list. A folder that is not listed, or an empty one, gives -1, which must never be used as an
// index into the times.
TEST_F(SceneHobTest, TheSlotIsTheSearchsPlaceInTheIndex)
{
    const struct {
        const char16_t* folder;
        std::int32_t slot;
    } cases[] = {{u"Resources/Game/Hob/Demo", 2}, {u"Resources/Bonus/Hob/X", 3}, {u"Resources/Game/Hob/A", 0},
                 {u"Resources/Game/Hob/Nowhere", -1}, {u"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FindHobSlot(WideString(c.folder)), c.slot) << Text(WideString(c.folder)).size();

    // An unlisted search writes no slot.
    EnterSearch(u"Search", u"Resources/Game/Hob/Nowhere");
    EXPECT_EQ(hob.searchIndex, -1);
    Run(1);
    ClickAt(100, 100);
    const ProfileStats& stats = *GetCurrentProfile()->GetStats();
    EXPECT_TRUE(std::all_of(std::begin(stats.hobTimes), std::end(stats.hobTimes), [](float t) { return t == 0; }));
}

// Finds live in the game state and the time in the profile's slot 2, which is written on leaving.
// On entry found objects are hidden again, and the one found with true also gets the flag 0x40
// back.
TEST_F(SceneHobTest, ASearchEnteredAgainKeepsItsFindsAndItsTime)
{
    ClickObject(3);
    ClickObject(7);
    // Marked found without a click, so it adds no frame to the time checked below.
    Search().Found(Object(5), true); // shown in the list
    Run(1);
    Press(VK_ESCAPE);
    Step();
    EXPECT_EQ(hob.state, SceneHob::stateLeaving);
    const float time = hob.searchTime;
    EXPECT_NEAR(time, 63.0f / 60, 1e-4) << "two finds, a second and the frame of the key";
    EXPECT_EQ(GetCurrentProfile()->GetHobValue(2), time);

    EnterSearch(u"Search");
    EXPECT_EQ(hob.searchTime, time);
    for (int i = 0; i < listed; ++i) {
        SCOPED_TRACE(i);
        const bool found = i == 3 || i == 5 || i == 7;
        EXPECT_EQ((Object(i).flags & sceneViewHidden) != 0, found);
        EXPECT_EQ((Object(i).flags & 0x40) != 0, i == 5);
    }

    // The developer's searches start afresh every time.
    EnterSearch(u"hob_test1");
    ClickObject(0);
    ASSERT_EQ(Search().CountFoundEntries(), 1);
    EnterSearch(u"hob_test1");
    EXPECT_EQ(Search().CountFoundEntries(), 0);
    EXPECT_EQ(hob.searchTime, 0);
}

TEST_F(SceneHobTest, TheBottomStripAndEscapeLeaveWithoutCompleting)
{
    const struct {
        int y;
        bool leaves;
    } strip[] = {{639, false}, {640, true}, {700, true}};
    for (const auto& row : strip) {
        SCOPED_TRACE(row.y);
        EnterSearch(u"Search");
        Point(20, row.y);
        // Without a press, so the cursor must change from hovering alone.
        hob.HandleInput();
        EXPECT_EQ(mouse.cursorType, row.leaves ? 11 : 0);
        ClickAt(20, row.y);
        EXPECT_EQ(hob.state, row.leaves ? SceneHob::stateLeaving : SceneHob::stateSearching);
        EXPECT_EQ(Text(state.GetPendingLocation()), row.leaves ? u"Hall" : u"");
        // A click on the strip is taken as leaving and not also as a miss, while one pixel higher
        // it is an ordinary miss.
        EXPECT_EQ(hob.missCount, row.leaves ? 0 : 1);
    }

    EnterSearch(u"Search");
    ClickObject(0);
    Press(VK_ESCAPE);
    Step();
    EXPECT_EQ(hob.state, SceneHob::stateLeaving);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"Hall");
    Run(4);
    EXPECT_FALSE(Complete(u"Search"));

    // Opened from the extras screen, the search returns there.
    GetPreviousSceneRef() = SceneRefExtras;
    EnterSearch(u"Search");
    Press(VK_ESCAPE);
    Step();
    // The extras screen is no location of the definition, so a scene is requested and no travel is
    // left pending.
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneExtras);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"");
}

TEST_F(SceneHobTest, ASearchThatAwardsATravelCompletesWithoutAnotherOne)
{
    EnterSearch(u"Homeward");
    FindAll();
    // Longer than the 3 s of pops and the single frames of the two states after them.
    Run(3.2f);
    EXPECT_TRUE(Complete(u"Homeward"));
    EXPECT_EQ(hob.state, SceneHob::stateLeaving);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"Hall");
}

// The voice is queued on entry only if it has been quiet long enough, which 2 s are and 0.5 s are
// not, and never for a storybook search. Voices is shared by the whole program, so the set, the
// queue and the silence are put back at the end for the tests that follow.
TEST_F(SceneHobTest, TheSearchsVoiceFollowsASilence)
{
    Voices& voices = *Voices::Instance();
    VoiceSet set;
    set.name.Assign(u"VO_HobSearch");
    set.lines.AddCopy(WideString(u"VO_HobSearch1"));
    voices.sets.AddCopy(set);
    const struct {
        float silence;
        const char16_t* search;
        bool queued;
    } cases[] = {{2, u"Search", true}, {0.5f, u"Search", false}, {2, u"find15_book", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silence);
        voices.queue.Clear();
        voices.silenceTime = c.silence;
        EnterSearch(c.search);
        ASSERT_EQ(voices.queue.Count(), c.queued ? 1 : 0);
        if (c.queued) {
            EXPECT_FLOAT_EQ(voices.queue[voices.queue.head].delay, SceneHob::voiceDelay);
        }
    }
    voices.queue.Clear();
    voices.sets.Clear();
    voices.silenceTime = 0;
}

TEST_F(SceneHobTest, TheMirrorPointsAReadyHintAtAnUnfoundObject)
{
    host.loader.AddResource(new FakeTexture("ui_inventory", 1024, 1024)); // the mirror's glass
    // Entered again because the search of SetUp began before the glass was loaded.
    EnterSearch(u"Search");
    PlayerProfile& profile = *GetCurrentProfile();
    profile.SetHintTimer(0);
    const std::int32_t used = profile.GetStats()->gameHintsUsed;
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        ClickAt(197, 691);
        // A second frame with the button up and the pointer still on the mirror, before the hint
        // is checked.
        Point(197, 691);
        Step();
        EXPECT_EQ(profile.GetStats()->gameHintsUsed, used + 1) << "the second while recharging";
        EXPECT_TRUE(hob.panel.searchPanel.hint.IsActive());
        EXPECT_EQ(Playing("sfx.hintused_glass"), click == 0);
        EXPECT_EQ(hob.missCount, 0);
        Run(0.2f); // the glass's sound is over
    }
}

TEST_F(SceneHobTest, AClickOnTheListIsNoMiss)
{
    host.loader.AddResource(LoadFont(FontContents(PrintableGlyphs()), "font_clue").release());
    EnterSearch(u"Search");
    // The lines get their positions in an update with the bar open, so both steps must come before
    // the click is aimed at the first line.
    hob.panel.SetShown(true); // the bar open at once
    hob.Update(frame);         // places the lines
    const TextBox8& line = hob.panel.searchPanel.clueLines[0];
    Point(static_cast<int>(line.GetX()) + 5, static_cast<int>(line.GetY()) + 5, true);
    hob.HandleInput();
    EXPECT_TRUE(hob.panel.IsBusy());
    EXPECT_EQ(hob.missCount, 0);
    EXPECT_EQ(hob.state, SceneHob::stateSearching);
}

} // namespace
