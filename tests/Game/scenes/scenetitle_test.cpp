/*
 * Runs the title scene against a real player list, menu system and game state, and checks what its
 * buttons, dialogs and entry do. The fixture empties the player slots and makes the title follow a
 * game scene; a test then adds players, enters the scene and steps it. Input and update are
 * separate here: Click only hands the scene a press and a release, and the following Step lets it
 * act on them. Results are read from the requested scene, the pending location, the menu stack and
 * the player's statistics. The last two tests compare whole runs of drawing with records.
 */
#include "Game/scenes/scenetitle.h"

#include "Engine/spritevertex.h"
#include "Game/core/players.h"
#include "Game/gameui/menusystem.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Win32/identity.h"
#include "scenefontfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Button centres of the menu.
constexpr int playX = 340, playY = 666;
constexpr int extrasX = 770, extrasY = 674;

// The title entered from a game scene (the menu at once), the director's frames at 60
// a second, and clicks as the window delivers them: down in one frame, up in the next.
class SceneTitleTest : public SceneFontFixture {
protected:
    MenuSystem menus;
    Players& players = *Players::Instance();

    SceneTitleTest()
    {
        // Step locks and unlocks the vertex buffers around each update, so they have to exist
        // before the first one.
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 16, 1);
        ScreenSizes::Set(1280, 768, 1280, 768); // the display the cinematic's projection is made for
        // Frame time is kept in whole ticks, so the length of a frame is rounded: with ticks of a
        // microsecond, a sixtieth of a second would become 16667.
        frame.deltaTicks = std::llround(frameSeconds / frame.secondsPerTick);
        // The player list is one instance shared by the whole process, so players left by an
        // earlier test have to go before this one makes its own.
        for (int slot = 0; slot < Players::maxPlayers; ++slot)
            players.RemovePlayer(slot);
        LoadScenes("<storyscene1 type=\"cutscene\" path=\"Cutscenes/Story1\"/>"
                   "<Cave type=\"nav\" path=\"Game/Nav/Cave\"/>");
        state.AddEvent(WideString(u"GameComplete"));
        state.AddEvent(WideString(u"BonusComplete"));
        CameFrom(sceneNavigation);
    }

    // Shifts twice: the first call brings in the given scene, the second puts the title after it,
    // which leaves that scene as the one the title was entered from. Call it before SceneEnter to
    // replace the constructor's choice.
    static void CameFrom(std::int32_t scene)
    {
        ShiftSceneRefs(SceneRef(scene, u"Resources/Somewhere"));
        ShiftSceneRefs(SceneRefTitle);
    }

    // Advances the scene by one update of the given length without input or drawing. The frame's
    // own tick count is put back afterwards, so an unusual length affects this update alone.
    void Step(SceneTitle& title, float seconds = frameSeconds)
    {
        const std::int64_t ticks = frame.deltaTicks;
        frame.deltaTicks = std::llround(seconds / frame.secondsPerTick);
        shader.LockVertexBuffers();
        title.Update(frame);
        shader.UnlockVertexBuffers();
        frame.deltaTicks = ticks;
    }

    // Entered, faded in and on its menu.
    void EnterToMenu(SceneTitle& title)
    {
        // Thirty updates are half a second, enough for the cover's fade of 0.3 s, which takes 18
        // frames at 60 a second. The loop stops on the update that reaches the menu, so what the
        // menu does on its next update is still to come.
        title.SceneEnter();
        for (int i = 0; i < 30 && title.state != SceneTitle::stateMenu; ++i)
            Step(title);
        ASSERT_EQ(title.state, SceneTitle::stateMenu);
    }

    // Gives the scene two rounds of input, the button down and then up at the same place. The
    // keyboard is cleared first so that a key from an earlier step can't act as well. No update
    // runs in between or after: the caller has to Step before it looks for the click's effect.
    void Click(SceneTitle& title, int x, int y)
    {
        keyboard.Clear();
        keyboard.NextFrame();
        Point(x, y, true);
        title.HandleInput();
        Point(x, y);
        // The previous state is set by hand because no mouse frame passes between the two rounds;
        // with it down and the current state up, the second round reads as a release.
        mouse.previousButtons[MouseDevice::buttonLeft] = 1;
        title.HandleInput();
    }

    // Fills the slot and makes it the current one, so that GetCurrentProfile and the returned
    // reference mean the same player.
    PlayerProfile& MakePlayer(int slot, const char16_t* name)
    {
        players.CreatePlayer(slot, name);
        players.SetPlayerIndex(slot);
        return players.GetPlayer(slot);
    }

    // The cinematic's pictures and the demo's three camera keys, the menu's texts, and each font on a
    // picture of its own, so that drawn glyphs tell the buttons from the corner and the version.
    void AddTitleContent()
    {
        AddTexture("title.panel0", 1280, 512);
        AddTexture("title.panel1", 1280, 512);
        AddTexture("title.panel2", 1792, 960);
        AddTexture("title.logo", 256, 300);
        AddTexture("snow", 32, 32);
        AddTexture("snowflakes", 256, 256);
        AddTexture("lightbeam", 64, 256);
        AddTexture("ui_title", 1024, 256);
        AddTexture("title.copyright", 640, 32);
        AddTexture("title_cebrand", 256, 128);
        const float keys[] = {300,  -900, -3000, 0.2f,  -0.15f, 0.05f, 0, 0, 520, //
                              -200, -300, -1400, 0.08f, 0.08f,  -0.02f, 0, 0, 580, //
                              0,    0,    0,     0,     0,      0,      0, 0, 640};
        // Each float is written as its four bytes, lowest first, whatever the byte order of the
        // machine: 640 is 0x44200000 and becomes 00 00 20 44. Three keys of nine values make 108
        // bytes.
        std::string bytes;
        for (const float value : keys)
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>(std::bit_cast<std::uint32_t>(value) >> shift);
        AddRawFile("title.cinematic", bytes);
        for (const auto& [font, picture] : {std::pair{"font_titlebutton", "test.titlebutton"},
                                            std::pair{"font_objectivehead", "test.objectivehead"},
                                            std::pair{"font_objectivebody", "test.objectivebody"},
                                            std::pair{"font_subtitle", "test.subtitle"},
                                            std::pair{"font_smallui", "test.smallui"}})
            AddFont(font, picture);
        DefineStringVar(u"MainMenu_Play", u"Play");
        DefineStringVar(u"MainMenu_Options", u"Options");
        DefineStringVar(u"MainMenu_Extras", u"Extras");
        DefineStringVar(u"MainMenu_Exit", u"Quit");
        DefineStringVar(u"MainMenu_Profiles", u"Player");
        DefineStringVar(u"MainMenu_ChangePlayer", u"Change");
    }

    // Counts the rows that carry the name, so that a score entered twice shows as 2 and not merely
    // as present.
    int HighScoresOf(const char16_t* name) const
    {
        int rows = 0;
        for (std::uint32_t row = 0; row < Players::highScoreCount; ++row)
            rows += std::u16string(players.GetHighScoreName(row)) == name;
        return rows;
    }
};

