/*
 * Opens dialogs by name, lets time pass in fixed frames and checks where the state machine stands:
 * frame opening, menu opening, menu shown, or frame moving when one menu hands over to another of
 * a different height. Input takes effect in a frame's input step, so the helpers pair a key or
 * pointer change with a run of at least one frame. The same object holds the subtitle lines, which
 * are checked for slots, screen halves and scene changes. The drawing tests play a timed course
 * and check it against a record.
 */
#include "Game/gameui/menusystem.h"

#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/subtitles.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The order of the buttons matters as well as their ids: Focus counts positions, so in
// ConfirmMainMenu position 1 is Options (id 3) and position 2 is Main Menu (id 2). The heights fix
// where a frame stands: 240 gives a top of 264, centred on y 384.
constexpr const char* menuSettings = R"(<Settings><Menus>
  <Options height="440"><Title>Options</Title><Text></Text>
    <Buttons><B id="1">Cancel</B><B id="2">Accept</B></Buttons></Options>
  <ConfirmMainMenu height="240"><Title>Paused</Title><Text>Leave?</Text>
    <Buttons><B id="1">Continue</B><B id="3">Options</B><B id="2">Main Menu</B></Buttons></ConfirmMainMenu>
  <ConfirmExit height="240"><Title>Quit</Title><Text>Sure?</Text>
    <Buttons><B id="1">No</B><B id="2">Yes</B></Buttons></ConfirmExit>
</Menus></Settings>)";

struct SystemLayer : RenderLayer {
    MenuSystem& menus;
    explicit SystemLayer(MenuSystem& menus) : menus(menus) {}
    void Render() override { menus.Render(); }
};

// The menu system as the director drives it: input while a dialog is active, then the
// update and the drawing.
class MenuSystemTest : public UITestBed {
protected:
    MenuSystem menus; // the instance while it lives
    // Keeps a reference to the menus, so it has to be declared after them.
    SystemLayer layer{menus};

    MenuSystemTest()
    {
        AddSounds({"sfx.dialogopen", "sfx.dialogclose", "sfx.buttonover", "sfx.buttonclick"});
        AddTexture("ui_dialog", 1024, 1024);
        LoadSettings(menuSettings);
        GetCurrentSceneRef() = SceneRef(sceneNavigation, u"Resources/Village");
    }

    UIWidget SystemWidget()
    {
        // Input is passed on only while a dialog is active, but the update runs in every frame,
        // because subtitles and scene changes have to be followed without a dialog too.
        return {[this] {
                    if (menus.IsActive())
                        menus.HandleInput();
                },
                [this](float seconds) { menus.Update(seconds); }, &layer};
    }
    void Run(float seconds)
    {
        // The small tolerance absorbs the rounding of the summed frame times. Without it a sum
        // that lands just short of the target would run one frame too many, and the timed checks
        // would shift.
        for (float t = 0; t < seconds - 1e-4f; t += frameSeconds)
            Frame({SystemWidget()});
    }
    // Enter on the focused button, once the shown menu takes input.
    void ChooseFocused()
    {
        // The key does nothing by itself: HandleInput has to see it, hence the one frame that
        // follows. Callers that need an exact length subtract that frame from their next run.
        TapKey(VK_RETURN);
        Run(frameSeconds);
    }
    // The pointer and the left button from the next frame, held that long.
    void Hold(int x, int y, bool down, float seconds)
    {
        MoveTo(x, y);
        down ? Press() : Release();
        Run(seconds);
    }
    // What a course of the dialog's drawing shows besides the frame: texts and clouds.
    void AddTextsAndClouds()
    {
        AddFont("font_titlebutton");
        AddFont("font_dialogbody");
        AddTexture("cloud6", 128, 128);
    }
    void Focus(int index)
    {
        // Needs a current menu, and one that is a BasicMenu, since the cast is unchecked. The
        // index is a position in the button list, not an id; clearing the other buttons leaves a
        // single one for Enter to choose.
        auto& menu = static_cast<BasicMenu&>(*menus.currentMenu);
        for (int i = 0; i < menu.buttons.count; ++i)
            menu.buttons[i].focused = i == index;
    }
};

