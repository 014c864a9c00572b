#include "Game/scenes/scenetitle.h"

#include "Engine/spritevertex.h"
#include "Game/core/players.h"
#include "Game/gameui/menusystem.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Win32/identity.h"
#include "scenefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Button centres of the menu.
constexpr int playX = 340, playY = 666;
constexpr int extrasX = 770, extrasY = 674;

// The title entered from a game scene (the menu at once), the director's frames at 60
// a second, and clicks as the window delivers them: down in one frame, up in the next.
class SceneTitleTest : public SceneFixture {
protected:
    MenuSystem menus;
    Players& players = *Players::Instance();

    SceneTitleTest()
    {
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 16, 1);
        frame.deltaTicks = std::llround(frameSeconds / frame.secondsPerTick);
        for (int slot = 0; slot < Players::maxPlayers; ++slot)
            players.RemovePlayer(slot);
        LoadScenes("<storyscene1 type=\"cutscene\" path=\"Cutscenes/Story1\"/>"
                   "<Cave type=\"nav\" path=\"Game/Nav/Cave\"/>");
        state.AddEvent(WideString(u"GameComplete"));
        state.AddEvent(WideString(u"BonusComplete"));
        CameFrom(sceneNavigation);
    }

    static void CameFrom(std::int32_t scene)
    {
        ShiftSceneRefs(SceneRef(scene, u"Resources/Somewhere"));
        ShiftSceneRefs(SceneRefTitle);
    }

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
        title.SceneEnter();
        for (int i = 0; i < 30 && title.state != SceneTitle::stateMenu; ++i)
            Step(title);
        ASSERT_EQ(title.state, SceneTitle::stateMenu);
    }

    void Click(SceneTitle& title, int x, int y)
    {
        keyboard.Clear();
        keyboard.NextFrame();
        Point(x, y, true);
        title.HandleInput();
        Point(x, y);
        mouse.previousButtons[MouseDevice::buttonLeft] = 1;
        title.HandleInput();
    }

    PlayerProfile& MakePlayer(int slot, const char16_t* name)
    {
        players.CreatePlayer(slot, name);
        players.SetPlayerIndex(slot);
        return players.GetPlayer(slot);
    }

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
        stats.chapter = 3;
        stats.gameHits = 7;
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
        for (int i = 0; i < 10; ++i)
            Step(title);
        EXPECT_NE(title.state, SceneTitle::stateMenu) << "waits while the screen is open";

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
        EXPECT_EQ(title.state, SceneTitle::stateMenu);
    }
}

TEST_F(SceneTitleTest, PlayWaitsForAnOpenDialogToClose)
{
    MakePlayer(1, u"Bo");
    SceneTitle title;
    EnterToMenu(title);
    Click(title, playX, playY);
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

    players.SetExtrasUnlocked(false);
    Step(title);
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
    Point(10, 10);
    title.HandleInput();
    ASSERT_EQ(menus.stack.size(), 1u);
    EXPECT_EQ(menus.stack[0], &menus.confirmExitMenu);

    menus.CloseAll();
    keyboard.Clear();
    keyboard.NextFrame();
    NoteSaveDamage(saveDamageHighScores);
    NoteSaveDamage(saveDamageProfile);
    NoteSaveDamage(saveDamageOptions);
    NoteSaveDamage(saveDamagePlayerList);
    SceneTitle damaged;
    damaged.SceneEnter();
    Step(damaged);
    EXPECT_TRUE(menus.stack.empty()) << "not before the menu";
    EnterToMenu(damaged);
    // Each kind in turn, one dialog at a time, each naming what happened.
    for (const IMenu* notice : std::vector<const IMenu*>{&menus.corruptProfileMenu, &menus.rebuiltPlayerListMenu,
                                                         &menus.corruptOptionsMenu, &menus.corruptHighScoresMenu}) {
        Step(damaged);
        ASSERT_EQ(menus.stack.size(), 1u);
        EXPECT_EQ(menus.stack[0], notice);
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
    const auto& list = title.layers.layers;
    for (std::int32_t i = list.head; i != -1; i = list.node(i).next)
        drawn.push_back(list.node(i).value);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(Text(title.versionText.text), u"v 11.09.13.200");
}

} // namespace
