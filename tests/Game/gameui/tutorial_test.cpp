/*
 * Drives a Tutorial through whole frames and checks its states, page flags, sounds, view and
 * draws. A test writes its page list as settings text with Page and hands it to Enter, which loads
 * it, picks the scene and sets the tutorial up; then it sets game events and moves the pointer
 * while Step runs frames. The profile carries what outlives a set-up: whether the opening question
 * was answered, and the flags of pages that are not to be shown again. Tests that are not about
 * the question call Answered first, so that a due page opens directly. The last test records the
 * draws of one full course.
 */
#include "Game/gameui/tutorial.h"

#include "Game/gameui/uipanel.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One location per path the tutorial knows, a lower-case twin and another place.
const std::string scenes = R"(
  <wolfcreek type="nav" path="Game/Nav/WolfCreek"/>
  <cottageexterior type="nav" path="Game/Nav/CottageExterior"/>
  <cellar type="puzzle" path="Game/Puzzle/Cellar"/>
  <birds type="puzzle" path="Game/Puzzle/Birds"/>
  <rootcellar type="hob" path="Game/Hob/RootCellar"/>
  <lowercreek type="nav" path="game/nav/wolfcreek"/>
  <village type="nav" path="Game/Nav/Village"/>)";

constexpr const char16_t* strings = u"[Tutorial_SkipButton] Skip tutorial\n[InteractiveHelp] Help?\n[Yes] Yes\n"
                                    u"[No] No\n[Tutorial_Gate] The gate\n[Panel_Inventory] Inventory\n";

// A page starting on the event in the scene, after the delay, zoomed and windowed there.
std::string Page(const std::string& start, const std::string& disable = "Never", float x = 640, float y = 384,
                 int zoom = 200, float delay = 0, const std::string& scene = "wolfcreek")
{
    // std::to_string writes a float with six decimals, so a delay of 0.5 becomes 0.500000 in the
    // attribute. The zoom is a percentage: 200 gives the scale of 2 that the zoom test reads back
    // from the screen transform.
    return "<Page><start event=\"" + start + "\" scene=\"" + scene + "\" delay=\"" + std::to_string(delay) +
           "\"/><disable event=\"" + disable + "\"/><view x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" size=\"300\" zoom=\"" + std::to_string(zoom) +
           "\"/><text string=\"Tutorial_Gate\" x=\"640\" y=\"600\"/></Page>";
}

// A widget has one layer to render, so the bar and the tutorial share this one: the bar first, the
// tutorial over it. It holds references only, and both objects must outlive it.
struct TutorialLayer : RenderLayer {
    Tutorial& tutorial;
    PanelInventory& bar;
    explicit TutorialLayer(Tutorial& owner, PanelInventory& inventory) : tutorial(owner), bar(inventory) {}
    void Render() override
    {
        bar.RenderBar();
        tutorial.Render();
    }
};

class TutorialTest : public UITestBed {
protected:
    UIPanel panel;
    Tutorial tutorial;
    // Has to stay below the panel and the tutorial: members are constructed in the order of their
    // declaration, and this one calls into the panel and binds to both.
    TutorialLayer layer{tutorial, *panel.GetInventoryPanel()};
    std::vector<bool> showing; // IsShowing after each frame's input step

    TutorialTest()
    {
        AddTexture("viewport_tutorial", 512, 512);
        AddTexture("hint_slash", 128, 32);
        AddTexture("ui_dialog", 1024, 1024);
        AddTexture("ui_inventory", 1024, 1024);
        AddTexture("ui_crankanim", 256, 256);
        for (const char* name : {"font_tutorial", "font_subtitle", "font_talking", "font_panelui", "font_paneluiover"})
            AddFont(name);
        AddFontOnItsOwnPicture("font_objectivehead");
        // Long enough to count every play of a test.
        for (const char* name : {"sfx.tutorial", "sfx.mouseover", "sfx.mouseclick"})
            sound.AddSound(Loader(), name, 8);
        LoadStrings(strings);
        GetCurrentProfile()->Create(u"tester");
        LoadDefinition(scenes, "<inv_shovel/><inv_pitchfork/>");
        for (const char16_t* event : {u"GateOpen", u"GateDone", u"Later", u"Never", u"ShowInventoryTutorial",
                                      u"CellarRootsInspected"})
            state.AddEvent(WideString(event));
        // The pointer rests in the corner, off the answers and the skip text, so neither is
        // hovered until a test moves it.
        MoveTo(0, 0);
    }

