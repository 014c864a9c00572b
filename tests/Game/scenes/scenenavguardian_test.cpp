/*
 * Checks how a held inventory item changes what a press does in the guardian clearing, both for
 * the guardian's own strike and for the fight with the phoenix. The set-up only loads the
 * definition and resets the state; each test then sets its flags, enters the clearing, buys an
 * item and takes it in hand, in that order. The phoenix found on entry is shared with the tests,
 * which arrange its targets directly.
 */
#include "Game/battles/phoenixdragon.h"
#include "scenenavfixture.h"
#include "support/fakegrid.h"

#include <gtest/gtest.h>

namespace {

// The guardian clearing entered with its phoenix battle, the moonstone, the crystal and a
// gem to buy, the bolts' picture loaded.
class SceneNavGuardianTest : public SceneNavFixture {
protected:
    PhoenixDragon* phoenix = nullptr;

    // Replaces the base set-up and stops short of entering, so that a test can set flags the
    // clearing should find on entry.
    void SetUp() override
    {
        AddFakeGrid(host.loader, "lightning3", 256, 64);
        // An 8 by 8 mask needs 64 bytes, here all 255.
        AddMask("mask.inv_icecrystal", 8, 8, std::vector<std::uint8_t>(64, 255));
        host.Load(state,
                  Definition("<Clearing type=\"nav\" path=\"Bonus/Nav/Guardian\">"
                             "<guardian_phoenix type=\"action\" class=\"Action_PhoenixDragon\">"
                             "<interaction name=\"Battle\" type=\"custom\">"
                             "<zone x=\"330\" y=\"250\" width=\"600\" height=\"220\"/></interaction>"
                             "<interaction name=\"TakeFeather\" type=\"click\">"
                             "<requires lock=\"true\" event=\"PhoenixFeatherFallen\"/>"
                             "<zone x=\"579\" y=\"521\" width=\"100\" height=\"100\"/></interaction>"
                             "</guardian_phoenix></Clearing>"
                             "<Shop type=\"action\">"
                             "<interaction name=\"Stone\" type=\"click\"><award inventory=\"inv_moonstone\"/></interaction>"
                             "<interaction name=\"Crystal\" type=\"click\"><award inventory=\"inv_icecrystal\"/></interaction>"
                             "<interaction name=\"Gem\" type=\"click\"><award inventory=\"gem\"/></interaction>"
                             "</Shop>" +
                                 Events({"DeathOrbReleased"}),
                             "<inv_moonstone/><inv_icecrystal/><gem/>"),
                  "guardian");
        state.Reset();
    }

    void EnterClearing()
    {
        Enter(nav, u"Clearing");
        // The search is repeated on each entry, so the pointer refers to the action of the
        // clearing just entered.
        for (const auto& action : nav.actions)
            if (action->GetSceneName().Equals(u"guardian_phoenix"))
                phoenix = dynamic_cast<PhoenixDragon*>(action.get());
        ASSERT_NE(phoenix, nullptr);
        Frame(0, 0);
    }
};

TEST_F(SceneNavGuardianTest, TheGuardianStrikesOnlyWhileNothingIsHeld)
{
    const struct {
        const char16_t* bought; // null: nothing held
        bool strikes;
    } cases[] = {{nullptr, true}, {u"Gem", false}, {u"Stone", false}}; // a held item keeps the bar busy
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bought ? "holding" : "empty-handed");
        // Clears what the previous case bought, so that HoldFirstItem finds this case's item in
        // the first slot.
        state.Reset();
        EnterClearing();
        if (c.bought) {
            Buy(c.bought);
            HoldFirstItem();
        }
        ASSERT_EQ(nav.forestGuardian.state, ForestGuardian::stateGuarding);
        // The press at height 100 is above the phoenix's battle zone, which covers 250 to 470, so
        // it is the guardian that has to answer it.
        Frame(640, 100, true);
        EXPECT_EQ(nav.forestGuardian.strikeBolt.IsActive(), c.strikes);
    }
}

// A throw that freezes a fireball but not the last keeps the crystal in hand.
TEST_F(SceneNavGuardianTest, TheCrystalStaysHeldForTheNextThrow)
{
    // Set before entry, since the phoenix is expected to be fighting as soon as the clearing has
    // settled.
    state.SetEvent(WideString(u"DeathOrbReleased"), true);
    EnterClearing();
    Buy(u"Crystal");
    HoldFirstItem();
    ASSERT_EQ(phoenix->state, PhoenixDragon::stateFight);
    // The point starts as screen coordinates with a depth and is turned in place into a world
    // position, so a target put there appears under the pointer at (630, 360).
    Vector3 front{630, 360, 10000};
    phoenix->camera.UnprojectToWorld(front);
    // Every target is first armed and then one is set orbiting, which leaves a single fireball to
    // hit and others still in play, so this throw is not the last.
    for (std::int32_t i = 0; i < phoenix->targets.count; ++i)
        phoenix->targets[i].targetState = PhoenixDragonItem::armed;
    phoenix->targets[0].targetState = PhoenixDragonItem::orbiting;
    phoenix->targets[0].position = front;
    Point(630, 360, true);
    // Input is handled without an update, so the target is still exactly where it was placed when
    // the throw is judged.
    nav.HandleInput();
    EXPECT_EQ(phoenix->targets[0].targetState, PhoenixDragonItem::hit);
    EXPECT_GE(Bar().heldEntry, 0) << "kept in hand";
}

} // namespace
