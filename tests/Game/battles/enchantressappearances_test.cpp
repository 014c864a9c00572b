#include "Game/battles/enchantressappearances.h"

#include "Game/core/inputblock.h"
#include "Game/gameui/menusystem.h"
#include "Game/setpieces/support/setpiecefixture.h"

#include <gtest/gtest.h>

namespace {

class EnchantressHutTest : public SetPieceFixture {
protected:
    EnchantressHut hut;

    EnchantressHutTest()
    {
        AddSound("sfx.enchantresshut", 1);
        LoadWithFlags("", {"HutEnchantressVanish", "LairPortalOpen", "EchantressRooftopEscape"});
        SetSubtitleAnchor(78);
    }

    // Seconds until the state changes from the one it is in.
    float TimeInState()
    {
        const std::int32_t from = hut.state;
        float seconds = 0;
        while (hut.state == from && seconds < 20) {
            Step(hut);
            seconds += EffectDriver::frameSeconds;
        }
        return seconds;
    }
};

TEST_F(EnchantressHutTest, SheSpeaksOnceAndLeavesHerPortalOpen)
{
    hut.Setup(nullptr);
    EXPECT_EQ(hut.portal.state, Portal::stateOpen) << "open from the start";
    Step(hut);
    EXPECT_EQ(hut.state, EnchantressHut::statePrelude);
    EXPECT_TRUE(hut.IsShowing());
    struct Phase {
        std::int32_t state;
        float seconds;
    };
    for (const Phase& phase : {Phase{EnchantressHut::statePrelude, 2}, Phase{EnchantressHut::stateSpeaking, 9},
                               Phase{EnchantressHut::stateReceding, 3}, Phase{EnchantressHut::stateSettling, 1}}) {
        SCOPED_TRACE(phase.state);
        ASSERT_EQ(hut.state, phase.state);
        EXPECT_NEAR(TimeInState(), phase.seconds, 0.05f);
        if (phase.state == EnchantressHut::statePrelude) {
            EXPECT_TRUE(Playing("sfx.enchantresshut"));
            EXPECT_EQ(GetSubtitleAnchor(), 670);
        }
    }
    EXPECT_EQ(hut.state, EnchantressHut::stateGreyPortal);
    EXPECT_FALSE(hut.IsShowing());
    EXPECT_TRUE(IsFlagSet(u"HutEnchantressVanish"));
    EXPECT_EQ(GetSubtitleAnchor(), 78);
    for (int i = 0; i < 60; ++i)
        Step(hut);
    EXPECT_NEAR(hut.portal.openAmount, 0.4f, 1e-3f) << "grey and half open";
    EXPECT_EQ(hut.portal.items[0].ends, 0xFFB2B27Cu);

    SetFlag(u"LairPortalOpen");
    Step(hut);
    EXPECT_EQ(hut.state, EnchantressHut::stateOpenPortal);
    for (int i = 0; i < 60; ++i)
        Step(hut);
    EXPECT_NEAR(hut.portal.openAmount, 1, 1e-3f);
    EXPECT_EQ(hut.portal.items[0].ends, 0xFFE4E55Bu);
}

} // namespace