    // The settings' page list, and the tutorial set up in the scene.
    void Enter(const std::string& pages, const char16_t* scene = u"wolfcreek")
    {
        // Enter may run more than once in a test. It replaces the settings and the scene but
        // leaves the events, the page flags and the answer alone, so an event set earlier still
        // starts its page and a flagged page stays skipped unless the test resets them.
        LoadSettings(("<Settings><Tutorial>" + pages + "</Tutorial></Settings>").c_str());
        state.currentScene.Assign(scene);
        panel.GetInventoryPanel()->Setup();
        tutorial.Setup(&panel);
    }
    // With the answer stored, a due page goes straight to stateShowing instead of stateQuestion.
    // Creating the profile anew brings the question back.
    static void Answered() { GetCurrentProfile()->GetStats()->tutorialAnswered = 1; }
    void Set(const char16_t* event) { state.SetEvent(WideString(event), true); }

    // The frame loop's screen transform, the tutorial and the bar as a scene drives them.
    void Step(int count = 1)
    {
        // A zoomed page leaves its scale in the screen transform, so every frame starts again from
        // the identity. IsShowing is sampled after the input step and before the update, which is
        // how a press or release can already show in the entry of its own frame.
        UIWidget scene{[this] {
                           shader.SetScreenTransform(0, 0, 1, 1);
                           tutorial.HandleInput();
                           showing.push_back(tutorial.IsShowing());
                       },
                       [this](float seconds) {
                           tutorial.Update(seconds);
                           panel.GetInventoryPanel()->Update(seconds);
                       },
                       &layer};
        for (int i = 0; i < count; ++i)
            Frame({scene});
    }
    // Rounds to the nearest frame: 0.3 s is meant to be 18 frames, and a quotient a hair below 18
    // would be cut to 17 without the added half.
    void Run(float seconds) { Step(static_cast<int>(seconds / frameSeconds + 0.5f)); }
    void ClickAt(int x, int y)
    {
        // Takes two frames, one with the button down and one with it up, so it adds two entries to
        // showing and moves the tutorial's time on by 1/30 s. The pointer stays where it clicked.
        MoveTo(x, y);
        Press();
        Step();
        Release();
        Step();
    }
    bool Flag(int i) const { return GetCurrentProfile()->GetTutorialFlag(i); }
    // Frames until the state differs from the one it is in.
    int FramesInState()
    {
        // The count includes the frame in which the state changed. The limit of 600 frames, 10 s,
        // ends the loop when a state never changes, so that a test fails on the number instead of
        // hanging.
        const std::int32_t start = tutorial.state;
        int frames = 0;
        for (; tutorial.state == start && frames < 600; ++frames)
            Step();
        return frames;
    }
};

// The path is compared with its case: lowercreek has the creek's path in small letters and stays
// off. The last two rows are a known location with a path of no interest to the tutorial, and a
// name without a location.
TEST_F(TutorialTest, SetsUpOnlyOnTheFiveExactPaths)
{
    struct Row {
        const char* what;
        const char16_t* scene;
        bool on;
    };
    for (const Row& row : {Row{"creek", u"wolfcreek", true}, Row{"cottage", u"cottageexterior", true},
                           Row{"cellar", u"cellar", true}, Row{"birds", u"birds", true},
                           Row{"root cellar", u"rootcellar", true}, Row{"creek in lower case", u"lowercreek", false},
                           Row{"village", u"village", false}, Row{"no such scene", u"nowhere", false}}) {
        SCOPED_TRACE(row.what);
        Enter(Page("Never"), row.scene);
        EXPECT_EQ(tutorial.IsActive(), row.on);
    }
    LoadSettings("<Settings/>");
    tutorial.Setup(&panel);
    EXPECT_FALSE(tutorial.IsActive());
}

