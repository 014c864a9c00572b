/*
 * Checks the guide book: which objectives and tasks it lists, how tasks fold and unfold, and how
 * its tabs and its closing behave over time. The constructor loads strings and a definition and
 * sets events A and B. Open builds the pages from the events and items of that moment, so the
 * tests change those first and then call Open. After that they drive the guide in seconds through
 * Run, which repeats single frames, and take the points to click from the guide's own texts and
 * tabs.
 */
#include "Game/gameui/gameguide.h"

#include "Game/gameui/menusystem.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct GuideLayer : RenderLayer {
    GameGuide& guide;
    explicit GuideLayer(GameGuide& guide) : guide(guide) {}
    void Render() override { guide.Render(); }
};

// Events A, B and Done are registered by the objectives' attributes.
constexpr const char* objectives = R"(<objectives>
  <Both event="A" disable="B" text="Obj_Both"><T1 title="Task_Title"/></Both>
  <First event="A" text="Obj_First">
    <Key inventory="key" title="Task_Title" text="Task_Text"/>
    <Twice title="Task_Title" text="Task_Text"/>
    <Twice title="Task_Other"/>
    <Ghost inventory="ghost" title="Task_Title"/>
    <Finished event="Done" title="Task_Title"/>
  </First>
  <Second event="A" disable="Done" text="Obj_Second"><Twice title="Task_Title"/></Second>
  <Later event="Done" text="Obj_Later"/>
</objectives>)";

class GameGuideTest : public UITestBed {
protected:
    MenuSystem menus;
    GameGuide guide;
    GuideLayer layer{guide};

    GameGuideTest()
    {
        AddSounds({"sfx.buttonover", "sfx.buttonclick"});
        AddGrid("ui_gameguide", 1024, 1024);
        AddGrid("journal_bg", 1024, 1024);
        AddFont("font_guideobjective");
        AddFont("font_guidetag");
        AddFontOnItsOwnPicture("font_guidetext");
        LoadStrings(u"[Obj_First] First\n[Obj_Second] Second\n[Obj_Later] Later\n[Task_Title] Task\n[Task_Other] Other\n"
                    u"[Task_Text] Open the gate with it\n[GameGuide_NoObjectives] Nothing to do\n");
        LoadDefinition("<Hall type=\"nav\" path=\"h\"/>", R"(<key singular="Item_Key" uses="1" maxCount="2"/>)",
                       objectives);
        // The definition registers the event names, so this must follow LoadDefinition. Done stays
        // unset, which keeps Later off the list and the Finished task on it.
        state.SetEvent(WideString(u"A"), true);
        state.SetEvent(WideString(u"B"), true);
    }

    UIWidget GuideWidget()
    {
        // Input is held back from an inactive guide, while Update runs regardless.
        return {[this] {
                    if (guide.IsActive())
                        guide.HandleInput();
                },
                [this](float seconds) { guide.Update(seconds); }, &layer};
    }
    void Run(float seconds)
    {
        // The small margin absorbs rounding in the summed time, so that Run(frameSeconds) is
        // exactly one frame and a longer stretch does not gain an extra one.
        for (float t = 0; t < seconds - 1e-4f; t += frameSeconds)
            Frame({GuideWidget()});
    }
    void OpenFully()
    {
        guide.Open();
        Run(0.25f);
        // A fatal assertion returns from this helper alone, so the calling test goes on after a
        // failure here.
        ASSERT_EQ(guide.state, GameGuide::stateOpen);
    }
    // Points at the middle of a task's title.
    void PointAtTask(int page, int task)
    {
        // Uses the title's position at this moment, so the point goes stale when the list glides
        // on.
        const TextBox8& tag = guide.pages[page].entries[task].tagText;
        MoveTo(static_cast<int>(tag.GetX()) + tag.x + 10, static_cast<int>(tag.GetY()) + tag.y + 2);
    }
    void Click()
    {
        // The press and the release each get a frame, so a click moves the guide on by two frames.
        Press();
        Run(frameSeconds);
        Release();
        Run(frameSeconds);
    }
    std::vector<std::u16string> TaskNames(int page) const
    {
        // The names are copied in list order, so one comparison checks the number of tasks and
        // their order together.
        std::vector<std::u16string> names;
        for (int j = 0; j < guide.pages[page].entries.count; ++j)
            names.emplace_back(guide.pages[page].entries[j].name.data);
        return names;
    }
};

} // namespace

