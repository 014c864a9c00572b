/*
 * Checks two developer lists that request a scene when an entry is clicked, one laid out in two
 * columns and one in a single column. A template fixture, used once for each menu type, loads and
 * opens the list in its constructor, so a test starts with the list already opening. The tests
 * that click load a definition naming the target scene first and then compare the scene reference
 * that was requested. The menu draws itself and is therefore also the layer of its widget.
 */
#include "Game/gameui/developerselectmenu.h"

#include "Game/core/players.h"
#include "Game/core/sceneref.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

namespace {

// One developer list, loaded with no definition (top 64) and opened.
template <class Menu>
class SelectMenuBed : public UITestBed {
protected:
    Menu menu{u"Select"};

    SelectMenuBed()
    {
        AddTexture("ui_dialog", 1024, 1024);
        AddFont("font_titlebutton");
        LoadSettings("<Settings/>");
        menu.Load();
        menu.Open();
    }
    UIWidget MenuWidget()
    {
        return {[this] { menu.HandleInput(); }, [this](float seconds) { menu.Update(seconds); }, &menu};
    }
    // The list opened anew, the pointer over one entry and then another, then closed.
    void DrawOpeningHoverAndClosing(const char* record, const char* covers, int x1, int y1, int x2, int y2)
    {
        MoveTo(0, 0);
        DrawCourse drawn(shader, record, covers);
        course = &drawn;
        drawn.Note("opened");
        // The constructor has opened the list already; opening it again makes the drawing start
        // with the opening.
        menu.Open();
        Frames({MenuWidget()}, 24);
        drawn.Note("pointer over an entry");
        MoveTo(x1, y1);
        Frames({MenuWidget()}, 12);
        drawn.Note("pointer over another");
        MoveTo(x2, y2);
        Frames({MenuWidget()}, 12);
        drawn.Note("closed");
        menu.Close();
        Frames({MenuWidget()}, 36);
        // drawn is local to this helper while the fixture lives on, so the fixture's pointer to it
        // is cleared before it goes out of scope.
        course = nullptr;
        drawn.Check();
    }
    // A click once the list has opened.
    void Click(int x, int y)
    {
        Frames({MenuWidget()}, 20);
        MoveTo(x, y);
        // Pointing, pressing and releasing get a frame each, so that the entry sees the press and
        // the release one after the other.
        Frame({MenuWidget()});
        Press();
        Frame({MenuWidget()});
        Release();
        Frame({MenuWidget()});
    }
};

using DeveloperSelectMenuTest = SelectMenuBed<HobSelectMenu>;
using MiniGameSelectMenuTest = SelectMenuBed<MiniGameSelectMenu>;

TEST_F(DeveloperSelectMenuTest, HobEntriesSitInTwoColumnsAndRequestTheirTestScene)
{
    ASSERT_EQ(menu.entries.count, HobSelectMenu::scenes);
    EXPECT_EQ(menu.entries[3].rect.x, 656);
    EXPECT_EQ(menu.entries[3].rect.y, 64 + 102);
    Frame({MenuWidget()});
    EXPECT_TRUE(menu.entries[0].focused) << "the first entry after the first input step";
    EXPECT_FALSE(menu.entries[1].focused);

    LoadDefinition("<hob_test6 type=\"hob\" path=\"Game/Hob/Test6\"/>");
    // Entries count from 0 and the test scenes from 1, so entry 5 requests hob_test6. The
    // requested path gains the prefix Resources/.
    Click(656 + 150, 64 + 53 + 128 - 15 + 32); // entry 5
    EXPECT_TRUE(GetRequestedSceneRef().path.Equals(u"Resources/Game/Hob/Test6"));
    EXPECT_TRUE(menu.IsOpen()) << "the scene change closes the dialog";
}

// One column of 340 by 64 from top + 64; the last entry opens the jigsaw of the chapter
// after the current one, none after the last chapter.
TEST_F(MiniGameSelectMenuTest, EntriesFormAColumnAndTheJigsawFollowsTheChapter)
{
    ASSERT_EQ(menu.entries.count, MiniGameSelectMenu::testGames + 1);
    // The column is centred on 640, so x is 640 - 340 / 2 = 470. The first entry starts at y 128
    // and this one two heights of 64 further down.
    EXPECT_EQ(menu.entries[2].rect.x, 470);
    EXPECT_EQ(menu.entries[2].rect.y, 64 + 64 + 128);
    EXPECT_TRUE(menu.entries[12].text.GetText().Equals(u"Jigsaw"));

    LoadDefinition("<puzzle_jigsaw_chapter3 type=\"puzzle\" path=\"Game/Jigsaw3\"/>"
                   "<puzzle_jigsaw_chapter7 type=\"puzzle\" path=\"Game/Jigsaw7\"/>");
    // Chapter 2 leads to the jigsaw of chapter 3. Chapter 6 must request nothing although a scene
    // for chapter 7 is defined above, so a missing definition cannot be the cause.
    const struct {
        int chapter;
        const char16_t* path; // requested; none when null
    } cases[] = {{2, u"Resources/Game/Jigsaw3"}, {6, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        // Without this the path requested in the first case would still stand in the second.
        GetRequestedSceneRef() = SceneRef();
        GetCurrentProfile()->GetStats()->chapter = c.chapter;
        // Entry 12 starts at 128 + 12 * 64 = 896, and 32 more is its middle.
        Click(640, 64 + 64 + 64 * 12 + 32);
        if (c.path)
            EXPECT_TRUE(GetRequestedSceneRef().path.Equals(c.path));
        else
            EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
    }
    // The profile is reached through a free function and is not a member of the fixture, so the
    // chapter is put back for whatever runs next.
    GetCurrentProfile()->GetStats()->chapter = 0;
}

TEST_F(DeveloperSelectMenuTest, DrawsItsEntriesOpeningHoveredAndClosing)
{
    // The first point is in the left column. The second is on entry 3, 32 pixels below its top of
    // 166.
    DrawOpeningHoverAndClosing("Game/gameui/records/hobselectmenu.draws", "HobSelectMenu MenuButton", 474, 149, 806,
                               198);
}

TEST_F(MiniGameSelectMenuTest, DrawsItsEntriesOpeningHoveredAndClosing)
{
    DrawOpeningHoverAndClosing("Game/gameui/records/minigameselectmenu.draws", "MiniGameSelectMenu MenuButton", 640,
                               160, 640, 224);
}

} // namespace
