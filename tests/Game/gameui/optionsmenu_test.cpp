/*
 * Works the options menu inside a real dialog: sliders are dragged, display choices clicked, and
 * Cancel or Accept chosen from the keyboard. Changes reach the players object and the sound groups
 * while the menu is still open; Cancel puts the old values back, and Accept asks for a display
 * change if the choice differs. The constructor sets known values before it opens the dialog and
 * runs it until the menu takes input, so each test begins with a usable menu.
 */
#include "Game/gameui/optionsmenu.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/gameui/menusystem.h"
#include "Strevan/Win32/fmodsound.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

namespace {

// Reads and clears the process's pending display change.
struct DisplayRequest : GameProcess {
    // Deriving from GameProcess gives access to its static flag; no object of this type is needed.
    static bool Pending() { return displayChangePending; }
    static void Clear() { displayChangePending = false; }
};

// The dialog, or the options menu alone once the dialog shows it.
struct OptionsLayer : RenderLayer {
    MenuSystem& menus;
    bool menuOnly = false;
    explicit OptionsLayer(MenuSystem& menus) : menus(menus) {}
    void Render() override
    {
        if (!menuOnly) {
            menus.Render();
        } else if (menus.currentMenu == &menus.optionsMenu) {
            menus.optionsMenu.RenderButtons();
            menus.optionsMenu.Render();
        }
    }
};

// The options shown in a dialog, rows from y 198 (top 164).
class OptionsMenuTest : public UITestBed {
protected:
    // The first slider's row, 34 below the menu's top of 164. Further rows follow every 40.
    static constexpr int rowY = 198;
    MenuSystem menus;
    OptionsLayer layer{menus};
    // Refers to a part of the menus, which therefore have to be declared first.
    OptionsMenu& options = menus.optionsMenu;
    Players& players = *Players::Instance();

    OptionsMenuTest()
    {
        AddSounds({"sfx.dialogopen", "sfx.dialogclose", "sfx.buttonclick", "sfx.invfound", "thunder_near1",
                   "vorla.voicetest", "sfx.mouseover"});
        AddTexture("ui_dialog", 1024, 1024);
        LoadSettings(R"(<Settings><Menus><Options height="440"><Title>Options</Title>
            <Buttons><B id="1">Cancel</B><B id="2">Accept</B></Buttons></Options></Menus></Settings>)");
        players.SetMusicVolume(0.5f);
        players.SetSoundVolume(0.5f);
        players.SetAmbientVolume(0.5f);
        players.SetVoiceVolume(0.5f);
        // Full screen with wide screen corresponds to choice 0; choice 1 is full screen without
        // it, and choice 2 is windowed.
        players.SetFullScreen(true);
        players.SetWideScreen(true);
        // The flag is static and outlives a test, so a request left by an earlier one would show
        // up here.
        DisplayRequest::Clear();
        // Opened after the values are set, since these are what Cancel has to restore.
        menus.OpenDialog(u"Options");
        Run(0.4f);
    }