TEST_F(SceneTitleTest, EnteringMakesTheFirstStoredPlayerCurrent)
{
    players.CreatePlayer(2, u"Cy");
    // Slot 0 was emptied by the fixture, so the current player is a missing one and the scene has
    // to move on to slot 2.
    players.SetPlayerIndex(0);
    ASSERT_FALSE(GetCurrentProfile()->IsActive());
    SceneTitle title;
    title.SceneEnter();
    EXPECT_EQ(std::u16string(GetCurrentProfile()->GetStats()->name), u"Cy");
    EXPECT_EQ(players.options.profileIndex, 2);
}

TEST_F(SceneTitleTest, PlayAndExtrasLeaveForTheGameOrTheExtras)
{
    struct Case {
        const char* what;
        bool finished;         // the standard game was completed before
        const char16_t* saved; // null: no saved location
        int x, y;              // the button
        std::int32_t scene;    // requested
        const char16_t* path;
        const char16_t* location; // pending navigation; null: none
    };
    const Case cases[] = {
        {"new game", false, nullptr, playX, playY, sceneCutscene, u"Resources/Cutscenes/Story1", u"storyscene1"},
        {"saved game", false, u"Cave", playX, playY, sceneNavigation, u"Resources/Game/Nav/Cave", u"Cave"},
        {"after the ending", true, u"Cave", playX, playY, sceneCutscene, u"Resources/Cutscenes/Story1",
         u"storyscene1"},
        {"extras", false, u"Cave", extrasX, extrasY, sceneExtras, u"Resources/Extras", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The request and the game state outlive the scene object, so both are cleared before each
        // case; otherwise the previous case's destination or saved location would carry over.
        PostSceneRequest(SceneRef());
        state.Reset();
        state.CommitNavigation();
        PlayerProfile& profile = MakePlayer(0, u"Ann");
        if (c.saved) {
            state.NextLocation(WideString(c.saved));
            state.CommitNavigation();
        }
        ProfileStats& stats = *profile.GetStats();
        stats.gameCompleted = c.finished ? 1 : 0;
        // Marks to recognise afterwards: an unfinished game keeps chapter 3 and its 7 hits, a
        // finished one has both set back to 0 when Play starts it again.
        stats.chapter = 3;
        stats.gameHits = 7;
        // A mode other than 0, so that the check for 0 below proves that Play changed it.
        profile.SetMode(1);
        SceneTitle title;
        EnterToMenu(title);

        Click(title, c.x, c.y);
        EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "on the next update";
        Step(title);
        EXPECT_EQ(title.state, SceneTitle::stateLeaving);
        EXPECT_EQ(GetRequestedSceneRef().scene, c.scene);
        EXPECT_EQ(Text(GetRequestedSceneRef().path), c.path);
        EXPECT_EQ(Text(state.GetPendingLocation()), c.location ? c.location : u"");
        if (c.scene != sceneExtras) {
            EXPECT_EQ(profile.GetMode(), 0);
            EXPECT_EQ(stats.playsStarted, 1);
            EXPECT_EQ(stats.gameCompleted, 0);
            EXPECT_EQ(stats.chapter, c.finished ? 0 : 3) << "a finished game starts afresh";
            EXPECT_EQ(stats.gameHits, c.finished ? 0 : 7);
        }

        // With the first request taken away, a second click on the same button would show as a new
        // one; a scene that is already leaving must make none.
        PostSceneRequest(SceneRef());
        Click(title, c.x, c.y);
        Step(title);
        EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "leaving once";
    }
}

TEST_F(SceneTitleTest, WithoutAPlayerPlayAndExtrasAskForOneAndReturnToTheMenu)
{
    for (const auto& [x, y] : {std::pair{playX, playY}, std::pair{extrasX, extrasY}}) {
        SCOPED_TRACE(x);
        SceneTitle title;
        EnterToMenu(title);
        Click(title, x, y);
        ASSERT_TRUE(title.profiles.IsActive());
        EXPECT_TRUE(title.profiles.closeAfterCreate) << "creation first";
        // Updates alone don't bring the menu back: the title stays out of its menu state for as
        // long as the profile screen is active.
        for (int i = 0; i < 10; ++i)
            Step(title);
        EXPECT_NE(title.state, SceneTitle::stateMenu) << "waits while the screen is open";

        // Giving up the creation drops the click as well: the next update returns to the menu and
        // requests no scene, though Play or Extras was pressed.
        title.profiles.Stop(); // closed without a player
        Step(title);
        EXPECT_EQ(title.state, SceneTitle::stateMenu);
        EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
    }
}

TEST_F(SceneTitleTest, OptionsExitAndThePlayerCornerOpenTheirScreens)
{
    struct Case {
        const char* what;
        int x, y;
        const IMenu* dialog; // null: the profile screens instead
    };
    const Case cases[] = {
        {"options", 560, 680, &menus.optionsMenu},
        {"exit", 962, 666, &menus.confirmExitMenu},
        {"player corner", 1040, 180, nullptr},
    };
    MakePlayer(0, u"Ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The menu system belongs to the fixture and not to the title, so the dialog opened by the
        // previous case is still on the stack until it is closed here.
        menus.CloseAll();
        SceneTitle title;
        EnterToMenu(title);
        Click(title, c.x, c.y);
        if (c.dialog) {
            ASSERT_EQ(menus.stack.size(), 1u);
            EXPECT_EQ(menus.stack[0], c.dialog);
        } else {
            EXPECT_TRUE(menus.stack.empty());
            EXPECT_TRUE(title.profiles.IsActive());
            EXPECT_FALSE(title.profiles.closeAfterCreate) << "choosing a player";
        }
        // Unlike Play and Extras, these three leave the title in its menu state while their
        // screens are open.
        EXPECT_EQ(title.state, SceneTitle::stateMenu);
    }
}

TEST_F(SceneTitleTest, PlayWaitsForAnOpenDialogToClose)
{
    MakePlayer(1, u"Bo");
    SceneTitle title;
    EnterToMenu(title);
    Click(title, playX, playY);
    // The dialog opens after the click but before the update that would act on it, so the request
    // has to be held back and not lost: a single update after the dialog closes carries it out.
    menus.OpenDialog(u"Options");
    ASSERT_TRUE(IsMenuActive());
    for (int i = 0; i < 30; ++i)
        Step(title);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);

    menus.CloseAll();
    Step(title);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"storyscene1");
}