TEST_F(GameGuideTest, OpenListsTheActiveObjectivesAndTheirOpenTasks)
{
    state.AddItems(*state.FindItem(WideString(u"key")), 1);
    guide.Open();
    // "Both" has its disabling event set; "Later" waits for its event.
    ASSERT_EQ(guide.pages.count, 2);
    EXPECT_TRUE(guide.pages[0].titleText.GetText().Equals(u"First"));
    // The acquired key hides its task, the unknown ghost does not, a second Twice is dropped.
    EXPECT_EQ(TaskNames(0), (std::vector<std::u16string>{u"Twice", u"Ghost", u"Finished"}));
    // The description is that of the first Twice; the dropped one has another title and no text.
    EXPECT_TRUE(guide.pages[0].entries[0].descText.GetText().Equals(u"Open the gate with it"));
    // The same name in another objective is listed there.
    EXPECT_EQ(TaskNames(1), (std::vector<std::u16string>{u"Twice"}));
    EXPECT_EQ(guide.currentTab, GameGuide::tabStrategy);

    // Done changes three things: it removes the Finished task, disables Second and enables Later.
    // The number of pages therefore stays at two although the second page is a different one.
    state.SetEvent(WideString(u"Done"), true);
    guide.Open();
    ASSERT_EQ(guide.pages.count, 2);
    EXPECT_EQ(TaskNames(0), (std::vector<std::u16string>{u"Twice", u"Ghost"}));
    EXPECT_TRUE(guide.pages[1].titleText.GetText().Equals(u"Later"));
}

TEST_F(GameGuideTest, WithoutObjectivesOneLineSaysSo)
{
    // Two ways to have nothing to list: no objectives at all, and a single objective whose event
    // is not set. Both give one page without tasks.
    for (const char* rest : {"", "<objectives><Off event=\"Never\" text=\"Obj_First\"/></objectives>"}) {
        LoadDefinition("<Hall type=\"nav\" path=\"h\"/>", "", rest);
        guide.Open();
        ASSERT_EQ(guide.pages.count, 1) << rest;
        EXPECT_EQ(guide.pages[0].entries.count, 0);
        EXPECT_TRUE(guide.pages[0].titleText.GetText().Equals(u"Nothing to do"));
    }
}

TEST_F(GameGuideTest, ClickingATaskFoldsAndUnfoldsItWithAFreshReveal)
{
    OpenFully();
    GameGuideEntry& first = guide.pages[0].entries[0];
    GameGuideEntry& second = guide.pages[0].entries[1];
    PointAtTask(0, 0);
    Click();
    EXPECT_EQ(first.mode, GameGuideEntry::modeUnfolded);
    Run(0.3f);
    // Half way through the 0.6 s reveal: about half the description shows.
    EXPECT_GT(first.descText.rangeLast, 5);
    EXPECT_LT(first.descText.rangeLast, 18);
    Run(0.4f);
    EXPECT_EQ(first.descText.rangeLast, first.descText.GetText().count - 1);

    Run(0.5f); // the list has glided into place
    PointAtTask(0, 1);
    Click();
    // One task is unfolded at a time, so unfolding the second folds the first.
    EXPECT_EQ(first.mode, GameGuideEntry::modeFolded);
    EXPECT_EQ(second.mode, GameGuideEntry::modeUnfolded);
    PointAtTask(0, 0);
    Click();
    EXPECT_EQ(first.mode, GameGuideEntry::modeUnfolded);
    // The first task had been shown in full before, so a small timer and range prove that its
    // reveal starts over and does not resume.
    EXPECT_LT(first.timer, 0.05f);
    EXPECT_LT(first.descText.rangeLast, 3);
    // The pointer has not moved, so this hits the title of the unfolded task again and folds it.
    // With nothing unfolded, expandedPage is -1.
    Click();
    EXPECT_EQ(first.mode, GameGuideEntry::modeFolded);
    EXPECT_EQ(guide.expandedPage, -1);
}

TEST_F(GameGuideTest, OnlyPressesBeyondTheBooksSidesClose)
{
    struct Case {
        int x, y;
        bool closes;
    };
    // The book spans x 256 to 1024 with both ends inside, so 255 and 1025 are the nearest points
    // that close it. Height plays no part: presses at y 2 and y 766 leave it open.
    for (const Case& c : {Case{255, 400, true}, Case{1025, 400, true}, Case{256, 400, false},
                          Case{1024, 400, false}, Case{640, 2, false}, Case{700, 766, false}}) {
        OpenFully();
        MoveTo(c.x, c.y);
        Press();
        Run(frameSeconds);
        Release();
        Run(frameSeconds);
        // Read two frames after the press, while a closing guide has not finished yet. Stop then
        // ends it, so that the next case can open it afresh.
        EXPECT_EQ(guide.state == GameGuide::stateClosing, c.closes) << c.x << ", " << c.y;
        guide.Stop();
    }
}

TEST_F(GameGuideTest, ARestingPointerPlaysTheHoverSoundOnce)
{
    OpenFully();
    PointAtTask(0, 1);
    // Half a second on one title is long enough for a sound started in each frame to pile up, yet
    // just one may be playing.
    Run(0.5f);
    EXPECT_EQ(guide.hoverRow, 1);
    EXPECT_EQ(sound.Playing().size(), 1u);
    EXPECT_EQ(Playing("sfx.buttonover"), 1);
}

