#include "Game/scenes/scenenav.h"

#include "Game/core/players.h"
#include "Game/core/startupconfig.h"
#include "Game/director/iaction.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/panelinventory.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/memorystream.h"
#include "scenefixture.h"
#include "support/faketexture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The square holds a stall (clicks on a coin at (10, 10), a bell inside the cellar's
// zone and a lamp under the zoom window), a window to zoom into at (300, 300), opening
// at (512, 208), holding a drop zone for the gem at (10, 10) of the window, a tower
// locked until "TowerOpen" and an open cellar.
class SceneNavTest : public SceneFixture {
protected:
    SceneNav nav;

    void SetUp() override { EnterSquare(); }

    // A fresh definition, entered afresh; the square's resource folder may be another.
    void EnterSquare(const std::string& path = "Game/Nav/Square")
    {
        LoadScenes("<Square type=\"nav\" path=\"" + path + "\">"
                   "<Stall type=\"action\" class=\"Action_InScene\" depth=\"5\">"
                   "<interaction name=\"Coin\" type=\"click\"><zone x=\"10\" y=\"10\" width=\"20\" height=\"20\"/>"
                   "<award inventory=\"coin\"/></interaction>"
                   "<interaction name=\"Bell\" type=\"click\"><zone x=\"220\" y=\"120\" width=\"10\" height=\"10\"/>"
                   "</interaction>"
                   "<interaction name=\"Lamp\" type=\"click\"><zone x=\"600\" y=\"300\" width=\"20\" height=\"20\"/>"
                   "</interaction>"
                   "</Stall>"
                   "<Window type=\"zoom\" class=\"Action_Zoom\" x=\"300\" y=\"300\" width=\"40\" height=\"40\">"
                   "<interaction name=\"Sill\" type=\"drop\" item=\"gem\"><zone x=\"10\" y=\"10\" width=\"40\" height=\"40\"/>"
                   "</interaction>"
                   "</Window>"
                   "<Tower type=\"nav\" path=\"Game/Nav/Tower\" x=\"100\" y=\"100\" width=\"50\" height=\"50\">"
                   "<requires event=\"TowerOpen\" lock=\"true\"/></Tower>"
                   "<Cellar type=\"nav\" path=\"Game/Nav/Cellar\" x=\"200\" y=\"100\" width=\"50\" height=\"50\"/>"
                   "</Square>");
        Enter(nav, u"Square");
    }

    void Frame(int x, int y, bool press = false)
    {
        Point(x, y, press);
        nav.HandleInput();
        nav.Update(frame);
    }

    void PressKey(int key)
    {
        Press(key);
        Frame(0, 0);
    }

    PanelInventory& Bar() { return *nav.panel.GetInventoryPanel(); }

    // The pointer rests on the lowered bar until it is up, then clicks the first slot.
    void HoldFirstItem()
    {
        Timer tick;
        tick.deltaTicks = static_cast<std::int64_t>(1.0 / 60 / tick.secondsPerTick);
        for (int i = 0; i < 60; ++i) {
            Point(344, 750);
            nav.HandleInput();
            nav.Update(tick);
        }
        ASSERT_FALSE(Bar().down);
        Frame(344, 720, true);
        Frame(344, 720);
        ASSERT_GE(Bar().heldEntry, 0);
    }
};

TEST_F(SceneNavTest, BuildsAnActionPerLinkedSceneByClass)
{
    EXPECT_EQ(state.GetCurrentScene().Equals(u"Square"), true);
    ASSERT_EQ(nav.actions.size(), 2u);
    EXPECT_EQ(Text(nav.actions[0]->GetTypeName()), u"Action_InScene");
    EXPECT_EQ(Text(nav.actions[0]->GetSceneName()), u"Stall");
    EXPECT_EQ(nav.actions[0]->GetDepth(), 5.0f);
    EXPECT_EQ(Text(nav.actions[1]->GetTypeName()), u"Action_Zoom");
    EXPECT_EQ(Text(nav.actions[1]->GetSceneName()), u"Window");
}

TEST_F(SceneNavTest, TakesWhatAnActionAwardsOnce)
{
    Frame(15, 15, true);
    EXPECT_EQ(state.GetItemCount(WideString(u"coin")), 1);
    Frame(15, 15);
    Frame(15, 15, true);
    EXPECT_EQ(state.GetItemCount(WideString(u"coin")), 1);
    EXPECT_EQ(state.FindItem(WideString(u"coin"))->acquired, 1);
}

