#include "Game/core/inputblock.h"
#include "Game/gameui/menusystem.h"
#include "scenenavfixture.h"

#include <gtest/gtest.h>

namespace {

// The cottage interior: the door, the Enchantress's appearance and the smoke she leaves,
// frame by frame through the scene, with a coin to click for the input.
class SceneNavCottageTest : public SceneNavFixture {
protected:
    void SetUp() override
    {
        AddSound("sfx.enchantresssmoke", 2);
        LoadScenes("<Yard type=\"nav\" path=\"Game/Nav/CottageInterior\">"
                   "<Stall type=\"action\" class=\"Action_InScene\">"
                   "<interaction name=\"Coin\" type=\"click\"><zone x=\"10\" y=\"10\" width=\"20\" height=\"20\"/>"
                   "<award inventory=\"coin\"/></interaction></Stall></Yard>" +
                   Events({"CottageEnchantressShown", "CottageGardenOpen", "CottageEnchantressVanish",
                           "CottageWindowOpen", "CottageSmokeRemoved", "GardenDoorSmashed", "PhoenixRose"}));
        state.SetEvent(WideString(u"CottageGardenOpen"), true);
        Enter(nav, u"Yard");
        RunFrames(nav, 2);
    }

    void SetFlag(const char16_t* name) { state.SetEvent(WideString(name), true); }
    bool IsFlagSet(const char16_t* name) { return state.IsEventSet(WideString(name)); }
    std::int32_t DoorSmoke() const { return nav.ambient.cottageDoor.emitter.GetParticleCount(); }
    std::int32_t Coins() { return state.GetItemCount(WideString(u"coin")); }
    // A frame left undrawn, which is all the long run needs.
    void Advance(float seconds)
    {
        frame.deltaTicks = std::llround(seconds / frame.secondsPerTick);
        nav.HandleInput();
        nav.Update(frame);
        sound.Step(seconds);
    }
    void ClickCoin()
    {
        while (IsInputBlocked())
            CountDownInputBlock();
        SceneFixture::Frame(nav, 15, 15, true);
        SceneFixture::Frame(nav, 15, 15);
    }
};

TEST_F(SceneNavCottageTest, TheAppearanceTakesTheSceneAndLeavesItsSmoke)
{
    SetFlag(u"CottageEnchantressShown");
    RunFrame(nav);
    EXPECT_EQ(nav.enchantressCottage.state, EnchantressCottage::stateSummoning) << "in the update that sees it";
    EXPECT_FALSE(IsFlagSet(u"CottageGardenOpen"));
    EXPECT_EQ(GetSubtitleAnchor(), 670);
    EXPECT_EQ(DoorSmoke(), 0);
    RunFrame(nav);
    EXPECT_GT(DoorSmoke(), 0) << "the door puffs one frame later";
    ClickCoin();
    EXPECT_EQ(Coins(), 0) << "input ignored from the lead on";
    nav.ambient.Stop(); // the room's decorations cost time and take no part from here

    // Long frames from here, of a length every phase is a whole number of: only the
    // lead's end falls between two frames.
    constexpr float frameLength = 0.125f;
    float seconds = 4 * frameSeconds;
    while (!IsFlagSet(u"CottageEnchantressVanish") && seconds < 30) {
        Advance(frameLength);
        seconds += frameLength;
        ASSERT_TRUE(nav.enchantressCottage.IsRunning());
    }
    EXPECT_NEAR(seconds, 25.5f + frameLength / 2, frameLength / 2);
    float closing = 0;
    while (nav.enchantressCottage.IsActive() && closing < 5) {
        EXPECT_EQ(GetSubtitleAnchor(), 670);
        Advance(frameLength);
        closing += frameLength;
    }
    EXPECT_GE(closing, 1.0f) << "the portal closes first";
    EXPECT_EQ(GetSubtitleAnchor(), 78);

    // The smoke has seen the flag meanwhile; back to short frames.
    EXPECT_EQ(nav.cottageSmoke.state, CottageSmoke::stateShown);
    EXPECT_EQ(nav.cottageSmoke.strength, 1);
    ClickCoin();
    EXPECT_EQ(Coins(), 1) << "the scene's input is back";

    SetFlag(u"CottageWindowOpen");
    RunFrame(nav);
    EXPECT_TRUE(IsFlagSet(u"CottageGardenOpen"));
    EXPECT_TRUE(IsFlagSet(u"CottageSmokeRemoved"));
    EXPECT_EQ(nav.cottageSmoke.state, CottageSmoke::stateDrawnOut);

    ASSERT_EQ(nav.phoenixAspect.state, PhoenixAspect::stateWaiting);
    SetFlag(u"PhoenixRose");
    RunFrame(nav);
    EXPECT_EQ(nav.phoenixAspect.state, PhoenixAspect::stateDelay) << "the rose wakes the phoenix";
}

TEST_F(SceneNavCottageTest, TheSmokeThickensWithinHalfASecondWithItsSound)
{
    RunFrames(nav, 30);
    SetFlag(u"CottageEnchantressVanish");
    RunFrame(nav);
    EXPECT_EQ(nav.cottageSmoke.state, CottageSmoke::stateShown);
    EXPECT_LT(nav.cottageSmoke.strength, 0.1f);
    bool heard = false;
    for (const SoundLog::Play& play : sound.Playing())
        heard = heard || play.name == "sfx.enchantresssmoke";
    EXPECT_TRUE(heard);
    RunFrames(nav, 29);
    EXPECT_EQ(nav.cottageSmoke.strength, 1);
}

} // namespace
