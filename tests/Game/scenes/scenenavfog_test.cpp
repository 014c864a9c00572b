/*
 * Checks that the fog's pointer zone lights up for one particular held item and follows the
 * pointer whichever item is held. Each case loads and enters the forest afresh, looks at the zone
 * empty-handed, then picks up an item and looks again.
 */
#include "Game/setpieces/forestfog.h"
#include "scenenavfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The forest entrance's fog in the navigation scene, with a flame and a gem to hold.
class SceneNavFogTest : public SceneNavFixture {
protected:
    // Left empty to keep the base fixture from entering its square, since the test loads its own
    // location.
    void SetUp() override {}

    ForestFog* EnterForest()
    {
        // The counter gives each load a definition name of its own, as the test loads one per
        // case.
        host.Load(state,
                  Definition("<Yard type=\"nav\" path=\"Bonus/Nav/ForestEntrance\">"
                             "<forest_fog type=\"action\" class=\"Action_ForestFog\">"
                             "<interaction name=\"Brazier1\" type=\"drop\" item=\"inv_fogflame\">"
                             "<zone x=\"280\" y=\"440\" width=\"60\" height=\"60\"/></interaction>"
                             "</forest_fog></Yard>",
                             "<inv_fogflame/><gem/>", "<objectives><Goal/></objectives>"),
                  ("fog" + std::to_string(++definitions)).c_str());
        state.Reset();
        Enter(nav, u"Yard");
        for (const auto& action : nav.actions)
            if (action->IsActive() && action->GetSceneName().Equals(u"forest_fog"))
                return dynamic_cast<ForestFog*>(action.get());
        return nullptr;
    }
};

TEST_F(SceneNavFogTest, OnlyTheHeldFlameClearsTheFogUnderThePointer)
{
    const struct {
        const char16_t* item;
        bool lit;
    } cases[] = {{u"inv_fogflame", true}, {u"gem", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lit);
        ForestFog* fog = EnterForest();
        ASSERT_NE(fog, nullptr);
        Frame(700, 300);
        EXPECT_FALSE(fog->pointerZone->lit) << "nothing held";
        // The item is added after the reset in EnterForest, because HoldFirstItem clicks the first
        // slot whatever it contains.
        state.AddItems(*state.FindItem(WideString(c.item)), 1);
        HoldFirstItem();
        Frame(700, 300);
        EXPECT_EQ(fog->pointerZone->lit, c.lit);
        // The position is checked for the gem too: the zone moves with the pointer even when it
        // stays unlit.
        EXPECT_EQ(fog->pointerZone->position.x, 700);
        EXPECT_EQ(fog->pointerZone->position.y, 300);
    }
}

} // namespace
