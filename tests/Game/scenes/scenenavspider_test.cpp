#include "Game/battles/spiderbattle.h"
#include "scenenavfixture.h"

#include <gtest/gtest.h>

namespace {

class SceneNavSpiderTest : public SceneNavFixture {
protected:
    void SetUp() override
    {
        EnterLocation("<throne_spider type=\"action\" class=\"Action_ThroneSpider\">"
                      "<zone x=\"460\" y=\"120\" width=\"360\" height=\"300\"/>"
                      "<interaction name=\"DropSword\" type=\"drop\" item=\"gem\">"
                      "<zone x=\"460\" y=\"120\" width=\"360\" height=\"300\"/>"
                      "<award event=\"ExcaliburDropped\"/></interaction>"
                      "<interaction name=\"Battle\" type=\"custom\"><requires lock=\"true\" event=\"ExcaliburDropped\"/>"
                      "<award event=\"GiantSpiderDefeated\"/></interaction>"
                      "</throne_spider>");
        for (const auto& action : nav.actions)
            if (action->GetSceneName().Equals(u"throne_spider"))
                spider = dynamic_cast<SpiderBattle*>(action.get());
        ASSERT_NE(spider, nullptr);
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

    Frame(620, 220, true);
    EXPECT_TRUE(state.FindInteraction(WideString(u"throne_spider"), WideString(u"DropSword"))->done);
    EXPECT_EQ(state.GetItemCount(WideString(u"gem")), 0);
    Frame(620, 220);
    EXPECT_EQ(spider->state, SpiderBattle::stateDescent) << "the sword used there starts the fight";
}

} // namespace
