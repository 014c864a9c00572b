/*
 * Drives the developer's editor for searches through stepping, selecting, popping, drawing and
 * leaving. A test describes its picture as a string of letters, from which the fixture builds the
 * objects and a definition with a location and the search, then travels through the location so
 * that the editor has a place to go back to. Input is set before a frame is run, and the results
 * are read from the editor's text boxes, its selection and the game state. The search's list
 * belongs to the state, not to the editor, and is looked up anew when needed.
 */
#include "Game/scenes/scenehobedit.h"

#include "Game/core/hobsearch.h"
#include "Game/director/editormode.h"
#include "Game/gameui/menusystem.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Graphics/fontfixture.h"
#include "Strevan/Common/exception.h"
#include "searchpicture.h"
#include "support/drawcourse.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The search "Study" beside the location "Hall", its objects at y 100: "hob" objects
// carry the pickable flag, "mob" objects do not.
class SceneHobEditTest : public SearchPictureFixture {
protected:
    SceneHobEdit editor;

    // One object per letter: 'h' pickable, 'm' not; in a folder of that name.
    void EnterStudy(const std::string& kinds, const std::string& folder = "study")
    {
        // The picture comes first, since the definition only names its folder. A test that enters
        // several pictures gives each a folder of its own, which keeps their resources apart.
        AddSearchPicture(folder, kinds, 100);
        LoadScenes("<Hall type=\"nav\" path=\"Game/Nav/Hall\"/>"
                   "<Study type=\"hob\" path=\"Game/Hob/" + folder + "\"/>");
        state.NextLocation(WideString(u"Hall")); // the location, then the search
        state.CommitNavigation();
        Enter(editor, u"Study");
    }

    void Look(int x, int y) { Frame(editor, x, y); }

    // The pointer goes to the corner, where no object lies, so that only the key can have an
    // effect.
    void PressKey(int key)
    {
        Press(key);
        Look(0, 0);
    }

    // The director's travel back to the search.
    void EnterAgain()
    {
        state.CommitNavigation();
        Enter(editor, u"Study");
    }

    std::u16string Counter() { return Text(editor.counterBox.text); }
    std::u16string Name() { return Text(editor.nameBox.text); }
    HobSearch& Search() { return *state.FindHobSearch(WideString(u"Study")); }
};

// Objects 1, 2 and 4 can be picked. Right from 2 skips 3 and goes to 4, then wraps past 0 to 1;
// left from 1 wraps to 4. The counter reads 1 at object 2 and 3 at object 4: the selection less
// the two objects that are not pickable, plus one.
TEST_F(SceneHobEditTest, ArrowsStepThroughThePickableObjectsAroundTheList)
{
    EnterStudy("mhhmh");
    EXPECT_EQ(editor.pickableCount, 3);
    EXPECT_EQ(editor.selected, 2) << "as many as the objects that are not pickable";
    Look(0, 0);
    EXPECT_EQ(Counter(), u"1 : 3");

    const struct {
        int key;
        std::vector<int> selections;
    } walks[] = {{VK_RIGHT, {2, 4, 1, 2}}, {VK_LEFT, {4, 2, 1, 4}}};
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.key);
        // Set by hand, so that both walks start from the same object whatever the one before left
        // selected.
        editor.selected = 1;
        for (int expected : walk.selections) {
            PressKey(walk.key);
            EXPECT_EQ(editor.selected, expected);
        }
    }
    editor.selected = 4;
    Look(0, 0);
    EXPECT_EQ(Counter(), u"3 : 3");
    EXPECT_EQ(Name(), u"study.bg.thing4 ( the thing4 )");
}

// The selection starts one past the last object, 3 for three objects and 0 for none, so it names
// no object. The arrows must give up after finding nothing to pick instead of going round for
// ever, and Enter must not change anything.
TEST_F(SceneHobEditTest, WithoutPickableObjectsArrowsKeepTheSelectionAndNothingShows)
{
    for (const char* kinds : {"mmm", ""}) {
        SCOPED_TRACE(kinds);
        EnterStudy(kinds, std::string("study") + std::to_string(std::strlen(kinds)));
        const std::int32_t start = editor.selected;
        EXPECT_EQ(start, static_cast<std::int32_t>(std::strlen(kinds)));
        for (int key : {VK_RIGHT, VK_LEFT, VK_RETURN})
            PressKey(key);
        EXPECT_EQ(editor.selected, start);
        EXPECT_EQ(Counter(), u"");
        EXPECT_EQ(Name(), u"");
    }
}

TEST_F(SceneHobEditTest, PointerNamesPopsAndSelectsTheObjectUnderIt)
{
    EnterStudy("mhhmh");
    Look(55, 105);
    EXPECT_EQ(Text(editor.label.text), u"the thing1");
    EXPECT_EQ(editor.label.GetX(), 55);
    Look(155, 105); // not pickable
    EXPECT_EQ(Text(editor.label.text), u"");

    Point(105, 105);
    // Up in the previous frame and down in this one makes a fresh press of the right button; Point
    // presses only the left one.
    mouse.previousButtons[MouseDevice::buttonRight] = 0;
    mouse.buttons[MouseDevice::buttonRight] = 1;
    editor.HandleInput();
    EXPECT_EQ(editor.selected, 2);
    EXPECT_EQ(editor.effects.effects.count, 0) << "the right button only selects";

    Point(105, 105, true);
    editor.HandleInput();
    ASSERT_EQ(editor.effects.effects.count, 1);
    // The selection is still object 2 from the right click, so it pops a second time, and the new
    // pop runs beside the first instead of replacing it.
    PressKey(VK_RETURN);
    EXPECT_EQ(editor.effects.effects.count, 2) << "Enter pops the selected object";
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(editor.pops.elements[i]->IsActive());
}

