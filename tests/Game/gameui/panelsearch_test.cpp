/*
 * Checks the clue list of a hidden-object scene by changing the search data and the mouse between
 * frames and reading back the panel's lines, effects and hover state. A clue is a search entry
 * whose held count says how many objects are left, so setting it to 0 stands for finding the last
 * one. The search has to exist before Initialize, which raises without one. Step then runs one
 * update and leaves input to the test, while Play runs whole frames with input and drawing.
 */
#include "Game/gameui/panelsearch.h"

#include "Game/core/hobsearch.h"
#include "Game/core/scenebuilder.h"
#include "support/raisefilter.h"
#include "support/searchobject.h"
#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PanelSearchTest : public UITestBed {
protected:
    PanelSearch panel;
    SceneBuilder builder;

    PanelSearchTest()
    {
        AddTexture("ui_inventory", 1024, 1024);
        for (const char* name : {"font_clue", "font_panelui"})
            AddFont(name);
        AddFontOnItsOwnPicture("font_cluehl");
        AddSounds({"sfx.clueover"});
    }

    // A hidden object of its own picture, under the clue's name, at (x, y).
    void AddObject(HobSearch& search, int clue, std::int32_t flags, float x, float y, bool found = false)
    {
        const std::string picture = "test.object" + std::to_string(builder.objects.count);
        AddSearchObject(builder, search, clue, AddTexture(picture.c_str(), 64, 32), flags, x, y, found);
    }

    // The current scene's search with the clues "Apple0", "Apple1", ... each with
    // objects left to find.
    HobSearch& Search(int clues, int left = 1)
    {
        LoadDefinition("<Cottage type=\"hob\" path=\"Game/Hob/Cottage\"/>");
        state.GetCurrentScene().Assign(u"Cottage");
        HobSearch& search = *state.FindHobSearch(WideString(u"Cottage"));
        for (int i = 0; i < clues; ++i) {
            ItemInfo& entry = *search.entries.Add();
            const std::string name = "Apple" + std::to_string(i);
            entry.singular.Assign(std::u16string(name.begin(), name.end()).c_str());
            entry.plural.Assign(u"Apples");
            entry.held = left;
        }
        return search;
    }

    // One update without HandleInput, so tests that need the pointer call that themselves. The
    // update runs while the vertex buffers are locked, and the flush waits for the unlock.
    void Step()
    {
        shader.LockVertexBuffers();
        panel.Update(frameSeconds);
        shader.UnlockVertexBuffers();
        shader.Flush();
    }

    // Frames of input, update and drawing as the panel runs the list: its bar layer, then
    // its found-object particles.
    void Play(int frames)
    {
        struct Layers : RenderLayer {
            PanelSearch& list;
            explicit Layers(PanelSearch& owner) : list(owner) {}
            void Render() override
            {
                list.RenderBar();
                list.Render();
            }
        } layers{panel};
        Frames({{[this] { panel.HandleInput(); }, [this](float seconds) { panel.Update(seconds); }, &layers}},
               frames);
    }
};

TEST_F(PanelSearchTest, TheCluesFormAGridOfAtMostFourColumns)
{
    struct Row {
        int clues;
        float firstRowY;
    };
    // Rows are 26 apart and the block grows evenly about its middle, so each further row lifts the
    // first by 13: 4 clues make one row at 710, 5 make two from 697, 13 make four from 671 (710 -
    // 3 * 13).
    for (const Row& row : {Row{4, 710}, Row{5, 697}, Row{13, 671}}) {
        SCOPED_TRACE(row.clues);
        Search(row.clues);
        panel.Initialize(nullptr);
        Step();
        EXPECT_EQ(panel.columns, 4);
        EXPECT_FLOAT_EQ(panel.clueLines[0].GetY(), row.firstRowY);
        for (int i = 0; i < std::min(row.clues, 4); ++i)
            EXPECT_FLOAT_EQ(panel.clueLines[i].GetX(), 292 + 174.0f * static_cast<float>(i) + panel.margin / 2);
    }
    EXPECT_FLOAT_EQ(panel.clueLines[4].GetY(), 671 + 26);
}