TEST_F(GameGuideTest, TheOtherTabClickedDuringASwitchRestartsIt)
{
    OpenFully();
    ButtonView& help = guide.tabs[GameGuide::tabHelp];
    MoveTo(static_cast<int>(help.GetOffsetX()) + 100, static_cast<int>(help.GetOffsetY()) + 30);
    Click();
    ASSERT_EQ(guide.state, GameGuide::stateSwitching);
    Run(0.1f); // into the fade-out
    EXPECT_LT(guide.fade, 1);
    // The pointer is still on the help tab, so this asks for the same switch again. It begins
    // anew, with the timer below zero, and does not carry on from the fade reached so far.
    Click();
    EXPECT_EQ(guide.state, GameGuide::stateSwitching);
    EXPECT_LT(guide.timer, 0);
    Run(0.2f);
    EXPECT_EQ(guide.state, GameGuide::stateOpen);
    EXPECT_EQ(guide.currentTab, GameGuide::tabHelp);
}

TEST_F(GameGuideTest, AClosingGuideIgnoresATabClick)
{
    OpenFully();
    TapKey(VK_ESCAPE);
    Run(frameSeconds);
    ASSERT_EQ(guide.state, GameGuide::stateClosing);
    ButtonView& help = guide.tabs[GameGuide::tabHelp];
    MoveTo(static_cast<int>(help.GetOffsetX()) + 100, static_cast<int>(help.GetOffsetY()) + 30);
    // The click lands on the help tab, yet the guide neither switches nor opens again, and the
    // strategy tab is still the current one once it has closed.
    Click();
    EXPECT_EQ(guide.state, GameGuide::stateClosing);
    Run(0.2f);
    EXPECT_FALSE(guide.IsActive());
    EXPECT_EQ(guide.currentTab, GameGuide::tabStrategy);
}

TEST_F(GameGuideTest, AGlidingTextEndsExactlyOnItsTargetWithoutOvershoot)
{
    struct Case {
        float fromY, toY;
    };
    for (const Case& c : {Case{0, 100}, Case{300, 40}, Case{10, 12}}) {
        TextBox8 text;
        text.SetPosition(20, c.fromY);
        // The sign lets one comparison serve both directions. From 300 to 40 it is -1: a text at
        // 50 gives (50 - 40) * -1 = -10 and passes, while one at 39 gives 1, an overshoot.
        const float direction = c.toY > c.fromY ? 1.0f : -1.0f;
        int steps = 0;
        // The comparison is exact because the glide has to land on the target itself. The cap of
        // 600 steps ends the loop if it does not.
        while (text.GetY() != c.toY && steps < 600) {
            GlideText(text, 20, c.toY, 1.0f / 60);
            EXPECT_LE((text.GetY() - c.toY) * direction, 0) << c.fromY << " -> " << c.toY;
            ++steps;
        }
        EXPECT_EQ(text.GetY(), c.toY);
        EXPECT_EQ(text.GetX(), 20);
        // At 40 pixels a second alone, the way from 300 to 40 would take 6.5 s or 390 steps, so
        // staying below 120 needs a higher speed over long distances.
        EXPECT_LT(steps, 120); // at least 40 pixels a second
    }
}

// Opening on the strategy tab, a task pointed at and unfolded as its description types out,
// another unfolded in its stead while the list glides, the help tab and back, and Escape
// closing the book.
TEST_F(GameGuideTest, TasksUnfoldingTabsSwitchingAndClosingAsDrawn)
{
    AddGrid("ui_gameguide_help", 512, 256);
    AddGrid("fire7", 32, 32);
    AddFont("font_panelui");
    AddFontOnItsOwnPicture("font_paneluiover");
    LoadStrings(u"[Guide_Help] Help\n[Guide_Strategy] Strategy\n[GameGuide_Title_CE] Guide\n"
                u"[GameGuide_Header_CE] What to do next\n");
    DrawCourse record(shader, "Game/gameui/records/gameguide.draws", "GameGuide");
    course = &record;
    MoveTo(640, 700);
    record.Note("opened");
    guide.Open();
    Run(0.4f);
    record.Note("pointer on the first task");
    PointAtTask(0, 0);
    Run(0.2f);
    record.Note("click: unfolded");
    Click();
    // Longer than the 0.6 s reveal, so the description is complete and the list has had time to
    // settle before the next title's position is read.
    Run(0.8f);
    record.Note("click on the second task: the first folds");
    PointAtTask(0, 1);
    Click();
    Run(0.8f);
    const ButtonView& help = guide.tabs[GameGuide::tabHelp];
    record.Note("click on the help tab");
    MoveTo(static_cast<int>(help.GetOffsetX()) + 100, static_cast<int>(help.GetOffsetY()) + 30);
    Click();
    Run(0.5f);
    const ButtonView& strategy = guide.tabs[GameGuide::tabStrategy];
    record.Note("click on the strategy tab");
    MoveTo(static_cast<int>(strategy.GetOffsetX()) + 100, static_cast<int>(strategy.GetOffsetY()) + 30);
    Click();
    Run(0.5f);
    record.Note("Escape");
    TapKey(VK_ESCAPE);
    // In the closing test above the guide is inactive about 0.25 s after Escape, so this takes in
    // the whole closing.
    Run(0.3f);
    record.Check();
}
