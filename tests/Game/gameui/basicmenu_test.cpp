/*
 * Checks a dialog menu built from XML settings, and the button it is made of, by running simulated
 * frames of input, update and drawing. The fixture feeds the menu through a widget whose layer
 * draws the button row and then the texts. A test loads settings, calls Load and then Open, and
 * lets about twenty frames pass before it expects a key to choose a button. The two drawing tests
 * attach a DrawCourse to the fixture, label the stages with notes and finish with its Check.
 */
#include "Game/gameui/basicmenu.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

namespace {

// Draws the row, then the texts, as the menu system does.
struct MenuLayer : RenderLayer {
    BasicMenu& menu;
    explicit MenuLayer(BasicMenu& menu) : menu(menu) {}
    void Render() override
    {
        menu.RenderButtons();
        menu.Render();
    }
};

class BasicMenuTest : public UITestBed {
protected:
    BasicMenu menu{u"Test"};
    // Holds a reference to menu, so it is declared after it and destroyed before it.
    MenuLayer layer{menu};
    std::vector<int> chosen;

    BasicMenuTest()
    {
        AddSounds({"sfx.buttonover", "sfx.buttonclick", "sfx.dialogclose"});
        AddTexture("ui_dialog", 1024, 1024);
        AddFont("font_titlebutton");
    }

    UIWidget MenuWidget()
    {
        return {[this] { menu.HandleInput(); }, [this](float seconds) { menu.Update(seconds); }, &layer};
    }
    // This and the next method hide the base versions of the same name, so those must be called
    // with their qualifier.
    void Frames(int count) { UITestBed::Frames({MenuWidget()}, count); }
    void Frame() { UITestBed::Frame({MenuWidget()}); }
};

// The element name Test is the name the fixture passes to BasicMenu, which ties the menu to its
// settings. The second label has 24 characters and needs a wider button than Cancel.
constexpr const char* twoButtons = R"(<Settings><Menus><Test height="400">
  <Title>Leave</Title><Text>Really?</Text>
  <Buttons><B id="1">Cancel</B><B id="2">A twenty-four char label</B></Buttons>
</Test></Menus></Settings>)";

// With no element for this menu, Load falls back to an error title and body and a top of 64. There
// is no button, so Enter chooses nothing and the menu stays open until Close is called.
TEST_F(BasicMenuTest, AMissingDefinitionStillLoadsOpensAndCloses)
{
    LoadSettings("<Settings/>");
    menu.Load();
    EXPECT_EQ(menu.GetTop(), 64);
    EXPECT_TRUE(menu.title.GetText().Equals(u"ERROR"));
    EXPECT_TRUE(menu.body.GetText().Equals(u"ERROR"));
    EXPECT_EQ(menu.buttons.count, 0);
    menu.Open();
    TapKey(VK_RETURN);
    Frames(20);
    EXPECT_EQ(menu.state, BasicMenu::stateOpen);
    menu.Close();
    Frames(30);
    EXPECT_FALSE(menu.IsOpen());
}

TEST_F(BasicMenuTest, HeightPlacesTitleRowAndButtons)
{
    LoadSettings(twoButtons);
    menu.Load();
    // A height of 400 gives (768 - 400) / 2 = 184. The title then sits 28 pixels above the top, at
    // 156, and the row 414 below it, at 598.
    EXPECT_EQ(menu.GetTop(), 184);
    EXPECT_TRUE(menu.title.GetText().Equals(u"Leave"));
    EXPECT_EQ(menu.rowY, 598);
    EXPECT_EQ(menu.title.GetX(), 640);
    EXPECT_EQ(menu.title.GetY(), 156);
    menu.Open();
    ASSERT_EQ(menu.buttons.count, 2);
    // Cancel gets the least width of 224 and ends at 538 + 224 = 762. The next button starts 10
    // pixels on, at 772, and its longer label widens it to 340.
    const struct {
        int x, width;
    } rows[] = {{538, 224}, {772, 340}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(menu.buttons[i].rect.x, rows[i].x) << i;
        EXPECT_EQ(menu.buttons[i].rect.width, rows[i].width) << i;
        EXPECT_EQ(menu.buttons[i].rect.y, 598 + 16) << i;
    }
    Frame();
    // The middle of the gap between the two buttons: (762 + 772) / 2 = 767.
    EXPECT_EQ(menu.ornament.x, 767);
    EXPECT_EQ(menu.ornament.y, 598 + 9);
}

class MenuButtonTest : public UITestBed {
protected:
    MenuButtonTest()
    {
        AddSounds({"sfx.buttonover", "sfx.buttonclick"});
        AddTexture("ui_dialog", 1024, 1024);
        AddFont("font_titlebutton");
    }
};

// The least width is 224, so a width of 200 grows by 24, half on each side, and x goes from 100 to
// 88.
TEST_F(MenuButtonTest, ANarrowRectIsWidenedAboutItsCentre)
{
    MenuButton button;
    button.SetRect(100, 0, 200, 64);
    EXPECT_EQ(button.rect.x, 88);
    EXPECT_EQ(button.rect.width, 224);
}

