/*
 * Runs the title menu on a simulated pointer and checks its buttons, hover glows and player
 * corner. Each frame gives the buttons their input step before the menu updates, the order the
 * title scene uses. The player list is a shared instance that the menu follows while shown, so
 * tests change the player through it. Timed checks stop a frame or two either side of a fade's
 * end, counting sixty frames to the second.
 */
#include "Game/scenes/titleui.h"

#include "Game/core/players.h"
#include "Game/gameui/support/uitestbed.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The menu under test, the shared player list and the strings and fonts the menu shows. No player
// is created here, so tests that need the corner call UsePlayer first.
class TitleUITest : public UITestBed {
protected:
    TitleUI menu;
    Players& players = *Players::Instance();

    TitleUITest()
    {
        AddGrid("ui_title", 1024, 256);
        // Each font on a picture of its own, so that drawn glyphs tell the buttons from the corner's lines.
        for (const char* name : {"font_titlebutton", "font_objectivehead", "font_objectivebody", "font_subtitle"})
            AddFontOnItsOwnPicture(name);
        LoadStrings(u"[MainMenu_Play] Play\r\n[MainMenu_Options] Options\r\n[MainMenu_Extras] Extras\r\n"
                    u"[MainMenu_Exit] Quit\r\n[MainMenu_Profiles] Player\r\n[MainMenu_ChangePlayer] Change\r\n");
    }

    // A player of that name in slot 0 made current; null: no player at all.
    void UsePlayer(const char16_t* name)
    {
        // Every slot is emptied, not just slot 0, because a test may have filled others and the
        // player list outlives the menu.
        for (std::int32_t slot = 0; slot < Players::maxPlayers; ++slot)
            players.RemovePlayer(slot);
        if (name) {
            players.CreatePlayer(0, name);
            players.SetPlayerIndex(0);
        }
    }

    // The title scene's way: the buttons' input step, then the menu's update.
    UIWidget AsTheTitleDrives()
    {
        // The widget holds three parts: input step, update and the menu to draw. The lambdas refer
        // to this fixture, so the widget is built anew for each run and not kept.
        return {[this] {
                    for (std::int32_t i = 0; i < menu.buttons.count; ++i)
                        menu.buttons[i].Update();
                },
                [this](float seconds) { menu.Update(seconds); }, &menu};
    }

    void Run(int frames) { Frames({AsTheTitleDrives()}, frames); }

    // Pressed and released at the point; true when a button reported the click.
    bool ClickAt(int x, int y, std::int32_t button)
    {
        // The pointer rests on the spot for a frame before the press, and press and release fall
        // in separate frames, so the button sees hover, press and release one after another.
        MoveTo(x, y);
        Run(1);
        Press();
        Run(1);
        Release();
        Frame({AsTheTitleDrives()});
        // Read straight after the frame of the release, before another frame can replace the
        // button's state.
        const bool clicked = menu.buttons[button].IsClicked();
        Run(1);
        return clicked;
    }

    float GlowAlpha(std::int32_t i) const { return menu.glows[i].GetAlpha(0); }
};

TEST_F(TitleUITest, ButtonsSitWhereTheMenuPlacesThemAndFadeInOverAThirdOfASecond)
{
    // The corner button works only with a player in use, and one of the cases below clicks it.
    UsePlayer(u"Ann");
    menu.Show();
    ASSERT_EQ(menu.buttons.count, TitleUI::buttonCount);
    ASSERT_EQ(menu.glows.count, TitleUI::buttonCount);
    EXPECT_EQ(menu.buttons[TitleUI::playButton].GetAlpha(), 0);
    // A fade of 0.3 s takes 18 frames: after 17 it is still short of 1, after 19 it must be
    // complete.
    Run(17);
    EXPECT_LT(menu.buttons[TitleUI::playButton].GetAlpha(), 1);
    Run(2);
    EXPECT_FLOAT_EQ(menu.buttons[TitleUI::playButton].GetAlpha(), 1);

    // Play's hit box is 271..409 x 616..716, and so on along the bottom.
    const struct {
        std::int32_t button;
        int insideX, insideY, outsideX, outsideY;
    } cases[] = {
        {TitleUI::playButton, 271, 616, 410, 666},
        {TitleUI::playButton, 408, 715, 340, 716},
        {TitleUI::optionsButton, 560, 680, 560, 629},
        {TitleUI::extrasButton, 770, 674, 700, 674},
        {TitleUI::exitButton, 962, 666, 1031, 666},
        {TitleUI::cornerButton, 1040, 180, 1040, 260},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " at " << c.insideX << "," << c.insideY);
        EXPECT_TRUE(ClickAt(c.insideX, c.insideY, c.button));
        EXPECT_FALSE(ClickAt(c.outsideX, c.outsideY, c.button));
    }
}

TEST_F(TitleUITest, AGlowLightsWithinATenthOfHoverAndDiesWithinFourTenthsAfter)
{
    menu.Show();
    MoveTo(560, 680);
    // The glow needs 0.1 s, 6 frames, to light: 5 frames leave it partly lit and 7 light it fully.
    Run(5);
    EXPECT_GT(GlowAlpha(TitleUI::optionsButton), 0.5f);
    EXPECT_LT(GlowAlpha(TitleUI::optionsButton), 1);
    Run(2);
    EXPECT_FLOAT_EQ(GlowAlpha(TitleUI::optionsButton), 1);
    EXPECT_FLOAT_EQ(GlowAlpha(TitleUI::playButton), 0);

    MoveTo(640, 400);
    // Dying takes 0.4 s, 24 frames, so a little glow is left after 22 and none after 25.
    Run(22);
    EXPECT_GT(GlowAlpha(TitleUI::optionsButton), 0);
    Run(3);
    EXPECT_FLOAT_EQ(GlowAlpha(TitleUI::optionsButton), 0);
}

