/*
 * Drives a navigation scene through multi-step story sequences and checks that each flag leads to
 * the next event. Each test loads a definition, sets the flags that count as history, enters a
 * location, and then alternates clicks with stretches of simulated time. The helpers share the
 * fixture's scene, game state, frame timer and sound log, so progress made in one step carries
 * into the next. A requested change of scene is only recorded, so a test has to clear it and,
 * where it wants the journey, enter the destination itself.
 */
#include "Game/battles/phoenixdragon.h"
#include "Game/core/inputblock.h"
#include "Game/core/sceneref.h"
#include "scenenavfixture.h"
#include "support/fakegrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The story's chains walked through the scene as the player meets them: the flags one
// piece leaves start the next, in the same location or the one travelled to.
class SceneNavChainTest : public SceneNavFixture {
protected:
    bool IsFlagSet(const char16_t* name) { return state.IsEventSet(WideString(name)); }
    void SetFlag(const char16_t* name) { state.SetEvent(WideString(name), true); }

    // Long frames, undrawn, until the condition holds; false when the seconds run out.
    bool RunUntil(const std::function<bool()>& done, float seconds)
    {
        // A limit of 20 seconds comes to about 100 of these frames, which keeps the long waits
        // cheap.
        constexpr float frameLength = 0.2f;
        for (float spent = 0; spent < seconds; spent += frameLength) {
            // The condition is tested before a frame is spent, so one that already holds returns
            // without advancing the scene.
            if (done())
                return true;
            // The block is counted down to nothing first, so that input is handled in every
            // simulated frame.
            while (IsInputBlocked())
                CountDownInputBlock();
            frame.deltaTicks = std::llround(frameLength / frame.secondsPerTick);
            // The pointer is parked in the corner without a press, away from the click zones these
            // tests define, so waiting never triggers an interaction.
            Point(0, 0);
            nav.HandleInput();
            nav.Update(frame);
            sound.Step(frameLength);
        }
        // The last frame may have been the one that met the condition, and the loop ends without
        // looking again.
        return done();
    }
    void Click(int x, int y)
    {
        // A click made while input is still blocked would be lost, and the test would then fail
        // for the wrong reason.
        while (IsInputBlocked())
            CountDownInputBlock();
        // A click takes two frames, one with the button pressed and one with it released at the
        // same place.
        Frame(x, y, true);
        Frame(x, y);
    }
    // The director's change of scene once a travel is requested.
    void Travel()
    {
        // A failed assertion here leaves only this helper, so the calling test carries on with its
        // own checks.
        ASSERT_EQ(GetRequestedSceneRef().scene, sceneNavigation);
        // The empty reference clears the request before the scene is left and entered again, so a
        // later check can't mistake it for a new one.
        PostSceneRequest(SceneRef());
        nav.SceneExit();
        nav.SceneEnter();
        Frame(0, 0);
    }
    void EnterAndSettle(const char16_t* name)
    {
        Enter(nav, name);
        Frame(0, 0);
    }
};

