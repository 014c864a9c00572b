#include "Game/scenes/sceneintro.h"

#include "Engine/gamesave.h"
#include "Game/core/definitionfixture.h"
#include "Game/core/globalobjects.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/startupconfig.h"
#include "support/fakecanvas.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

const std::uint8_t testDigest[20] = {};

// A save store on a folder of its own, the standard definition on offer and a resource
// index without start-up files; the players' store is made afresh like at a start.
class SceneIntroTest : public testing::Test {
protected:
    FakeCanvas canvas; // the loader's group loads reach it
    TempFolder folder;
    DefinitionHost host;
    GameSave store;
    std::unique_ptr<Players> players;

    SceneIntroTest()
    {
        std::string path = folder.Path().string() + "/";
        std::replace(path.begin(), path.end(), '/', '\\');
        store.Init(path.c_str(), 1, testDigest, testDigest);
        host.AddDocument("standard", Definition("<village type=\"nav\" path=\"Game/Nav/Village\"/>"));
        globalObjects.resourceIndex.Parse(u"<Resources><LoadXML/></Resources>");
        PostSceneRequest(SceneRef());
    }

    ~SceneIntroTest() override
    {
        globalObjects.resourceIndex.Parse(nullptr);
        PostSceneRequest(SceneRef());
    }

    Players& FreshPlayers()
    {
        players.reset();
        delete Players::Instance();
        players = std::make_unique<Players>();
        return *players;
    }

    static std::u16string Name(PlayerProfile& profile) { return profile.GetStats()->name; }
};

TEST_F(SceneIntroTest, MakesNoPlayerAtTheFirstStart)
{
    SceneIntro intro;
    FreshPlayers();
    intro.SceneEnter();
    EXPECT_EQ(players->GetActiveCount(), 0) << "the title asks for one";
    EXPECT_FALSE(GetCurrentProfile()->IsActive());
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneTitle);
    EXPECT_EQ(std::u16string(GetRequestedSceneRef().path.data), u"Resources/Title");

    FreshPlayers().Load();
    EXPECT_EQ(players->GetActiveCount(), 0) << "nothing saved";
}

TEST_F(SceneIntroTest, KeepsThePlayerOfTheFirstSlot)
{
    Players& stored = FreshPlayers();
    stored.Load();
    stored.CreatePlayer(0, u"Ann");
    stored.CreatePlayer(1, u"Bo");
    stored.SetPlayerIndex(1);
    stored.Save();

    SceneIntro intro;
    FreshPlayers();
    intro.SceneEnter();
    EXPECT_EQ(Name(players->GetPlayer(0)), u"Ann");
    EXPECT_EQ(Name(*GetCurrentProfile()), u"Bo");
    EXPECT_EQ(players->GetActiveCount(), 2);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneTitle);
}

} // namespace