TEST_F(TitleUITest, ThePlayerCornerFollowsWhetherAPlayerIsInUse)
{
    const struct {
        const char16_t* player;
        bool shown;
    } cases[] = {{nullptr, false}, {u"Ann", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown ? "a player in use" : "no player in use");
        UsePlayer(c.player);
        menu.Show();
        Run(10); // 0.15 s fades the corner in
        const ButtonView& corner = menu.buttons[TitleUI::cornerButton];
        EXPECT_EQ(corner.IsEnabled(), c.shown);
        EXPECT_FLOAT_EQ(corner.GetAlpha(), c.shown ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(menu.cornerHeader.GetAlpha(), c.shown ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(menu.cornerName.GetAlpha(), c.shown ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(menu.cornerFooter.GetAlpha(), c.shown ? 1.0f : 0.0f);
        // Alpha alone would not prove the corner inert, so a click is tried as well: it must be
        // reported just when the corner is shown.
        EXPECT_EQ(ClickAt(1040, 180, TitleUI::cornerButton), c.shown);
    }
}

TEST_F(TitleUITest, TheCornerNamesTheCurrentPlayerFromTheNextFrame)
{
    UsePlayer(u"Ann");
    menu.Show();
    Run(1);
    EXPECT_EQ(std::u16string(menu.cornerName.text.data), u"Ann");
    // The menu is not shown again after the switch, so the new name can only come from its update.
    players.CreatePlayer(1, u"Bo");
    players.SetPlayerIndex(1);
    Run(1);
    EXPECT_EQ(std::u16string(menu.cornerName.text.data), u"Bo");
    EXPECT_EQ(std::u16string(menu.cornerHeader.text.data), u"Player");
    EXPECT_EQ(std::u16string(menu.cornerFooter.text.data), u"Change");
}

TEST_F(TitleUITest, ShowingAgainGivesTheMenuAFreshShow)
{
    UsePlayer(u"Ann");
    TitleUI fresh;
    // The reference: shown once and never run, so it holds exactly what Show sets up.
    fresh.Show();
    menu.Show();
    // Hovering over Play for half a second moves the fades, the glow, the hover state and the
    // timer away from their starting values, which gives the second Show something to reset.
    MoveTo(340, 666);
    Run(30);
    menu.Show();
    EXPECT_TRUE(menu.IsActive());
    EXPECT_EQ(menu.timer, 0);
    // Show must replace the buttons and glows rather than add to them, and the loop indexes both
    // menus by these counts.
    ASSERT_EQ(menu.buttons.count, fresh.buttons.count);
    ASSERT_EQ(menu.glows.count, fresh.glows.count);
    for (std::int32_t i = 0; i < menu.buttons.count; ++i) {
        SCOPED_TRACE(i);
        const ButtonView& shown = menu.buttons[i];
        const ButtonView& expected = fresh.buttons[i];
        EXPECT_EQ(shown.GetAlpha(), expected.GetAlpha());
        EXPECT_EQ(shown.GetOffsetX(), expected.GetOffsetX());
        EXPECT_EQ(shown.GetRect().width, expected.GetRect().width);
        EXPECT_EQ(shown.IsHover(), expected.IsHover());
        EXPECT_EQ(std::u16string(shown.elements[0].text.text.data),
                  std::u16string(expected.elements[0].text.text.data));
        EXPECT_EQ(menu.glows[i].GetAlpha(0), fresh.glows[i].GetAlpha(0));
        EXPECT_EQ(menu.glows[i].x, fresh.glows[i].x);
    }
    EXPECT_EQ(std::u16string(menu.buttons[TitleUI::playButton].elements[0].text.text.data), u"Play");
}

TEST_F(TitleUITest, StoppedItDrawsNothing)
{
    menu.Show();
    Run(20);
    // Proves the menu was drawing before the stop, so that the empty list afterwards means
    // something.
    EXPECT_FALSE(draws.empty());
    menu.Stop();
    EXPECT_FALSE(menu.IsActive());
    Run(1);
    EXPECT_TRUE(draws.empty());
}

// The four buttons fading in over 0.3 s and the player corner over 0.15 s; Options' glow
// lighting within 0.1 s of the pointer coming over it, the button pressed and let go, the
// glow dying over 0.4 s as the pointer moves on to Play, then off the buttons; the player
// given up, so the corner fades out.
TEST_F(TitleUITest, DrawsItsCourse)
{
    UsePlayer(u"Ann");
    DrawCourse record(shader, "Game/scenes/records/titleui.draws", "TitleUI");
    course = &record;
    // The pointer is parked off the buttons before the menu shows, so the fade-in is recorded
    // without a glow.
    MoveTo(640, 400);
    menu.Show();
    record.Note("shown");
    Run(30);
    record.Note("the pointer over Options");
    MoveTo(560, 680);
    Run(30);
    record.Note("pressed");
    Press();
    Run(18);
    record.Note("let go");
    Release();
    Run(12);
    record.Note("the pointer over Play");
    MoveTo(340, 666);
    Run(36);
    record.Note("the pointer off the buttons");
    MoveTo(640, 400);
    Run(36);
    record.Note("no player in use");
    // The player goes while the menu stays up, with no new Show. The 24 frames are 0.4 s, enough
    // for the corner's 0.15 s fade.
    UsePlayer(nullptr);
    Run(24);
    record.Check();
}

} // namespace