// Unlike a player's search, which keeps its finds, the editor clears them on every entry and shows
// the found object again.
TEST_F(SceneHobEditTest, EveryEntryDrawsTheListAfresh)
{
    EnterStudy("hhhhh");
    Search().Found(*editor.builder.GetObject(3), false);
    ASSERT_EQ(Search().CountFoundEntries(), 1);
    EnterAgain();
    EXPECT_TRUE(Search().initialised);
    EXPECT_EQ(Search().CountFoundEntries(), 0);
    EXPECT_FALSE(editor.builder.GetObject(3)->flags & sceneViewHidden);
}

// The editor as the developer sees it: the selection's counter and name at the top, the
// name under the pointer beside it, the selection stepped on, pops by Enter and by a click,
// a right click choosing what is selected. Objects 0 and 3 are not to be found.
TEST_F(SceneHobEditTest, DrawsItsCourse)
{
    // Each character in a cell of its own, so that the record tells the texts apart.
    std::vector<GlyphFileRecord> glyphs;
    for (char16_t code = u' '; code <= u'~'; ++code) {
        GlyphFileRecord glyph = GlyphRecord(code, 10);
        // The code picks one of 16 columns and 8 rows: 'A' is 65, so column 1 and row 4, which
        // gives left 1/16 and top 1/2. The glyph fills only part of its cell, so neighbours never
        // share an edge.
        glyph.left = static_cast<float>(code % 16) / 16;
        glyph.top = static_cast<float>(code / 16 % 8) / 8;
        glyph.right = glyph.left + 1.0f / 32;
        glyph.bottom = glyph.top + 3.0f / 64;
        glyphs.push_back(glyph);
    }
    // Font and pictures have to be in the loader before the search is entered.
    host.loader.AddResource(LoadFont(FontContents(glyphs), "font_talking").release());
    AddTexture("glow", 64, 64);
    AddTexture("spark", 32, 32);
    EnterStudy("mhhmh", "test");
    DrawCourse draws = Course("Game/scenes/records/scenehobedit.draws", "SceneHobEdit");
    course = &draws;
    const auto play = [&](float seconds, int x, int y) {
        for (int i = static_cast<int>(std::lround(seconds * 60)); i > 0; --i)
            Look(x, y);
    };
    draws.Note("entered, thing2 selected, the pointer away");
    play(0.3f, 640, 600);
    draws.Note("the pointer on thing2");
    play(0.3f, 105, 105);
    draws.Note("right arrow: thing4 selected");
    // The key goes down in the first frame only; the end of that frame turns it into a held key,
    // so the selection moves one step.
    Press(VK_RIGHT);
    play(0.3f, 640, 600);
    draws.Note("Enter: thing4 pops");
    Press(VK_RETURN);
    play(0.6f, 640, 600);
    draws.Note("a click on thing1 pops it");
    Frame(editor, 55, 105, true);
    play(0.4f, 55, 105);
    draws.Note("a right click on thing1 selects it");
    Point(55, 105);
    mouse.previousButtons[MouseDevice::buttonRight] = 0;
    mouse.buttons[MouseDevice::buttonRight] = 1;
    // RunFrame takes the buttons as set above, where Look would set the pointer again first.
    RunFrame(editor);
    play(0.5f, 640, 600);
    // The fixture holds just a pointer to the local course, so it is taken away before the course
    // goes out of scope.
    course = nullptr;
    draws.Check();
}

// Entering sets the editor's mode and help text, and leaving clears the mode. Escape travels back
// to the hall, '5' travels to the same search to load it afresh, and '9' opens the picker over the
// editor without any travel. The digits serve directly as virtual key codes.
TEST_F(SceneHobEditTest, KeysLeaveReloadOrOpenThePicker)
{
    EnterStudy("mhhmh");
    EXPECT_EQ(GetEditorMode(), SceneHobEdit::editorMode);
    EXPECT_EQ(Text(GetEditorText()), SceneHobEdit::helpText);

    PressKey(VK_ESCAPE);
    EXPECT_EQ(GetEditorMode(), editorModeNone);
    EXPECT_EQ(Text(GetEditorText()), u"");
    EXPECT_EQ(Text(state.GetPendingLocation()), u"Hall");

    EnterAgain();
    PressKey('5');
    EXPECT_EQ(GetEditorMode(), editorModeNone);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"Study");

    EnterAgain();
    MenuSystem menus;
    PressKey('9');
    ASSERT_EQ(menus.stack.size(), 1u);
    EXPECT_EQ(menus.stack[0], &menus.hobSelectMenu);
    EXPECT_EQ(editor.state, SceneHobEdit::statePicking);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"");
}

TEST_F(SceneHobEditTest, ASceneWithoutSearchRaises)
{
    LoadScenes("<Hall type=\"nav\" path=\"Game/Nav/Hall\"/>");
    // The block runs in a child process, so the filter and the exit do not reach the other tests.
    // The expected text is a pattern matched against the child's error output.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            Enter(editor, u"Hall");
        },
        testing::ExitedWithCode(raisedExitCode),
        "raised 0xE0000001 SceneHobEdit::SceneEnter > No associated search found. @ Source/Game/scene_hobedit:56");
}

} // namespace
