#include "Game/scenes/scenetitle.h"

#include "Engine/spritevertex.h"
#include "Game/core/players.h"
#include "Game/gameui/menusystem.h"
#include "Port/w32/virtualkeys.h"
#include "scenefixture.h"
#include "support/faketexture.h"

#include <gtest/gtest.h>

namespace {

using SceneTitleTest = SceneFixture;

TEST_F(SceneTitleTest, ClickOrEnterStartsTheStandardGameAtTheSavedLocation)
{
    struct Case {
        const char* what;
        const char16_t* saved; // null: none yet
        bool byKey;
        const char16_t* target;
        const char16_t* path;
    };
    const Case cases[] = {
        {"new game by click", nullptr, false, u"village", u"Resources/Game/Nav/Village"},
        {"new game by Enter", nullptr, true, u"village", u"Resources/Game/Nav/Village"},
        {"saved location", u"Cave", false, u"Cave", u"Resources/Game/Nav/Cave"},
    };
    Players::Instance()->CreatePlayer(0, u"Ann");
    Players::Instance()->SetPlayerIndex(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadScenes("<village type=\"nav\" path=\"Game/Nav/Village\"/><Cave type=\"nav\" path=\"Game/Nav/Cave\"/>");
        PostSceneRequest(SceneRef());
        keyboard.Clear();
        keyboard.NextFrame();
        if (c.saved) {
            state.NextLocation(WideString(c.saved));
            state.CommitNavigation();
        }
        PlayerProfile& profile = *GetCurrentProfile();
        profile.SetMode(1);
        const std::int32_t plays = profile.stats[0].playsStarted;
        SceneTitle title;
        title.SceneEnter();

        Point(10, 10);
        title.HandleInput();
        EXPECT_EQ(state.GetPendingLocation().count, 0) << "nothing pressed";

        if (c.byKey) {
            Press(SceneTitle::startKey);
            Point(10, 10);
        } else {
            Point(10, 10, true);
        }
        title.HandleInput();
        EXPECT_EQ(profile.GetMode(), 0);
        EXPECT_EQ(profile.stats[0].playsStarted, plays + 1);
        EXPECT_EQ(Text(state.GetPendingLocation()), c.target);
        EXPECT_EQ(GetRequestedSceneRef().scene, sceneNavigation);
        EXPECT_EQ(Text(GetRequestedSceneRef().path), c.path);

        title.HandleInput(); // the press again while the game starts: no second start
        EXPECT_EQ(profile.stats[0].playsStarted, plays + 1);
    }
}

TEST_F(SceneTitleTest, PlayWithoutAPlayerAsksForOneAndStartsOnceTheScreenClosesWithOne)
{
    shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 14, 1);
    MenuSystem menus;
    LoadScenes("<village type=\"nav\" path=\"Game/Nav/Village\"/>");
    Players& players = *Players::Instance();
    for (int slot = 0; slot < Players::maxPlayers; ++slot)
        players.RemovePlayer(slot);
    SceneTitle title;
    title.SceneEnter();
    const auto pass = [&](float seconds) {
        frame.deltaTicks = static_cast<std::int64_t>(seconds / frame.secondsPerTick);
        shader.LockVertexBuffers();
        title.Update(frame);
        shader.UnlockVertexBuffers();
    };
    const auto press = [&](int key) {
        Press(key);
        Point(10, 10);
        title.HandleInput();
    };

    press(SceneTitle::startKey);
    ASSERT_TRUE(title.profiles.IsActive());
    EXPECT_TRUE(title.profiles.closeAfterCreate);
    press(VK_ESCAPE);
    EXPECT_TRUE(menus.stack.empty()) << "Escape was the profile screen's";
    pass(0.5f);
    EXPECT_FALSE(title.profiles.IsActive());
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "closed without a player";

    keyboard.Clear();
    keyboard.NextFrame();
    Point(10, 10, true);
    title.HandleInput();
    ASSERT_TRUE(title.profiles.IsActive()) << "a click opens it again";
    players.CreatePlayer(1, u"Ann");
    players.SetPlayerIndex(1);
    pass(0.1f);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "not while the screen is open";
    press(VK_ESCAPE);
    pass(0.5f);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"village");
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNavigation);
    EXPECT_EQ(players.GetPlayer(1).stats[0].playsStarted, 1);
}

TEST_F(SceneTitleTest, ShowsItsPictureWhenTheTitleResourcesHaveOne)
{
    shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 64, 1);
    SceneTitle bare;
    bare.SceneEnter();
    shader.LockVertexBuffers();
    bare.Update(frame);
    shader.UnlockVertexBuffers();
    bare.Render();
    EXPECT_TRUE(shader.draws.empty()) << "no picture, nothing drawn";

    auto* picture = new FakeTexture("title.background", 1280, 768);
    host.loader.AddResource(picture);
    SceneTitle title;
    title.SceneEnter();
    shader.LockVertexBuffers();
    title.Update(frame);
    shader.UnlockVertexBuffers();
    title.Render();
    EXPECT_EQ(shader.unlockedWrites, 0);
    ASSERT_EQ(shader.draws.size(), 1u);
    const auto corner = shader.VertexAt<SpriteVertex>(sharedVertexKey, shader.draws[0].firstVertex);
    const auto far = shader.VertexAt<SpriteVertex>(sharedVertexKey, shader.draws[0].firstVertex + 3);
    EXPECT_FLOAT_EQ(far.x - corner.x, 1280) << "the whole screen";
    EXPECT_FLOAT_EQ(far.y - corner.y, 768);
}

TEST_F(SceneTitleTest, EscapeAsksBeforeExitAndADamagedProfileIsReportedOnce)
{
    MenuSystem menus;
    SceneTitle title;
    title.SceneEnter();
    const struct {
        const char* what;
        bool damaged;
        const IMenu* opened;
    } cases[] = {{"damaged", true, &menus.corruptProfileMenu}, {"Escape", false, &menus.confirmExitMenu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        menus.CloseAll();
        ProfileDamaged = c.damaged;
        Press(VK_ESCAPE);
        Point(10, 10);
        title.HandleInput();
        ASSERT_EQ(menus.stack.size(), 1u);
        EXPECT_EQ(menus.stack[0], c.opened);
        EXPECT_FALSE(ProfileDamaged);
        EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "no game started";
    }
}

} // namespace