// A button on its own, as a puzzle uses one: gears at its right end, shown after a
// delay, hovered (its glow rises, its gears turn), clicked, left, disabled, then hiding
// with the focus's pulse.
TEST_F(MenuButtonTest, DrawsAppearingHoverDisabledAndHiding)
{
    MenuButton button;
    button.Setup(u"Reset", 1);
    button.SetRect(500, 300, 200, 64);
    button.SetGears(true, 1);
    const UIWidget widget{[&] { button.HandleInput(); }, [&](float seconds) { button.Update(seconds); }, &button};
    DrawCourse drawn(shader, "Game/gameui/records/menubutton.draws", "MenuButton");
    course = &drawn;
    // The note comes first so that it labels the frames run here. The pointer's height of 332 is
    // the middle of the button, 300 + 64 / 2, so x alone decides whether it is hit.
    const auto hold = [&](const char* note, int x, bool down, int frames) {
        drawn.Note(note);
        MoveTo(x, 332);
        down ? Press() : Release();
        Frames({widget}, frames);
    };
    MoveTo(100, 332);
    drawn.Note("shown after 0.1 s");
    button.Show(0.1f);
    Frames({widget}, 24);
    hold("pointer over it", 600, false, 12);
    hold("pressed", 600, true, 6);
    hold("released: a click", 600, false, 6);
    hold("pointer away", 100, false, 12);
    drawn.Note("disabled");
    button.enabled = false;
    Frames({widget}, 6);
    button.enabled = true;
    button.focused = true;
    drawn.Note("focused, hiding");
    button.Hide();
    Frames({widget}, 36);
    drawn.Check();
}

// The two-button menu of the game's corrupt-file notices: the title, the body (its text on
// a picture of its own) and the row fading in, the second button hovered and clicked,
// then all fading out.
TEST_F(BasicMenuTest, DrawsOpeningChoiceAndClosing)
{
    AddFontOnItsOwnPicture("font_dialogbody");
    LoadSettings(twoButtons);
    menu.Load();
    DrawCourse drawn(shader, "Game/gameui/records/basicmenu.draws", "BasicMenu");
    course = &drawn;
    MoveTo(100, 100);
    drawn.Note("opened");
    menu.Open();
    Frames(18);
    const auto hold = [&](const char* note, bool down, int frames) {
        drawn.Note(note);
        // The second button spans x 772 to 1112 and starts at y 614, so this point lies on it.
        MoveTo(940, 646);
        down ? Press() : Release();
        Frames(frames);
    };
    hold("pointer over the second button", false, 12);
    hold("pressed", true, 6);
    // The choice made on release closes the menu by itself, without a call to Close.
    hold("released: chosen", false, 24);
    EXPECT_FALSE(menu.IsOpen());
    drawn.Check();
}

TEST_F(BasicMenuTest, TheFirstButtonHasTheFocusAndEnterChoosesItOnceOpen)
{
    LoadSettings(twoButtons);
    menu.Load();
    menu.Open();
    EXPECT_TRUE(menu.buttons[0].focused);
    EXPECT_FALSE(menu.buttons[1].focused);
    // This Enter falls in the opening state and is dropped, not kept for later: the click sound is
    // counted once at the end, for the second Enter.
    TapKey(VK_RETURN);
    Frame();
    EXPECT_EQ(menu.state, BasicMenu::stateOpening) << "no choice while opening";
    Frames(20);
    TapKey(VK_RIGHT);
    Frame();
    EXPECT_TRUE(menu.buttons[1].focused);
    TapKey(VK_RETURN);
    Frame();
    EXPECT_EQ(menu.state, BasicMenu::stateClosing) << "chosen, then the row starts hiding";
    EXPECT_EQ(Playing("sfx.buttonclick"), 1);
    EXPECT_EQ(Playing("sfx.dialogclose"), 1);
}

constexpr const char* threeButtons = R"(<Settings><Menus><Test height="400"><Title>T</Title>
  <Buttons><B id="1">One</B><B id="2">Two</B><B id="3">Three</B></Buttons></Test></Menus></Settings>)";

TEST_F(BasicMenuTest, ArrowsSkipDisabledButtonsAndARestingMouseKeepsTheirFocus)
{
    LoadSettings(threeButtons);
    menu.Load();
    menu.Open();
    Frames(20);
    menu.buttons[1].enabled = false;
    TapKey(VK_RIGHT);
    Frame();
    EXPECT_TRUE(menu.buttons[2].focused) << "the disabled middle button is skipped";

    const Rect first = menu.buttons[0].rect;
    MoveTo(first.x + 20, first.y + 20);
    Frame();
    EXPECT_TRUE(menu.buttons[0].focused) << "a moving mouse takes the focus";
    TapKey(VK_RIGHT);
    Frame();
    EXPECT_TRUE(menu.buttons[2].focused);
    // The pointer still lies on button 0. It takes the focus by moving, not by being there, or
    // these frames would undo the arrow key.
    Frames(3);
    EXPECT_TRUE(menu.buttons[2].focused) << "the resting mouse does not take it back";
    EXPECT_EQ(menu.ornament.GetAlpha(0), 0) << "no ornament for three buttons";
}

} // namespace