TEST_F(SceneTitleTest, AFinishedGameIsRecordedOnce)
{
    PlayerProfile& profile = MakePlayer(0, u"Ann");
    ProfileStats& stats = *profile.GetStats();
    // The score is the play time cut to whole seconds, so 1234.9 gives 1234 and not 1235. The
    // percentage is hits out of clicks: 3 of 4 gives 75.
    stats.scoredPlayTime = 1234.9f;
    stats.gameHits = 3;
    stats.gameClicks = 4;
    state.SetEvent(WideString(u"GameComplete"), true);
    state.SetEvent(WideString(u"BonusComplete"), true);
    ASSERT_FALSE(players.IsExtrasUnlocked());

    SceneTitle title;
    title.SceneEnter();
    Step(title);
    EXPECT_EQ(stats.gameCompleted, 1);
    EXPECT_EQ(stats.bonusCompleted, 1);
    EXPECT_TRUE(players.IsExtrasUnlocked());
    ASSERT_EQ(HighScoresOf(u"Ann"), 1);
    for (std::uint32_t row = 0; row < Players::highScoreCount; ++row) {
        if (std::u16string(players.GetHighScoreName(row)) == u"Ann") {
            EXPECT_EQ(players.GetHighScore(row), 1234) << "whole seconds";
            EXPECT_EQ(players.GetHighScorePercent(row), 75);
        }
    }

    // Locked again by hand, so that a second recording would show as a new unlocking as well as a
    // second row.
    players.SetExtrasUnlocked(false);
    Step(title);
    // A fresh scene object knows nothing of the first one's work, so what stops the repetition has
    // to be kept outside the scene. Both events are still set when it enters.
    SceneTitle again;
    again.SceneEnter();
    Step(again);
    EXPECT_EQ(HighScoresOf(u"Ann"), 1) << "never a second time";
    EXPECT_FALSE(players.IsExtrasUnlocked());
}