TEST_F(MenuSystemTest, TheFrameThenTheMenuOpenAndOnlyTheShownMenuTakesInput)
{
    menus.OpenDialog(u"ConfirmExit");
    EXPECT_EQ(menus.state, MenuSystem::stateFrameOpening);
    EXPECT_TRUE(IsMenuActive());
    // The frame is 240 high and centred: 264 + 240 / 2 = 384.
    EXPECT_EQ(menus.top, 264);
    // This Enter is consumed in the first frame of the run, while the frame is still opening.
    TapKey(VK_RETURN);
    Run(0.2f);
    EXPECT_EQ(menus.state, MenuSystem::stateMenuOpening);
    EXPECT_EQ(menus.currentMenu, &menus.confirmExitMenu);
    Run(0.15f);
    EXPECT_EQ(menus.state, MenuSystem::stateMenuShown);
    EXPECT_TRUE(menus.confirmExitMenu.IsOpen()) << "Enter before the menu was shown chose nothing";
}

TEST_F(MenuSystemTest, OptionsFromTheConfirmationMovesTheFrameAndAcceptClosesTheWholeDialog)
{
    menus.OpenDialog(u"ConfirmMainMenu");
    Run(0.4f);
    ASSERT_EQ(menus.state, MenuSystem::stateMenuShown);
    // Options stands second in the settings, although its id is 3.
    Focus(1);
    ChooseFocused();
    ASSERT_EQ(menus.stack.size(), 2u);
    // The menu opened last goes to the front of the stack, ahead of the one that opened it.
    EXPECT_EQ(menus.stack[0], &menus.optionsMenu);
    // The confirmation has to close before the frame moves, and how long that takes is not fixed
    // here. The loop waits for the change of state and gives up after 600 frames instead of
    // hanging.
    for (int frame = 0; menus.state == MenuSystem::stateMenuShown; ++frame) {
        ASSERT_LT(frame, 600) << "the menu never moves";
        Run(frameSeconds);
    }
    ASSERT_EQ(menus.state, MenuSystem::stateFrameMoving);
    const float distance = menus.optionsMenu.GetTop() - 264;
    // The time to cover a distance d from rest at a constant acceleration a is the square root of
    // 2d / a. With the options' top at 164 the frame travels 100, which gives sqrt(200 / 2000),
    // about 0.316 s.
    EXPECT_NEAR(menus.moveDuration, std::sqrt(2 * std::fabs(distance) / 2000), 1e-5f);
    for (int frame = 0; menus.state == MenuSystem::stateFrameMoving; ++frame) {
        ASSERT_LT(frame, 600) << "the frame never stops moving";
        Run(frameSeconds);
    }
    EXPECT_EQ(menus.top, menus.optionsMenu.GetTop()) << "ends exactly on the new top";
    Run(0.2f);
    ASSERT_EQ(menus.state, MenuSystem::stateMenuShown);
    Run(0.15f); // the menu's own opening runs only once it is shown
    ASSERT_EQ(menus.state, MenuSystem::stateMenuShown);
    ASSERT_EQ(menus.currentMenu, &menus.optionsMenu);
    EXPECT_EQ(menus.optionsMenu.state, BasicMenu::stateOpen);
    Focus(1); // Accept
    ChooseFocused();
    EXPECT_FALSE(menus.optionsMenu.state == BasicMenu::stateOpen);
    Run(1);
    // Accept must empty the stack, not just take the options off it; otherwise the confirmation
    // underneath would open again.
    EXPECT_EQ(menus.state, MenuSystem::stateNone) << "no return to the confirmation";
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
}

TEST_F(MenuSystemTest, MainMenuRequestsTheTitleOnlyOnceMenuAndFrameHaveClosed)
{
    menus.OpenDialog(u"ConfirmMainMenu");
    Run(0.4f);
    // Position 2 is Main Menu.
    Focus(2);
    ChooseFocused();
    // With the frame run by ChooseFocused this is about 0.27 s after Enter, too early for the
    // request. The next run brings it to about 0.57 s, when menu and frame are both gone.
    Run(0.25f);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "the menu still closes";
    Run(0.3f);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneTitle);
    EXPECT_TRUE(GetRequestedSceneRef().path.Equals(u"Resources/Title"));
    EXPECT_FALSE(menus.IsActive());
}