TEST_F(TutorialTest, WithoutPagesItIsOffAtTheFirstUpdate)
{
    // Set-up leaves the tutorial active whatever the list holds; it is the update that finds no
    // page left to wait for and turns it off.
    Enter("");
    ASSERT_TRUE(tutorial.IsActive());
    Step();
    EXPECT_FALSE(tutorial.IsActive());
}

TEST_F(TutorialTest, APageDisabledBeforeItStartsIsFlaggedAndNeverShown)
{
    Answered();
    // The second page is there to keep the tutorial alive: with the first one flagged and nothing
    // else to wait for, it would turn itself off.
    Enter(Page("GateOpen", "GateDone") + Page("Never"));
    Set(u"GateDone");
    Set(u"GateOpen");
    Step(30);
    EXPECT_TRUE(Flag(0));
    EXPECT_EQ(tutorial.state, Tutorial::stateWaiting);
    EXPECT_EQ(Playing("sfx.tutorial"), 0);
}

TEST_F(TutorialTest, APageThatNeverStartsHoldsBackNoLaterPage)
{
    Answered();
    Enter(Page("Never") + Page("GateOpen", "Never", 640, 384, 200, 0.5f));
    Set(u"GateOpen");
    // The delay counts from the event: 24 frames, 0.4 s, are short of the 0.5 s, and the next 12
    // carry it past. The flag is set as the page starts, not when it closes, so page 1 is flagged
    // while still showing.
    Run(0.4f);
    EXPECT_EQ(tutorial.state, Tutorial::stateWaiting);
    Run(0.2f);
    EXPECT_EQ(tutorial.state, Tutorial::stateShowing);
    EXPECT_FALSE(Flag(0));
    EXPECT_TRUE(Flag(1));
    EXPECT_EQ(Playing("sfx.tutorial"), 1);
}

TEST_F(TutorialTest, APageWaitsForItsScene)
{
    Answered();
    Enter(Page("GateOpen", "Never", 640, 384, 200, 1, "cottageexterior") + Page("Later"));
    Set(u"GateOpen");
    Run(2);
    EXPECT_EQ(tutorial.state, Tutorial::stateWaiting);
    EXPECT_FLOAT_EQ(tutorial.timer, 0); // nothing is pending here
}