    void Run(float seconds)
    {
        const UIWidget widget{[this] {
                                  if (menus.IsActive())
                                      menus.HandleInput();
                              },
                              [this](float s) { menus.Update(s); }, &layer};
        for (float t = 0; t < seconds - 1e-4f; t += frameSeconds)
            Frame({widget});
    }
    void Step(int x, int y, bool down)
    {
        MoveTo(x, y);
        down ? Press() : Release();
        Run(frameSeconds);
    }
    void Drag(int row, int fromX, int toX)
    {
        // Presses at the first point and moves to the second, one frame each, and leaves the
        // button down. The caller ends the drag with a Step that releases. At volume 0.5 the knob
        // stands at 552 + 208 / 2 = 656, where most drags begin.
        Step(fromX, rowY + 40 * row, true);
        Step(toX, rowY + 40 * row, true);
    }
    void Click(int x, int y)
    {
        Step(x, y, false);
        Step(x, y, true);
        Step(x, y, false);
    }
    // The choices lie 26 apart below the sliders, at y 374, 400 and 426.
    void ClickChoice(int i) { Click(539, rowY + 176 + 26 * i); }
    void ChooseButton(int index)
    {
        // Position 0 is Cancel and position 1 is Accept.
        for (int i = 0; i < options.buttons.count; ++i)
            options.buttons[i].focused = i == index;
        TapKey(VK_RETURN);
        Run(frameSeconds);
    }
};

TEST_F(OptionsMenuTest, DraggingSetsPlayerAndGroupVolumeEachFrameAndReleasePlaysTheRowsSound)
{
    ASSERT_EQ(menus.state, MenuSystem::stateMenuShown);
    Drag(0, 656, 552);
    // The button is still down here: the volume follows the drag and does not wait for the
    // release. The track runs from 552 for 0 to 760 for 1.
    EXPECT_FLOAT_EQ(players.GetMusicVolume(), 0);
    EXPECT_FLOAT_EQ(SoundSystem::Instance()->GetGroupVolume(soundGroupMusic), 0);
    Step(760, rowY, true);
    EXPECT_FLOAT_EQ(players.GetMusicVolume(), 1);
    EXPECT_TRUE(options.values[0].GetText().Equals(u"100"));
    Step(760, rowY, false);
    EXPECT_EQ(Playing("sfx.invfound"), 0) << "the music row has no test sound";
    Drag(1, 656, 552);
    EXPECT_TRUE(options.values[1].GetText().Equals(u"0"));
    Step(552, rowY + 40, false);
    EXPECT_EQ(Playing("sfx.invfound"), 1);
    Drag(2, 656, 700);
    Step(700, rowY + 80, false);
    // Starts at 700, where the previous release left the knob. The second release comes well
    // within five seconds and must not add another thunder.
    Drag(2, 700, 720);
    Step(720, rowY + 80, false);
    EXPECT_EQ(CountPlayingSample("thunder_near1", 5), 1) << "once within its 5 s";
}

TEST_F(OptionsMenuTest, AReleaseThatAlsoMovesKeepsTheValueTheSliderShows)
{
    Drag(1, 656, 600);
    Step(700, rowY + 40, false); // moved and released in one frame
    const float shown = options.sliders[1].GetValue();
    // The track starts 24 inside the slider's left edge at 528 and is 208 long, so x 700 gives 148
    // / 208, about 0.71. The value from before the release, at x 600, would be about 0.23.
    EXPECT_FLOAT_EQ(shown, (700.0f - (528 + 24)) / 208);
    EXPECT_FLOAT_EQ(players.GetSoundVolume(), shown);
    EXPECT_FLOAT_EQ(SoundSystem::Instance()->GetGroupVolume(soundGroupEffects), shown);
    EXPECT_EQ(Playing("sfx.invfound"), 1);
}

// Two releases in quick succession: the effects sound plays each time, the ambient and
// voice test sounds only while the first is not playing within its throttle.
TEST_F(OptionsMenuTest, EachReleasePlaysItsRowsSoundWithinItsThrottle)
{
    const struct {
        int row;
        const char* sound;
        int plays;
    } rows[] = {{1, "sfx.invfound", 2}, {2, "thunder_near1", 1}, {3, "vorla.voicetest", 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.sound);
        for (const int x : {600, 700}) {
            Drag(r.row, 656, x);
            Step(x, rowY + 40 * r.row, false);
        }
        EXPECT_EQ(CountPlayingSample(r.sound, 10), r.plays);
    }
}

TEST_F(OptionsMenuTest, CancelRestoresEverythingAndChangesNoScreen)
{
    Drag(0, 656, 552);
    Step(552, rowY, false);
    // The click changes the full-screen flag at once, so Cancel has something to undo, while the
    // request to the process waits for Accept.
    ClickChoice(2);
    EXPECT_FALSE(players.IsFullScreen());
    EXPECT_TRUE(players.IsWideScreen()) << "windowed leaves the wide-screen flag alone";
    ChooseButton(0);
    EXPECT_FLOAT_EQ(players.GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(SoundSystem::Instance()->GetGroupVolume(soundGroupMusic), 0.5f);
    EXPECT_TRUE(players.IsFullScreen());
    EXPECT_FALSE(DisplayRequest::Pending());
}

TEST_F(OptionsMenuTest, AcceptRequestsADisplayChangeOnlyForAChangedChoice)
{
    // Clicking the selected choice must not switch it off, as that would leave none selected.
    ClickChoice(0); // the choice already selected stays selected
    EXPECT_TRUE(options.choices[0].IsSelected());
    ChooseButton(1);
    EXPECT_FALSE(DisplayRequest::Pending());

    // Accept has started closing the dialog; ending it at once allows a fresh opening, which
    // begins from the flags as they now stand.
    menus.CloseAll();
    menus.OpenDialog(u"Options");
    Run(0.4f);
    ClickChoice(1);
    EXPECT_TRUE(options.choices[1].IsSelected());
    EXPECT_FALSE(options.choices[0].IsSelected());
    ChooseButton(1);
    EXPECT_TRUE(DisplayRequest::Pending());
    DisplayRequest::Clear();
    EXPECT_TRUE(players.IsFullScreen());
    EXPECT_FALSE(players.IsWideScreen());
}

// The menu alone with its captions: opening, a slider hovered and dragged, a display
// choice hovered and picked, then Accept and the menu closing.
TEST_F(OptionsMenuTest, DrawsItsControlsThroughOpeningUseAndClosing)
{
    // The constructor has already opened the dialog. It is closed so that the record can begin
    // with the opening.
    menus.CloseAll();
    for (const char* name : {"font_titlebutton", "font_dialogbody", "font_journaltime", "font_talking"})
        AddFont(name);
    LoadStrings(u"[MenuBody_MusicHeader] Music\n[MenuBody_SoundHeader] Sound\n[MenuBody_AmbientHeader] Ambient\n"
                u"[MenuBody_VoiceHeader] Voice\n[MenuBody_DisplayHeader] Display\n"
                u"[MenuBody_DisplayFooter0] Wide\n[MenuBody_DisplayFooter1] Full\n[MenuBody_DisplayFooter2] Window\n");
    layer.menuOnly = true;
    MoveTo(100, 100);
    DrawCourse drawn(shader, "Game/gameui/records/optionsmenu.draws", "OptionsMenu UISlider ButtonView MenuButton");
    course = &drawn;
    drawn.Note("Options opened");
    menus.OpenDialog(u"Options");
    Run(0.7f);
    drawn.Note("pointer over the sound slider");
    Step(656, rowY + 40, false);
    Run(0.2f - frameSeconds);
    drawn.Note("its knob dragged to x 700");
    Drag(1, 656, 700);
    // The drag took two frames, so two are subtracted to keep this stretch at 0.2 s.
    Run(0.2f - 2 * frameSeconds);
    drawn.Note("released over the windowed choice");
    // Releases the slider with the pointer already over the third choice, at y 426. Picking it
    // takes the separate press and release below.
    Step(539, rowY + 176 + 52, false);
    Run(0.2f - frameSeconds);
    drawn.Note("windowed picked");
    Step(539, rowY + 176 + 52, true);
    Step(539, rowY + 176 + 52, false);
    Run(0.2f - 2 * frameSeconds);
    drawn.Note("Accept chosen");
    ChooseButton(1);
    Run(0.6f - frameSeconds);
    drawn.Check();
}

} // namespace