TEST_F(SceneNavChainTest, TheThroneEndsInTheConclusionOnce)
{
    // The definition holds the order of play: the shard's whole action is locked until
    // GiantSpiderDefeated, and the rose until ThroneVarrokReleased. Freed and Released are
    // interactions of type event, so no click in the test sets them.
    LoadScenes("<throne type=\"nav\" path=\"Game/Nav/Throne\">"
               "<throne_hall type=\"action\" class=\"Action_InScene\" depth=\"10\">"
               "<interaction name=\"Rose\" type=\"click\"><requires lock=\"true\" event=\"ThroneVarrokReleased\"/>"
               "<zone x=\"380\" y=\"60\" width=\"80\" height=\"200\"/><award event=\"ThroneVarrokRose\"/></interaction>"
               "</throne_hall>"
               "<throne_shard type=\"action\" class=\"Action_InScene\" depth=\"10\">"
               "<requires lock=\"true\" event=\"GiantSpiderDefeated\"/>"
               "<interaction name=\"Shard\" type=\"click\"><zone x=\"540\" y=\"440\" width=\"100\" height=\"100\"/>"
               "<award event=\"ThroneVarrokShard\"/></interaction>"
               "<interaction name=\"Freed\" type=\"event\" event=\"ThroneVarrokFreed\"/>"
               "<interaction name=\"Released\" type=\"event\" event=\"ThroneVarrokReleased\"/>"
               "</throne_shard>"
               "<throne_spider type=\"action\" class=\"Action_ThroneSpider\">"
               "<interaction name=\"Battle\" type=\"custom\"><award event=\"GiantSpiderDefeated\"/></interaction>"
               "</throne_spider></throne>" +
               Events({"ThroneVarrokSeen"}));
    SetFlag(u"ThroneVarrokSeen");
    EnterAndSettle(u"throne");

    // This is the centre of the shard's zone, which spans 540 to 640 across and 440 to 540 down.
    // The same click is repeated after the battle, so only the flag differs between the two.
    Click(590, 490);
    EXPECT_FALSE(IsFlagSet(u"ThroneVarrokShard")) << "the shard waits for the battle";
    // Completing the custom interaction directly grants its award without playing the fight.
    state.InteractionComplete(WideString(u"throne_spider"), WideString(u"Battle")); // the killing strike
    ASSERT_TRUE(IsFlagSet(u"GiantSpiderDefeated"));
    // One frame runs with the new flag before the shard is clicked again.
    Frame(0, 0);
    Click(590, 490);
    ASSERT_TRUE(IsFlagSet(u"ThroneVarrokShard"));

    ASSERT_TRUE(RunUntil([&] { return IsFlagSet(u"ThroneVarrokReleased"); }, 20)) << "the release";
    EXPECT_TRUE(IsFlagSet(u"ThroneVarrokFreed"));
    EXPECT_EQ(nav.finalRose.state, FinalRose::stateWaiting);
    // The explosion has to finish before the rose is clicked.
    ASSERT_TRUE(RunUntil([&] { return !nav.varrokExplode.IsActive(); }, 20));

    Click(420, 160);
    ASSERT_TRUE(IsFlagSet(u"ThroneVarrokRose"));
    ASSERT_TRUE(RunUntil([&] { return GetRequestedSceneRef().scene != sceneNone; }, 20)) << "the conclusion";
    EXPECT_EQ(GetRequestedSceneRef().scene, SceneRefConclude.scene);
    // With the first request cleared, a second one would show up in the check below.
    PostSceneRequest(SceneRef());
    // The condition is never true, so this simply plays six more seconds, and its result is
    // ignored.
    RunUntil([] { return false; }, 6);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "requested once";
}

TEST_F(SceneNavChainTest, TheZeppelinRoadLeadsFromTheCaveToOneCrash)
{
    LoadScenes("<cave type=\"nav\" path=\"Game/Nav/Cave\"/>"
               "<cliff type=\"nav\" path=\"Game/Nav/Cliff\"/>"
               "<castlegrounds type=\"nav\" path=\"Game/Nav/CastleGrounds\"/>" +
               Events({"RocketLaunched", "CaveWallOpen", "CaveVarrokSeen", "CaveVarrokFreed", "ZeppelinPuzzleSolved",
                       "ZeppelinLaunched", "ZeppelinCrashed", "CaveRope"}));
    SetFlag(u"CaveVarrokSeen");
    SetFlag(u"CaveVarrokFreed");
    EnterAndSettle(u"cave");
    // Set only after entry, so the wall has to open in response to the launch while the cave is
    // already running.
    SetFlag(u"RocketLaunched");
    EXPECT_TRUE(RunUntil([&] { return IsFlagSet(u"CaveWallOpen"); }, 6)) << "the wall";

    SetFlag(u"ZeppelinPuzzleSolved");
    EnterAndSettle(u"cliff");
    SetFlag(u"ZeppelinLaunched");
    // The flight ends by naming a pending location, and a count above zero means that the name is
    // no longer empty.
    ASSERT_TRUE(RunUntil([&] { return state.GetPendingLocation().count > 0; }, 25)) << "the flight";
    EXPECT_EQ(Text(state.GetPendingLocation()), u"castlegrounds");
    EXPECT_EQ(Text(GetRequestedSceneRef().path), u"Resources/Game/Nav/CastleGrounds");
    // The crash belongs to the arrival: the flag is still unset while the travel is merely
    // requested, and is set once the castle grounds have been entered.
    EXPECT_FALSE(IsFlagSet(u"ZeppelinCrashed"));

    Travel();
    EXPECT_TRUE(IsFlagSet(u"ZeppelinCrashed"));
    EXPECT_TRUE(nav.ambient.castleCrash.IsActive());
    // Going away and coming back enters the castle grounds with ZeppelinCrashed already set, which
    // must not start the crash again.
    EnterAndSettle(u"cliff");
    EnterAndSettle(u"castlegrounds");
    EXPECT_FALSE(nav.ambient.castleCrash.IsActive()) << "once";
}