TEST_F(PanelSearchTest, ACountedClueReadsAsTheNumberAndThePlural)
{
    HobSearch& search = Search(1, 2);
    panel.Initialize(nullptr);
    Step();
    EXPECT_TRUE(panel.clueLines[0].text.Equals(u"2 Apples"));
    search.entries[0].held = 1;
    Step();
    EXPECT_TRUE(panel.clueLines[0].text.Equals(u"Apple0"));
}

TEST_F(PanelSearchTest, AClueCompleteOnEntryShowsItsSettledMarkAtOnce)
{
    HobSearch& search = Search(2);
    // Set before Initialize, which makes the clue complete on entry; the same change to clue 0
    // further down comes after it and has to start the effect at state 1, not 4.
    search.entries[1].held = 0;
    panel.Initialize(nullptr);
    Step();
    EXPECT_EQ(panel.foundEffects[1].state, 4); // settled
    EXPECT_FALSE(panel.foundEffects[0].IsActive());
    search.entries[0].held = 0;
    Step();
    EXPECT_EQ(panel.foundEffects[0].state, 1);
}

TEST_F(PanelSearchTest, AHoveredOpenClueIsHighlightedAndSoundsOnce)
{
    HobSearch& search = Search(2);
    search.entries[1].held = 0;
    panel.Initialize(&builder);
    Step();
    const TextBox8& line = panel.clueLines[0];
    MoveTo(static_cast<int>(line.GetX()) + 5, static_cast<int>(line.GetY()) + 5);
    // Three frames with the pointer at rest: a sound started in every frame, not just on entering
    // the clue, would show up in the count below.
    for (int i = 0; i < 3; ++i) {
        panel.HandleInput();
        Step();
        mouse.NextFrame();
    }
    EXPECT_EQ(panel.hoverLine, 0);
    EXPECT_EQ(panel.clueLines[0].font, panel.highlightFont);
    EXPECT_EQ(Playing("sfx.clueover"), 1);

    const TextBox8& complete = panel.clueLines[1];
    MoveTo(static_cast<int>(complete.GetX()) + 5, static_cast<int>(complete.GetY()) + 5);
    panel.HandleInput();
    EXPECT_EQ(panel.hoverLine, -1);
}

TEST_F(PanelSearchTest, ThePointerFindsTheClueWhereTheShiftedDisplayShowsIt)
{
    Search(4);
    panel.Initialize(&builder);
    Step();
    const TextBox8& line = panel.clueLines[1];
    // The 4:3 display shows the virtual screen from 128 pixels in.
    for (const float shift : {0.0f, 128.0f}) {
        SCOPED_TRACE(shift);
        ScreenSizes::SetViewOffset(shift, 0);
        // The mouse is in display pixels and the line in virtual ones, so the shift comes off: the
        // second column starts at 292 + 174 = 466, and a shift of 128 puts it at 338 on the
        // display, before the half margin and the 5 pixels inward.
        MoveTo(static_cast<int>(line.GetX() - shift) + 5, static_cast<int>(line.GetY()) + 5);
        EXPECT_EQ(panel.GetHoverLine(), 1);
        panel.HandleInput();
        EXPECT_EQ(panel.hoverLine, 1);
    }
}

TEST_F(PanelSearchTest, APressedClueKeepsTheListBusyUntilTheButtonIsUp)
{
    Search(2);
    panel.Initialize(&builder);
    Step();
    const TextBox8& line = panel.clueLines[0];
    MoveTo(static_cast<int>(line.GetX()) + 5, static_cast<int>(line.GetY()) + 5);
    Press();
    panel.HandleInput();
    EXPECT_TRUE(panel.IsBusy());
    mouse.NextFrame();
    MoveTo(10, 10); // held down off the list, it stays pressed
    panel.HandleInput();
    EXPECT_TRUE(panel.IsBusy());
    mouse.NextFrame();
    // Released at (10, 10), away from the clue: the button coming up is enough to end the busy
    // state.
    Release();
    panel.HandleInput();
    EXPECT_FALSE(panel.IsBusy());
}