TEST_F(SceneTitleTest, EscapeAsksBeforeExitAndDamagedSavesAreReportedOnceOnTheMenu)
{
    SceneTitle title;
    EnterToMenu(title);
    Press(VK_ESCAPE);
    // Away from the buttons, so that the key alone can be what opens the dialog.
    Point(10, 10);
    title.HandleInput();
    ASSERT_EQ(menus.stack.size(), 1u);
    EXPECT_EQ(menus.stack[0], &menus.confirmExitMenu);

    menus.CloseAll();
    keyboard.Clear();
    keyboard.NextFrame();
    // Noted in a different order from the one in which the notices are expected: profile, player
    // list, options, high scores. The sequence is therefore the title's own and doesn't follow the
    // order of the notes.
    NoteSaveDamage(saveDamageHighScores);
    NoteSaveDamage(saveDamageProfile);
    NoteSaveDamage(saveDamageOptions);
    NoteSaveDamage(saveDamagePlayerList);
    SceneTitle damaged;
    damaged.SceneEnter();
    Step(damaged);
    EXPECT_TRUE(menus.stack.empty()) << "not before the menu";
    // Enters the same scene a second time; the damage noted earlier is still waiting, since
    // nothing has reported it yet.
    EnterToMenu(damaged);
    // Each kind in turn, one dialog at a time, each naming what happened.
    for (const IMenu* notice : std::vector<const IMenu*>{&menus.corruptProfileMenu, &menus.rebuiltPlayerListMenu,
                                                         &menus.corruptOptionsMenu, &menus.corruptHighScoresMenu}) {
        Step(damaged);
        ASSERT_EQ(menus.stack.size(), 1u);
        EXPECT_EQ(menus.stack[0], notice);
        // An update with the notice still open must neither replace it nor put the next one on the
        // stack.
        Step(damaged);
        EXPECT_EQ(menus.stack[0], notice) << "the next waits until this one is closed";
        menus.CloseAll();
    }
    EXPECT_FALSE(ProfileDamaged);
    Step(damaged);
    EXPECT_TRUE(menus.stack.empty()) << "once";
}