TEST_F(MenuSystemTest, CloseAllEndsAtOnceAndUnknownOrShownMenusOpenNothing)
{
    menus.OpenDialog(u"NoSuchMenu");
    EXPECT_FALSE(IsMenuActive());
    menus.OpenDialog(u"ConfirmExit");
    Run(0.4f);
    // The menu is already shown, so a second request must not push it again: the stack stays at
    // one entry.
    menus.OpenDialog(u"ConfirmExit");
    EXPECT_EQ(menus.stack.size(), 1u);
    menus.CloseAll();
    EXPECT_FALSE(IsMenuActive());
    // Time passes after the close to show that no request follows late.
    Run(0.5f);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
}

// Scenes open dialogs from their input step, where the window's messages arrive: the
// vertex buffers are not open then, so opening (clouds included) writes no vertex.
TEST_F(MenuSystemTest, ADialogOpenedFromTheInputWritesVerticesOnlyInTheFrame)
{
    AddTexture("cloud6", 64, 64);
    bool open = true;
    std::vector<bool> active;
    // The exchange opens the dialog in the first frame only, although the same widget runs in
    // later frames. The scene stands before the system in the list, and the flag is noted in the
    // scene's own update.
    const UIWidget scene{[&] {
                             if (std::exchange(open, false))
                                 menus.OpenDialog(u"ConfirmExit");
                         },
                         [&](float) { active.push_back(IsMenuActive()); }, &layer};
    Frame({scene, SystemWidget()});
    Run(0.4f);
    ASSERT_EQ(menus.state, MenuSystem::stateMenuShown);
    EXPECT_GT(menus.clouds.GetGroupParticleCount(1), 0) << "pre-filled";
    ChooseFocused(); // "No"
    for (int i = 0; i < 60; ++i)
        Frame({scene, SystemWidget()});
    // Counts vertices written while their buffer was not open. It covers the opening from the
    // input step as well as the whole life of the dialog.
    EXPECT_EQ(shader.unlockedWrites, 0);
    EXPECT_FALSE(IsMenuActive());
    EXPECT_TRUE(active.front());
    EXPECT_FALSE(active.back());
    // Read backwards, the flags must go from false to true at most once: true, true, false becomes
    // false, true, true, which is sorted. With the two checks above, this proves a single switch
    // from active to inactive.
    EXPECT_TRUE(std::is_sorted(active.rbegin(), active.rend())) << "active until the frame has closed, then no more";
}

// The dialog is drawn once per update, and not before its first.
TEST_F(MenuSystemTest, TheDialogDrawsOncePerUpdate)
{
    menus.OpenDialog(u"ConfirmExit");
    menus.Render();
    EXPECT_TRUE(shader.draws.empty()) << "no update since the opening";
    Run(0.4f);
    EXPECT_FALSE(draws.empty());
    menus.Render();
    EXPECT_TRUE(shader.draws.empty()) << "drawn already in this update";
}

TEST_F(MenuSystemTest, VoiceLinesReachTheInstalledSystemOneNewLinePerFrame)
{
    Run(frameSeconds); // the scene's first update
    ShowSubtitle(u"First line", 0);
    ShowSubtitle(u"Second line", 0); // same frame: dropped
    int active = 0;
    for (int i = 0; i < menus.subtitles.count; ++i)
        active += menus.subtitles[i].IsActive() ? 1 : 0;
    EXPECT_EQ(active, 1);
    // No height was given, so the line takes the anchor, which is 78 by default.
    EXPECT_EQ(menus.subtitles[menus.newSubtitleSlot].GetTargetY(), 78);
    Run(frameSeconds);
    ShowSubtitle(u"First line", 0); // shown already: ignored
    // The update cleared the slot to -1 and an ignored repeat leaves it so. Reading a subtitle
    // through it is valid only after a line was accepted in the same frame.
    EXPECT_EQ(menus.newSubtitleSlot, -1);
    // The ignored repeat does not use up the frame's one new line, so this one is accepted without
    // another update.
    ShowSubtitle(u"Third line", 0);
    const Subtitle& third = menus.subtitles[menus.newSubtitleSlot];
    // The first line has style 0. The dropped second line takes no turn in the alternation, so the
    // third gets 1.
    EXPECT_EQ(third.GetStyle(), 1) << "consecutive lines alternate";
}

