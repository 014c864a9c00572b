/*
 * Drives the spider battle through the navigation scene with simulated item drags and clicks, and
 * checks its states. SetUp enters a location holding the battle as an action and finds that action
 * among the scene's own. StartFight then takes a battle from the drop of the gem to its strike
 * state, which the mirror test needs before it clicks the panel. The first test walks the opening
 * steps by hand instead.
 */
#include "Game/battles/spiderbattle.h"
#include "scenenavfixture.h"

#include <gtest/gtest.h>

namespace {

class SceneNavSpiderTest : public SceneNavFixture {
protected:
    void SetUp() override
    {
        // Battle is locked until DropSword awards ExcaliburDropped, so the drop has to come first.
        // The zone covers x 460 to 820 and y 120 to 420, which puts both (600, 200) and (620, 220)
        // inside it.
        EnterLocation("<throne_spider type=\"action\" class=\"Action_ThroneSpider\">"
                      "<zone x=\"460\" y=\"120\" width=\"360\" height=\"300\"/>"
                      "<interaction name=\"DropSword\" type=\"drop\" item=\"gem\">"
                      "<zone x=\"460\" y=\"120\" width=\"360\" height=\"300\"/>"
                      "<award event=\"ExcaliburDropped\"/></interaction>"
                      "<interaction name=\"Battle\" type=\"custom\"><requires lock=\"true\" event=\"ExcaliburDropped\"/>"
                      "<award event=\"GiantSpiderDefeated\"/></interaction>"
                      "</throne_spider>");
        // The scene owns the action and spider only borrows it, so the pointer has to be looked up
        // again whenever the location is entered anew.
        for (const auto& action : nav.actions)
            if (action->GetSceneName().Equals(u"throne_spider"))
                spider = dynamic_cast<SpiderBattle*>(action.get());
        ASSERT_NE(spider, nullptr);
    }

    // The sword dropped between the banners, the spider down and the fight on.
    void StartFight()
    {
        Buy(u"Gem");
        HoldFirstItem();
        Frame(600, 200, true);
        Frame(620, 220, true);
        // The bound turns a fight that never reaches its strike into a failed assertion below
        // instead of an endless loop.
        for (int frames = 0; frames < 1000 && spider->state != SpiderBattle::stateStrike; ++frames)
            Frame(0, 0);
        ASSERT_EQ(spider->state, SpiderBattle::stateStrike);
        Frame(0, 0);
        ASSERT_TRUE(spider->info.IsActive()) << "the fight's instructions are laid out";
    }

    SpiderBattle* spider = nullptr;
};

TEST_F(SceneNavSpiderTest, AnItemOnTheBattleOpensItsViewAndStaysInHandForTheDrop)
{
    Buy(u"Gem");
    HoldFirstItem();
    Frame(600, 200, true);
    EXPECT_EQ(spider->state, SpiderBattle::stateViewOpen);
    EXPECT_GE(Bar().heldEntry, 0) << "kept in hand";
    EXPECT_TRUE(spider->IsBusy());
    EXPECT_EQ(state.GetItemCount(WideString(u"gem")), 1);

    // The second press is the one that uses the item: the first opened the view and left the gem
    // in hand and in the inventory.
    Frame(620, 220, true);
    EXPECT_TRUE(state.FindInteraction(WideString(u"throne_spider"), WideString(u"DropSword"))->done);
    EXPECT_EQ(state.GetItemCount(WideString(u"gem")), 0);
    Frame(620, 220);
    EXPECT_EQ(spider->state, SpiderBattle::stateDescent) << "the sword used there starts the fight";
}

// The panel's hint mirror opens the fight's instructions while the battle is still to be
// won, and gives no hint; the fight stands still while they are open.
TEST_F(SceneNavSpiderTest, TheMirrorOpensTheFightsInstructionsUntilItIsWon)
{
    host.loader.AddResource(new FakeTexture("ui_inventory", 1024, 1024)); // the mirror's glass
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "fighting");
        state.Reset();
        // Called by hand because the reset discards the game state; it enters the location again
        // and points spider at the current action.
        SetUp();
        GetCurrentProfile()->SetHintTimer(0);
        StartFight();
        // The killing strike's record, without the victory it starts.
        state.FindInteraction(WideString(u"throne_spider"), WideString(u"Battle"))->done = won;
        Frame(197, 691, true);
        Frame(197, 691);
        EXPECT_EQ(spider->info.IsOpen(), !won);
        EXPECT_FALSE(nav.hintZone.IsActive());
        if (won)
            continue;
        // Taken with the instructions already open, so an unchanged value after one more frame
        // shows that the fight is paused.
        const float timer = spider->timer;
        Frame(0, 0);
        EXPECT_EQ(spider->timer, timer) << "the fight waits";
    }
}

} // namespace