TEST_F(SceneNavTest, ClickFollowsOnlyAnOpenLink)
{
    struct Case {
        const char* what;
        int x, y;
        bool openTower;
        const char16_t* target; // null: no travel
    };
    const Case cases[] = {
        {"locked tower", 120, 120, false, nullptr},
        {"tower once open", 120, 120, true, u"Tower"},
        {"cellar", 240, 140, false, u"Cellar"},
        {"an action's click inside the cellar", 225, 125, false, nullptr},
        {"no zone", 600, 600, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterSquare();
        PostSceneRequest(SceneRef());
        if (c.openTower)
            state.SetEvent(WideString(u"TowerOpen"), true);
        Frame(c.x, c.y, true);
        if (!c.target) {
            EXPECT_EQ(state.GetPendingLocation().count, 0);
            EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
            continue;
        }
        EXPECT_EQ(Text(state.GetPendingLocation()), c.target);
        EXPECT_EQ(GetRequestedSceneRef().scene, sceneNavigation);
        EXPECT_EQ(Text(GetRequestedSceneRef().path), u"Resources/Game/Nav/" + std::u16string(c.target));
        Frame(c.x, c.y, true); // a second click while leaving is ignored
    }
}

TEST_F(SceneNavTest, OpenZoomAloneTakesClicks)
{
    Frame(320, 320, true);
    ASSERT_TRUE(nav.actions[1]->IsBusy());
    Frame(610, 310, true); // inside the window, over the lamp of the stall behind it
    EXPECT_FALSE(state.FindInteraction(WideString(u"Stall"), WideString(u"Lamp"))->done);
    EXPECT_TRUE(nav.actions[1]->IsBusy());
}

TEST_F(SceneNavTest, AnItemKeptByAnActionStaysHeldUntilUsedUp)
{
    Buy(u"Gem");
    HoldFirstItem();
    Frame(320, 320, true); // on the closed window's spot: it opens with the gem in hand
    EXPECT_GE(Bar().heldEntry, 0);
    EXPECT_TRUE(nav.actions[1]->IsBusy());
    Frame(532, 228, true); // on the drop zone inside the window
    EXPECT_TRUE(state.FindInteraction(WideString(u"Window"), WideString(u"Sill"))->done);
    EXPECT_EQ(state.GetItemCount(WideString(u"gem")), 0);
    EXPECT_EQ(Bar().heldEntry, -1);
    EXPECT_EQ(Bar().returningEntry, -1);
}

TEST_F(SceneNavTest, AnItemNobodyTakesFliesHomeAndTheClickDoesNotTravel)
{
    Buy(u"Gem");
    HoldFirstItem();
    Frame(240, 140, true); // over the cellar
    EXPECT_EQ(Bar().heldEntry, -1);
    EXPECT_EQ(state.GetItemCount(WideString(u"gem")), 1);
    EXPECT_EQ(state.GetPendingLocation().count, 0);
}

TEST_F(SceneNavTest, TheHeldItemGlowsOnlyOverAZoneThatTakesIt)
{
    Buy(u"Gem");
    HoldFirstItem();
    Frame(320, 320); // the closed window opens for it
    EXPECT_TRUE(Bar().overTarget);
    Frame(600, 600);
    EXPECT_FALSE(Bar().overTarget);
}

TEST_F(SceneNavTest, AClickOnTheBarIsNotOneOnTheScene)
{
    Buy(u"Gem");
    HoldFirstItem(); // the press on the slot opens no link and no action below
    Frame(344, 720);
    EXPECT_TRUE(nav.panel.IsBusy());
    EXPECT_FALSE(nav.actions[0]->IsBusy());
    EXPECT_EQ(state.GetPendingLocation().count, 0);
}

TEST_F(SceneNavTest, ANewJournalEntryIsNotedOnceTheSceneHasSettled)
{
    host.loader.AddResource(new FakeTexture("journalpen", 32, 32));
    PlayerProfile& profile = *GetCurrentProfile();
    profile.SetJournalEntriesKnown(0);
    profile.SetJournalEntriesRead(0);
    state.journal.Add()->Assign(u"FirstEntry");
    Timer tick;
    tick.deltaTicks = static_cast<std::int64_t>(0.1 / tick.secondsPerTick);
    nav.Update(tick);
    nav.Update(tick);
    EXPECT_EQ(profile.GetJournalEntriesKnown(), 0) << "0.2 s in the scene";
    nav.Update(tick);
    EXPECT_EQ(profile.GetJournalEntriesKnown(), 1);
    nav.Update(tick);
    EXPECT_TRUE(nav.panel.journalNote.IsActive());
    EXPECT_TRUE(nav.panel.journalGlow.IsHighlighted()) << "known but not read";
}

TEST_F(SceneNavTest, EscapeAsksBeforeReturningToTheTitle)
{
    MenuSystem menus;
    nav.panel.guide.Open();
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(menus.stack.empty()) << "the open guide takes Escape";
    nav.panel.guide.Stop();
    PressKey(VK_ESCAPE);
    ASSERT_EQ(menus.stack.size(), 1u);
    EXPECT_EQ(menus.stack[0], &menus.confirmTitleMenu);
}

TEST_F(SceneNavTest, TheTutorialsQuestionKeepsTheClickFromTheScene)
{
    std::string settings = "<Settings><Tutorial><Page><start event=\"TowerOpen\"/></Page></Tutorial></Settings>";
    MemoryStream bytes(settings.data(), static_cast<std::int32_t>(settings.size()), streamReadable);
    GetSettingsXml().Load(bytes);
    GetCurrentProfile()->Create(u"tester");
    EnterSquare("Game/Nav/WolfCreek");
    state.SetEvent(WideString(u"TowerOpen"), true);
    Frame(0, 0);
    ASSERT_EQ(nav.tutorial.state, Tutorial::stateQuestion);
    Frame(240, 140, true); // over the cellar
    EXPECT_TRUE(nav.tutorial.IsShowing());
    EXPECT_EQ(state.GetPendingLocation().count, 0);
}

} // namespace