TEST_F(MenuSystemTest, ASceneChangeResetsTheAnchorAndStopsTheLines)
{
    Run(frameSeconds);
    SetSubtitleAnchor(300);
    // This overload takes no height and uses the anchor just set.
    menus.ShowSubtitle(u"Line", 0);
    EXPECT_EQ(menus.subtitles[menus.newSubtitleSlot].GetTargetY(), 300);
    // The kind of scene stays the same and only the path differs, which is enough to count as a
    // change.
    GetCurrentSceneRef() = SceneRef(sceneNavigation, u"Resources/Forest");
    Run(frameSeconds);
    EXPECT_EQ(GetSubtitleAnchor(), 78);
    for (int i = 0; i < menus.subtitles.count; ++i)
        EXPECT_FALSE(menus.subtitles[i].IsActive());
}

TEST_F(MenuSystemTest, ALowerLineAboveTheBottomBandIsDismissedAtTheNextUpdate)
{
    Run(frameSeconds);
    menus.ShowSubtitle(u"Middle", 500, 0);
    // The slot is valid only until the next update, so the reference is taken at once and used
    // from then on.
    Subtitle& middle = menus.subtitles[menus.newSubtitleSlot];
    Run(frameSeconds);
    // Heights 500 and 650 both belong to the lower half, so the new line replaces the older one.
    menus.ShowSubtitle(u"Low", 650, 0); // dismisses the other line of its half
    Subtitle& low = menus.subtitles[menus.newSubtitleSlot];
    Run(1);
    EXPECT_TRUE(low.IsActive());
    EXPECT_EQ(low.state, 0) << "held";
    EXPECT_NE(middle.state, 0);
}

TEST_F(MenuSystemTest, EachHalfOfTheScreenDismissesOnlyItsOwnLines)
{
    Run(frameSeconds);
    menus.ShowSubtitle(u"Upper", 78, 0);
    Subtitle& upper = menus.subtitles[menus.newSubtitleSlot];
    // One new line is accepted per frame, so a frame has to pass before the next.
    Run(frameSeconds);
    menus.ShowSubtitle(u"Lower", 650, 0);
    Subtitle& lower = menus.subtitles[menus.newSubtitleSlot];
    EXPECT_EQ(lower.GetStyle(), 0) << "no line of its own half to alternate with";
    Run(frameSeconds); // a dismissed line leaves in its next update
    EXPECT_EQ(upper.state, 0) << "a lower line leaves the upper one";
    // Height 100 falls in the same half as 78, while 650 does not.
    menus.ShowSubtitle(u"Upper again", 100, 0);
    Run(frameSeconds);
    EXPECT_NE(upper.state, 0) << "dismissed";
    EXPECT_EQ(lower.state, 0) << "an upper line leaves the lower one";
}

// Low detail leaves the clouds out; the frame and the menu keep their times.
TEST_F(MenuSystemTest, LowDetailHasNoCloudsAndTheSameTimeline)
{
    AddTexture("cloud6", 64, 64);
    std::vector<int> timelines[2];
    int clouds[2] = {};
    // The flag doubles as the index: entry 0 of both arrays is full detail and entry 1 low detail.
    for (const bool low : {false, true}) {
        SetLowDetail(low);
        menus.OpenDialog(u"ConfirmExit");
        for (int frame = 0; frame < 30; ++frame) {
            Run(frameSeconds);
            timelines[low].push_back(menus.state);
        }
        clouds[low] = menus.clouds.GetParticleCount();
        // Closing at once lets the second pass start from the same point as the first. The cloud
        // count has to be read before this.
        menus.CloseAll();
    }
    EXPECT_GT(clouds[0], 0);
    EXPECT_EQ(clouds[1], 0);
    EXPECT_EQ(timelines[0], timelines[1]);
}

// The quit confirmation (its "No" at 654..878 by 534..598): the frame opening, the
// clouds, the gears, the menu opening, "No" hovered and clicked, the menu closing, then
// the frame.
TEST_F(MenuSystemTest, DrawsADialogOpeningAndClosing)
{
    AddTextsAndClouds();
    DrawCourse drawn(shader, "Game/gameui/records/menusystem.draws", "MenuSystem ConfirmExitMenu MenuButton MenuGears");
    course = &drawn;
    // Keeps the pointer off the buttons, so that hovering starts only where the course notes it.
    MoveTo(100, 100);
    drawn.Note("ConfirmExit opened");
    menus.OpenDialog(u"ConfirmExit");
    Run(0.6f);
    drawn.Note("pointer over No");
    // The point 760,566 lies inside the button's rectangle. The press alone chooses nothing; the
    // choice comes with the release.
    Hold(760, 566, false, 0.3f);
    drawn.Note("No pressed");
    Hold(760, 566, true, 0.1f);
    drawn.Note("No released: chosen");
    Hold(760, 566, false, 0.8f);
    EXPECT_FALSE(menus.IsActive());
    drawn.Check();
}

