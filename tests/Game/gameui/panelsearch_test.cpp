#include "Game/gameui/panelsearch.h"

#include "Game/core/hobsearch.h"
#include "support/raisefilter.h"
#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PanelSearchTest : public UITestBed {
protected:
    PanelSearch panel;

    PanelSearchTest()
    {
        AddTexture("ui_inventory", 1024, 1024);
        AddSounds({"sfx.clueover"});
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

    void Step()
    {
        shader.LockVertexBuffers();
        panel.Update(frameSeconds);
        shader.UnlockVertexBuffers();
        shader.Flush();
    }
};

TEST_F(PanelSearchTest, TheCluesFormAGridOfAtMostFourColumns)
{
    struct Row {
        int clues;
        float firstRowY;
    };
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
    search.entries[1].held = 0;
    panel.Initialize(nullptr);
    Step();
    EXPECT_EQ(panel.foundEffects[1].state, 4); // settled
    EXPECT_FALSE(panel.foundEffects[0].IsActive());
    search.entries[0].held = 0;
    Step();
    EXPECT_EQ(panel.foundEffects[0].state, 1);
}

TEST_F(PanelSearchTest, NoSearchRaises)
{
    LoadDefinition("<Yard type=\"nav\" path=\"Game/Nav/Yard\"/>");
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            panel.Initialize(nullptr);
        },
        testing::ExitedWithCode(raisedExitCode), "PanelSearch::Initialize > No search data.");
}

} // namespace