TEST_F(SceneTitleTest, DrawsInDepthOrderWithTheVersion)
{
    SceneTitle title;
    EnterToMenu(title);
    title.Render();
    const std::vector<RenderLayer*> expected = {&title.cinematic,   &title.menu,  &title.cover,  &title.versionText,
                                                &title.badge,       &title.profiles, &title.notice};
    std::vector<RenderLayer*> drawn;
    // The layers form a list linked by index: it starts at head, and -1 marks its end. Walking it
    // gives the drawing order, so the cinematic comes first and the notice, last, lies over the
    // rest.
    const auto& list = title.layers.layers;
    for (std::int32_t i = list.head; i != -1; i = list.node(i).next)
        drawn.push_back(list.node(i).value);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(Text(title.versionText.text), u"v 11.09.13.200");
}

// Entered from a game scene: the black cover fading out over 0.3 s over the cinematic at
// its end, the menu fading in over 0.3 s with the notice, the badge and the version text
// (at 0.6 of its opacity) following Play; Extras glowing under the pointer, clicked, and
// the scene leaving for the extras.
TEST_F(SceneTitleTest, DrawsItsCourse)
{
    AddTitleContent();
    MakePlayer(0, u"Ann");
    DrawCourse draws(shader, "Game/scenes/records/scenetitle.draws", "SceneTitle");
    course = &draws;
    SceneTitle title;
    Point(640, 400);
    title.SceneEnter();
    draws.Note("entered from a game scene");
    // 36 frames are 0.6 s: 18 for the cover to fade out and 18 for the menu to fade in.
    RunFrames(title, 36);
    draws.Note("the pointer over Extras");
    Frame(title, extrasX, extrasY);
    RunFrames(title, 23);
    draws.Note("Extras clicked");
    Frame(title, extrasX, extrasY, true);
    Frame(title, extrasX, extrasY);
    EXPECT_EQ(title.state, SceneTitle::stateLeaving);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneExtras);
    RunFrames(title, 22);
    // The fixture's pointer refers to a local object, so it is cleared before that object goes out
    // of scope.
    course = nullptr;
    draws.Check();
}

// Entered from the intro: the cover fading out, the flight of 8 s, then the menu.
TEST_F(SceneTitleTest, DrawsItsCourseFromTheIntro)
{
    AddTitleContent();
    MakePlayer(0, u"Ann");
    // Replaces the game scene set by the fixture; coming from the intro is what makes the title
    // play its flight before the menu.
    CameFrom(sceneIntro);
    DrawCourse draws(shader, "Game/scenes/records/scenetitle_fromintro.draws", "SceneTitle", 1);
    course = &draws;
    SceneTitle title;
    Point(640, 400);
    title.SceneEnter();
    draws.Note("entered from the intro");
    // Hides the fixture's game state of the same name for the rest of this test; here it holds the
    // title's last seen state, so that a note is written only when the state changes.
    std::int32_t state = title.state;
    // 600 frames are ten seconds, which leaves room for the fading cover, the flight of 8 s and
    // the menu's own fade.
    for (int i = 0; i < 60 * 10; ++i) {
        RunFrame(title);
        if (title.state != state)
            draws.Note(title.state == SceneTitle::stateFlight ? "the flight" : "the menu");
        state = title.state;
    }
    EXPECT_EQ(title.state, SceneTitle::stateMenu);
    course = nullptr;
    draws.Check();
}

} // namespace