// The return-to-title confirmation at low detail (no clouds): its "Options" hands over to
// the options menu while the frame glides up to it; cancelling closes the whole dialog.
TEST_F(MenuSystemTest, DrawsTheConfirmationHandingOverToTheOptions)
{
    AddTextsAndClouds();
    // Set before the dialog opens, as the clouds are pre-filled on opening.
    SetLowDetail(true);
    LoadStrings(u"[MenuBody_MusicHeader] Music\n[MenuBody_SoundHeader] Sound\n[MenuBody_AmbientHeader] Ambient\n"
                u"[MenuBody_VoiceHeader] Voice\n[MenuBody_DisplayHeader] Display\n");
    Players& players = *Players::Instance();
    // The options menu draws a slider for each volume, so fixed values put the knobs in the same
    // place on every run.
    players.SetMusicVolume(0.5f);
    players.SetSoundVolume(0.5f);
    players.SetAmbientVolume(0.5f);
    players.SetVoiceVolume(0.5f);
    DrawCourse drawn(shader, "Game/gameui/records/confirmtitlemenu.draws",
                     "MenuSystem ConfirmTitleMenu OptionsMenu MenuButton MenuGears");
    course = &drawn;
    drawn.Note("ConfirmMainMenu opened at low detail");
    menus.OpenDialog(u"ConfirmMainMenu");
    Run(0.6f);
    drawn.Note("Options chosen");
    Focus(1);
    ChooseFocused();
    // One frame has already run in ChooseFocused; subtracting it keeps this part of the course at
    // 1.2 s.
    Run(1.2f - frameSeconds);
    ASSERT_EQ(menus.currentMenu, &menus.optionsMenu);
    drawn.Note("Cancel chosen");
    Focus(0);
    ChooseFocused();
    Run(0.8f - frameSeconds);
    EXPECT_FALSE(menus.IsActive());
    drawn.Check();
}

// Lines in either half, a new upper line dismissing the old one; opening a dialog stops
// them, and a line shown under it is drawn only once it has closed.
TEST_F(MenuSystemTest, DrawsSubtitlesOnlyWithoutADialog)
{
    AddFont("font_subtitle2");
    AddTextsAndClouds();
    SetLowDetail(true);
    // The first update runs before the course is attached and so stays out of the record.
    Run(frameSeconds);
    DrawCourse drawn(shader, "Game/gameui/records/menusystemsubtitles.draws", "MenuSystem Subtitle");
    course = &drawn;
    drawn.Note("an upper line");
    menus.ShowSubtitle(u"Upper line", 78, 0);
    Run(0.5f);
    drawn.Note("a lower line");
    menus.ShowSubtitle(u"Lower line", 650, 0);
    Run(0.5f);
    drawn.Note("a new upper line");
    menus.ShowSubtitle(u"Upper again", 100, 0);
    Run(0.5f);
    drawn.Note("ConfirmExit opened: the lines stop");
    menus.OpenDialog(u"ConfirmExit");
    Run(0.2f);
    drawn.Note("a line under the open dialog");
    // The line is accepted while the dialog covers it and keeps its slot, so it can appear after
    // CloseAll without being shown again.
    menus.ShowSubtitle(u"Unseen", 650, 0);
    Run(0.3f);
    drawn.Note("all closed at once: the line shows");
    menus.CloseAll();
    Run(0.3f);
    drawn.Check();
}

using MenuSystemDisplayTest = UITestBed;

// Built on the plain test bed, since the other fixture keeps a menu system alive for the whole
// test. Here it has to be gone before the line is shown, so that the call cannot reach a destroyed
// object and the core still stores the text.
TEST_F(MenuSystemDisplayTest, AfterItsDestructionTheCoreOnlyKeepsTheLine)
{
    {
        MenuSystem menus;
        EXPECT_FALSE(IsMenuActive());
    }
    ShowSubtitle(u"Kept", 0);
    EXPECT_EQ(std::u16string(GetShownSubtitle()), u"Kept");
}

} // namespace