TEST_F(TutorialTest, NoFlagsEveryPageAndTheTutorialEndsOnceTheQuestionHasFaded)
{
    Enter(Page("GateOpen") + Page("Later"));
    Set(u"GateOpen");
    Step();
    ASSERT_EQ(tutorial.state, Tutorial::stateQuestion);
    // The question comes up in place of the due page, which is not started and so not flagged yet.
    EXPECT_FALSE(Flag(0));
    Run(0.3f);
    EXPECT_NEAR(tutorial.backdrop.GetAlpha(0), 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(tutorial.noText.GetAlpha(), 1);
    ClickAt(736, 422);
    ASSERT_EQ(tutorial.state, Tutorial::stateQuestionClosing);
    EXPECT_EQ(GetCurrentProfile()->GetStats()->tutorialAnswered, 1);
    // The answer no flags the whole range, not just the two pages listed here, so pages in other
    // scenes are covered too.
    for (int i = 0; i < ProfileStats::tutorialFlagCount; ++i)
        EXPECT_TRUE(Flag(i)) << i;
    EXPECT_EQ(Playing("sfx.mouseclick"), 1);

    const int fading = FramesInState() + 1; // the release frame's update began the fade
    EXPECT_NEAR(static_cast<float>(fading) * frameSeconds, 0.2f, frameSeconds);
    EXPECT_EQ(tutorial.state, Tutorial::stateWaiting);
    EXPECT_FLOAT_EQ(tutorial.backdrop.GetAlpha(0), 0);
    // The state returns to waiting first; only the next update sees that every page is flagged and
    // switches the tutorial off.
    Step();
    EXPECT_FALSE(tutorial.IsActive());
}

TEST_F(TutorialTest, YesStartsTheWaitingPageAtOnce)
{
    Enter(Page("GateOpen", "Never", 640, 384, 200, 0.5f));
    Set(u"GateOpen");
    // The page's delay of 0.5 s runs out before the question appears. It is not counted a second
    // time after the answer, so one frame after the question has faded the page is showing.
    Run(0.6f);
    ASSERT_EQ(tutorial.state, Tutorial::stateQuestion);
    Run(0.3f);
    MoveTo(544, 422);
    Step();
    EXPECT_EQ(tutorial.hoverChoice, Tutorial::choiceYes);
    EXPECT_EQ(mouse.RequestedCursor(), cursorHover);
    EXPECT_EQ(Playing("sfx.mouseover"), 1);
    ClickAt(544, 422);
    ASSERT_EQ(tutorial.state, Tutorial::stateQuestionClosing);
    EXPECT_FALSE(Flag(0));
    FramesInState();
    Step();
    EXPECT_EQ(tutorial.state, Tutorial::stateShowing);
    EXPECT_TRUE(Flag(0));
    EXPECT_FALSE(Flag(1));
    EXPECT_EQ(Playing("sfx.tutorial"), 2); // with the question, and with the page
}

TEST_F(TutorialTest, IsShowingHoldsThroughTheQuestionAndOnlyInTheFrameOfASkip)
{
    Enter(Page("GateOpen", "Never", 640, 384, 100));
    Set(u"GateOpen");
    Step();
    showing.clear();
    Run(0.3f);
    ClickAt(544, 422);
    FramesInState();
    EXPECT_EQ(std::count(showing.begin(), showing.end(), false), 0);

    Step();
    ASSERT_EQ(tutorial.state, Tutorial::stateShowing);
    // The page ignores clicks during its first second, so the skip has to wait until 1.1 s.
    Run(1.1f);
    showing.clear();
    ClickAt(1100, 80); // on "Skip tutorial", right-aligned at x 1152
    // The press on the skip text still counts as showing; the release carries out the skip and
    // ends it. A press elsewhere on the page ends it at once, as the test of the first second
    // checks.
    EXPECT_EQ(showing, (std::vector<bool>{true, false}));
    EXPECT_EQ(tutorial.state, Tutorial::stateClosing);
    for (int i = 0; i < ProfileStats::tutorialFlagCount; ++i)
        EXPECT_TRUE(Flag(i)) << i;
}

// The 4:3 display shows the virtual screen from 128 pixels in: the answers and the skip
// text are found where the display shows them.
TEST_F(TutorialTest, TheAnswersAndTheSkipTextAreFoundWhereTheShiftedDisplayShowsThem)
{
    for (const int shift : {0, 128}) {
        SCOPED_TRACE(shift);
        ScreenSizes::SetViewOffset(static_cast<float>(shift), 0);
        // A new profile clears the answer and the flags left by the pass before, so the question
        // appears again. GateOpen stays set from the first pass.
        GetCurrentProfile()->Create(u"tester");
        Enter(Page("GateOpen", "Never", 640, 384, 100));
        Set(u"GateOpen");
        Step();
        Run(0.3f);
        // With an offset of 128 the answer at 736 is seen, and clicked, at 608.
        ClickAt(736 - shift, 422); // on "No"
        EXPECT_EQ(tutorial.state, Tutorial::stateQuestionClosing);
        EXPECT_TRUE(Flag(0)) << "no, not yes";

        // The answer no has flagged every page. Clearing the flags but keeping the answer lets the
        // second Enter open the page without the question, and GateOpen is still set to start it.
        for (int i = 0; i < ProfileStats::tutorialFlagCount; ++i)
            GetCurrentProfile()->SetTutorialFlag(i, false);
        Enter(Page("GateOpen", "Never", 640, 384, 100));
        Run(1.1f);
        ASSERT_EQ(tutorial.state, Tutorial::stateShowing);
        MoveTo(1100 - shift, 80); // on "Skip tutorial"
        Step();
        // The skip text reports its hover through the same value as the answer yes.
        EXPECT_EQ(tutorial.hoverChoice, Tutorial::choiceYes);
        ClickAt(1100 - shift, 80);
        EXPECT_EQ(tutorial.state, Tutorial::stateClosing);
        EXPECT_TRUE(Flag(1));
    }
}

TEST_F(TutorialTest, ClicksInThePagesFirstSecondDoNothingAndItClosesOnlyWithoutASceneChange)
{
    Answered();
    Enter(Page("GateOpen") + Page("Later"));
    Set(u"GateOpen");
    Step();
    ASSERT_EQ(tutorial.state, Tutorial::stateShowing);
    // The click falls about half a second into the page and is ignored; the further half second
    // takes the page past its first second, so the next press counts.
    Run(0.5f);
    ClickAt(200, 200);
    EXPECT_EQ(tutorial.state, Tutorial::stateShowing);
    Run(0.5f);
    // While a scene change is pending, the press ends the page but the view is not zoomed back:
    // the state stays at stateDone for as long as the target is set, and closing starts in the
    // first frame without it.
    state.pendingTarget.Assign(u"village");
    MoveTo(200, 200);
    Press();
    Step();
    EXPECT_FALSE(showing.back());
    Release();
    Step(10);
    EXPECT_EQ(tutorial.state, Tutorial::stateDone);
    state.pendingTarget.Assign(u"");
    Step();
    EXPECT_EQ(tutorial.state, Tutorial::stateClosing);
    EXPECT_NEAR(static_cast<float>(FramesInState()) * frameSeconds, 0.6f, frameSeconds);
    EXPECT_EQ(tutorial.state, Tutorial::stateWaiting);
    EXPECT_EQ(tutorial.page, nullptr);
    EXPECT_FALSE(Flag(1));
}

TEST_F(TutorialTest, AClickOnTheCellarRootsPageSetsItsEvent)
{
    Answered();
    Enter(Page("GateOpen", "CellarRootsInspected"));
    Set(u"GateOpen");
    Run(1.1f);
    ClickAt(200, 200);
    EXPECT_TRUE(state.IsEventSet(WideString(u"CellarRootsInspected")));
    EXPECT_NE(tutorial.state, Tutorial::stateShowing);
}

TEST_F(TutorialTest, NotAllowedClosesTheShowingPageForGood)
{
    Answered();
    Enter(Page("GateOpen") + Page("Later"));
    Set(u"GateOpen");
    Run(0.5f);
    ASSERT_EQ(tutorial.state, Tutorial::stateShowing);
    // Withdrawing permission closes the page like a click would. Its flag was set at the start, so
    // it does not come back when permission returns.
    tutorial.SetAllowed(false);
    Step();
    EXPECT_EQ(tutorial.state, Tutorial::stateClosing);
    Set(u"Later");
    // Two seconds outlast the 0.6 s of closing, so the rest shows that Later starts nothing while
    // not allowed. The event is not lost: the first frame after permission returns opens its page.
    Run(2);
    EXPECT_EQ(tutorial.state, Tutorial::stateWaiting);
    EXPECT_TRUE(Flag(0));
    EXPECT_FALSE(Flag(1));
    tutorial.SetAllowed(true);
    Step();
    EXPECT_EQ(tutorial.state, Tutorial::stateShowing);
    EXPECT_EQ(tutorial.page, &tutorial.pages[1]);
}

TEST_F(TutorialTest, TheZoomedViewStillCoversTheCanvas)
{
    struct Row {
        float x, y;
        Vector2 offset;
    };
    // At zoom 2 the offset that centres the view is 640 - 2x and 384 - 2y, held within -1280 to 0
    // and -768 to 0 so that no edge of the picture comes inside the canvas. For 800, 300 that
    // gives -960, -216 unchanged; for 100, 100 it would be 440, 184 and becomes 0, 0.
    for (const Row& row : {Row{640, 384, {-640, -384}}, Row{100, 100, {0, 0}}, Row{1200, 700, {-1280, -768}},
                           Row{800, 300, {-960, -216}}}) {
        SCOPED_TRACE(row.x);
        Answered();
        Enter(Page("GateOpen", "Never", row.x, row.y, 200));
        Set(u"GateOpen");
        Run(1);
        ASSERT_FLOAT_EQ(tutorial.open, 1);
        EXPECT_NEAR(tutorial.viewOffset.x, row.offset.x, 1e-3f);
        EXPECT_NEAR(tutorial.viewOffset.y, row.offset.y, 1e-3f);
        const Matrix4& screen = shader.GetTransform(2);
        EXPECT_FLOAT_EQ(screen.m11, 2);
        EXPECT_FLOAT_EQ(screen.m22, 2);
        // The page was flagged when it started and would be skipped in the next row, and the event
        // would still be set before that row sets it.
        GetCurrentProfile()->SetTutorialFlag(0, false);
        state.SetEvent(WideString(u"GateOpen"), false);
    }
}

TEST_F(TutorialTest, TheInventoryPagePointsRightOfThePitchforkAndKeepsTheBarUp)
{
    Answered();
    // The items are added before Enter sets up the bar. The page's own view is at 0, 0, so the
    // target checked below comes from the bar's slots and not from the settings.
    state.AddItems(*state.FindItem(WideString(u"inv_shovel")), 1);
    state.AddItems(*state.FindItem(WideString(u"inv_pitchfork")), 1);
    Enter(Page("ShowInventoryTutorial", "Never", 0, 0, 100));
    Set(u"ShowInventoryTutorial");
    Step();
    ASSERT_EQ(tutorial.state, Tutorial::stateShowing);
    EXPECT_FLOAT_EQ(tutorial.target.x, 344 + 74 + 16); // slot 1's centre on the raised bar
    EXPECT_FLOAT_EQ(tutorial.target.y, 720);
    Run(1.5f);
    EXPECT_NEAR(panel.GetInventoryPanel()->position.y, 638, 0.5f);
}

// The question fading in, "yes" pointed at and clicked, the first page zooming in with its
// spotlight and typing its text, a click ending it and the view closing, the second page,
// its skip text pointed at and clicked, and the tutorial off.
TEST_F(TutorialTest, TheQuestionAndThePagesStepByStepAsDrawn)
{
    Enter(Page("GateOpen", "GateDone", 900, 300) + Page("Later", "Never", 400, 500, 150));
    DrawCourse record(shader, "Game/gameui/records/tutorial.draws", "Tutorial");
    // The pointer is not owned: the record is local to the test, so no frame may run once it is
    // gone. Each note is written before the input it describes, and the waits outlast the fades
    // and the page's first second, without which the clicks would do nothing.
    course = &record;
    record.Note("the first page's event set: the question");
    Set(u"GateOpen");
    Run(0.4f);
    record.Note("pointer on yes");
    MoveTo(544, 422);
    Run(0.3f);
    record.Note("click on yes");
    ClickAt(544, 422);
    Run(1.5f);
    record.Note("click: the page ends");
    ClickAt(200, 200);
    Run(0.8f);
    record.Note("the second page's event set");
    Set(u"Later");
    Run(1.2f);
    record.Note("pointer on the skip text");
    MoveTo(1100, 80);
    Run(0.3f);
    record.Note("click on the skip text");
    ClickAt(1100, 80);
    Run(0.9f);
    record.Check();
}

} // namespace