TEST_F(PanelSearchTest, TheHoveredClueGivesItsFirstUnfoundObject)
{
    HobSearch& search = Search(2);
    search.entries[1].held = 0;
    // Clue 0 owns image 0, already found, and image 1, still to find, so image 1 is the answer.
    // Clue 1 has only a found object and gives null.
    AddObject(search, 0, 1, 100, 100, true);
    AddObject(search, 0, 1, 300, 100);
    AddObject(search, 1, 1, 500, 100, true);
    panel.Initialize(&builder);
    Step();
    struct Row {
        int line;
        ITexture* picture;
    };
    for (const Row& row : {Row{0, builder.images[1].backgroundImage}, Row{1, nullptr}}) {
        SCOPED_TRACE(row.line);
        const TextBox8& line = panel.clueLines[row.line];
        MoveTo(static_cast<int>(line.GetX()) + 5, static_cast<int>(line.GetY()) + 5);
        FRect source;
        EXPECT_EQ(panel.GetHoveredObject(source), row.picture);
        if (row.picture) {
            // The picture is 64 wide, so these values show that the source is a part of it and not
            // the whole texture.
            EXPECT_FLOAT_EQ(source.x, 10);
            EXPECT_FLOAT_EQ(source.width, 40);
        }
    }
}

TEST_F(PanelSearchTest, AHintNeverPointsAtAnExcludedOrFoundObject)
{
    HobSearch& search = Search(2);
    search.entries[1].held = 0;
    // Object 0 is excluded by the 0x400 flag and object 2 is found, which leaves index 1 as the
    // one valid hint. Several seeds are tried because a single lucky draw could hide a wrong
    // candidate.
    AddObject(search, 0, 1 | 0x400, 100, 100);
    AddObject(search, 0, 1, 300, 200);
    AddObject(search, 1, 1, 500, 100, true);
    panel.Initialize(&builder);
    Step();
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        globalRng.Seed(seed);
        panel.hint.Stop();
        ASSERT_TRUE(panel.ShowHint());
        EXPECT_EQ(panel.hint.objectId, 1);
    }
    // Object 1 is still not marked found, yet with both counts at 0 no clue is open and ShowHint
    // refuses.
    search.entries[0].held = 0;
    EXPECT_FALSE(panel.ShowHint());
}

TEST_F(PanelSearchTest, NoSearchRaises)
{
    LoadDefinition("<Yard type=\"nav\" path=\"Game/Nav/Yard\"/>");
    // The statement runs in a child process, so the exception filter set there does not reach the
    // other tests; it turns the raised error into an exit code and text that can be matched.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            panel.Initialize(nullptr);
        },
        testing::ExitedWithCode(raisedExitCode), "PanelSearch::Initialize > No search data.");
}

// Five clues, the last complete on entry; the first hovered, the second down from two objects
// to one, the third found and struck through.
TEST_F(PanelSearchTest, HoveredCountedAndFoundCluesAsDrawn)
{
    AddGrid("hint_slash", 256, 32); // the mark through a found clue and its stars
    AddGrid("star5", 32, 32);
    LoadStrings(u"[Panel_Clues] Find\n");
    HobSearch& search = Search(5, 1);
    search.entries[1].held = 2;
    search.entries[4].held = 0;
    DrawCourse record(shader, "Game/gameui/records/panelsearch.draws", "PanelSearch");
    course = &record;
    // Well above the list, whose two rows start at y 697, so the first frames are drawn with no
    // clue hovered.
    MoveTo(640, 300);
    record.Note("five clues, the fifth found before");
    panel.Initialize(&builder);
    Play(30);
    const TextBox8& first = panel.clueLines[0];
    record.Note("pointer on the first clue");
    MoveTo(static_cast<int>(first.GetX()) + 5, static_cast<int>(first.GetY()) + 5);
    Play(30);
    record.Note("pointer off the list");
    MoveTo(640, 300);
    Play(12);
    record.Note("one of the second clue's two objects found");
    // The line goes from "2 Apples" to "Apple1" and gets no found mark, since the count has not
    // reached 0.
    search.entries[1].held = 1;
    Play(12);
    record.Note("the third clue's object found");
    search.entries[2].held = 0;
    Play(120);
    record.Check();
}

} // namespace