// The clearing's crystal frees the orb that the bog's tentacles die of.
TEST_F(SceneNavChainTest, TheBonusOrbGoesFromTheGuardianToTheBog)
{
    AddFakeGrid(host.loader, "lightning3", 256, 64);
    AddMask("nav.mask.tentacle", 2, 2, {255, 0, 255, 255});
    LoadScenes("<guardian type=\"nav\" path=\"Bonus/Nav/Guardian\">"
               "<guardian_stone type=\"action\" class=\"Action_InScene\" depth=\"10\">"
               "<interaction name=\"TakeCrystal\" type=\"click\"><requires lock=\"true\" event=\"IceCrystalAvailable\"/>"
               "<zone x=\"577\" y=\"300\" width=\"100\" height=\"100\"/><award event=\"IceCrystalAcquired\"/>"
               "</interaction>"
               "<interaction name=\"ReleaseOrb\" type=\"click\"><requires lock=\"true\" event=\"IceCrystalAcquired\"/>"
               "<zone x=\"780\" y=\"480\" width=\"100\" height=\"100\"/><award event=\"DeathOrbReleased\"/>"
               "</interaction></guardian_stone>"
               "<guardian_phoenix type=\"action\" class=\"Action_PhoenixDragon\">"
               "<interaction name=\"Battle\" type=\"custom\"><zone x=\"330\" y=\"0\" width=\"600\" height=\"480\"/>"
               "</interaction></guardian_phoenix></guardian>"
               "<witchbog type=\"nav\" path=\"Bonus/Nav/WitchBog\"/>" +
               Events({"GuardianDefeated", "DeathOrbDropped", "DeathOrbAcquired", "BogTentaclesShown",
                       "BogTentaclesRemoved"}));
    EnterAndSettle(u"guardian");
    PhoenixDragon* phoenix = nullptr;
    // The cast gives null for an action of another class, so the assertion below catches both a
    // missing action and one built as the wrong type. The pointer is borrowed from the scene's
    // list and is used only until the bog is entered.
    for (const auto& action : nav.actions)
        if (action->GetSceneName().Equals(u"guardian_phoenix"))
            phoenix = dynamic_cast<PhoenixDragon*>(action.get());
    ASSERT_NE(phoenix, nullptr);
    EXPECT_EQ(phoenix->state, PhoenixDragon::stateWaiting);
    EXPECT_EQ(nav.ambient.deathOrb.state, DeathOrb::stateHidden);

    SetFlag(u"GuardianDefeated");
    ASSERT_TRUE(RunUntil([&] { return IsFlagSet(u"IceCrystalAvailable"); }, 10)) << "the crystal";
    // The click lies in the crystal's zone, 577 to 677 by 300 to 400. The next one, at (820, 520),
    // lies in the orb's, 780 to 880 by 480 to 580, which stays locked until the crystal is taken.
    Click(620, 340);
    ASSERT_TRUE(IsFlagSet(u"IceCrystalAcquired"));
    Click(820, 520);
    ASSERT_TRUE(IsFlagSet(u"DeathOrbReleased"));
    EXPECT_TRUE(RunUntil([&] { return phoenix->state == PhoenixDragon::stateFight; }, 10)) << "the dragon";
    EXPECT_EQ(nav.ambient.deathOrb.state, DeathOrb::stateShown) << "the orb";

    // Set before entry, so that the tentacles are already standing when the bog is first checked.
    SetFlag(u"BogTentaclesShown");
    EnterAndSettle(u"witchbog");
    ASSERT_EQ(nav.ambient.deathOrbDrop.state, DeathOrbDrop::stateWaiting);
    ASSERT_EQ(nav.ambient.bogTentacles.state, BogTentacles::stateStanding);
    SetFlag(u"DeathOrbDropped");
    Frame(0, 0);
    Frame(0, 0);
    EXPECT_EQ(nav.ambient.deathOrbDrop.state, DeathOrbDrop::stateFlying);
    EXPECT_EQ(nav.ambient.bogTentacles.state, BogTentacles::stateBlackening);
}

} // namespace
