// The scene decorations manager: what its set-up places from a scene's layers element,
// and the event triggers of the locations it watches.
#include "Game/sceneambient/sceneambientfixture.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/soundlog.h"
#include "Game/sceneambient/locationtable.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The layers hold a valid flicker, so a set-up that placed layers before finding the scene's path
// would leave one effect in mainEffects. The count of 0 shows that the path decides first.
TEST_F(SceneAmbientEffectsTest, SetUpStaysIdleWithoutARecordOrPath)
{
    LoadScene("", "<layers><Flicker texture=\"lamp\"/></layers>");
    for (const char16_t* name : {u"Nowhere", u"Here"}) {
        ambient.Setup(&sceneLayers, WideString(name));
        // The message prints the name's count, not its text; the two names differ in length, so a
        // failure still tells which of them it was.
        EXPECT_FALSE(ambient.IsActive()) << "scene " << WideString(name).count;
        EXPECT_EQ(ambient.mainEffects.effects.count, 0);
    }
}

TEST_F(SceneAmbientEffectsTest, PathIsComparedInLowerCaseWithForwardSlashes)
{
    // Capitals and backslashes stand in one path, so the single comparison below covers both
    // conversions: Game\Nav\Willow must be held as game/nav/willow.
    LoadScene("Game\\Nav\\Willow");
    SetUpHere();
    EXPECT_TRUE(ambient.IsActive());
    EXPECT_TRUE(ambient.locationPath.Equals(u"game/nav/willow"));
}

// A path with no location entry is not an error: the manager still becomes active and places what
// the layers ask for. Later tests use the same path when their counts and pool indexes must come
// from the layers element alone.
TEST_F(SceneAmbientEffectsTest, UnknownLocationRunsWithItsLayersOnly)
{
    LoadScene("Game/Nav/Elsewhere", "<layers><Flicker texture=\"lamp\"/></layers>");
    SetUpHere();
    EXPECT_TRUE(ambient.IsActive());
    EXPECT_EQ(ambient.mainEffects.effects.count, 1);
    EXPECT_EQ(ambient.backgroundEffects.effects.count, 0);
}

// The ninth flicker is dropped quietly: set-up neither fails nor gives up the eight placed before
// it.
TEST_F(SceneAmbientEffectsTest, NineFlickersPlaceEight)
{
    std::string flickers;
    for (int i = 0; i < 9; ++i)
        flickers += "<Flicker texture=\"lamp\"/>";
    LoadScene("Game/Nav/Elsewhere", "<layers>" + flickers + "</layers>");
    SetUpHere();
    EXPECT_EQ(ambient.mainEffects.effects.count, 8);
}

TEST_F(SceneAmbientEffectsTest, TargetsAndDepthsOfFlickersAndDistortions)
{
    // Each kind has its own pool, filled in document order. The second and third elements here are
    // therefore flickers 0 and 1, while the first and fourth are distortions 0 and 1.
    LoadScene("Game/Nav/Elsewhere", "<layers>"
                                    "<Distortion texture=\"water\"/>"
                                    "<Flicker texture=\"lamp\"/>"
                                    "<Flicker texture=\"lamp\" target=\"BackGround\" depth=\"7\"/>"
                                    "<Distortion texture=\"water\" target=\"main\" depth=\"\"/>"
                                    "</layers>");
    SetUpHere();
    SceneFlicker& untargeted = *ambient.flickers.elements[0];
    SceneFlicker& background = *ambient.flickers.elements[1];
    Distortion& plain = *ambient.distortions.elements[0];
    Distortion& main = *ambient.distortions.elements[1];
    EXPECT_TRUE(Lists(ambient.mainEffects, &untargeted));
    // Without attributes a flicker goes to the main manager at depth 1, whereas a distortion goes
    // to the background at depth -1. The two kinds do not share their defaults.
    EXPECT_EQ(untargeted.GetDepth(), 1);
    // The target is matched whatever its case: "BackGround" finds the background manager.
    EXPECT_TRUE(Lists(ambient.backgroundEffects, &background));
    EXPECT_EQ(background.GetDepth(), 7);
    EXPECT_TRUE(Lists(ambient.backgroundEffects, &plain));
    EXPECT_EQ(plain.GetDepth(), -1);
    EXPECT_TRUE(Lists(ambient.mainEffects, &main));
    // An empty depth attribute counts as a missing one and gives the default of -1, not 0.
    EXPECT_EQ(main.GetDepth(), -1);
}

TEST_F(SceneAmbientEffectsTest, MasksFollowTheirEvents)
{
    // One mask has only an enable event and the other only a disable event. With both events clear
    // the second alone is placed; with both set it is the first alone. Each set-up thus yields one
    // mask, and its position and depth tell which.
    LoadScene("Game/Nav/Elsewhere", "<layers>"
                                    "<MaskTexture texture=\"banner\" enable=\"GateOpen\" x=\"380\" y=\"240\"/>"
                                    "<MaskTexture texture=\"banner\" disable=\"GateShut\" x=\"10\" depth=\"3\"/>"
                                    "</layers>");
    SetUpHere();
    ASSERT_EQ(ambient.maskSprites.count, 1) << "the first waits for GateOpen";
    EXPECT_EQ(ambient.maskSprites[0].GetDepth(), 3);
    EXPECT_EQ(ambient.maskSprites[0].x, 10);

    // The masks are judged during set-up, so changing the events is followed by a fresh one. The
    // old layers are cleared first, as they are before the other repeated set-ups the tests make
    // themselves.
    state.SetEvent(WideString(u"GateOpen"), true);
    state.SetEvent(WideString(u"GateShut"), true);
    sceneLayers.Clear();
    SetUpHere();
    ASSERT_EQ(ambient.maskSprites.count, 1);
    // The first mask names no depth, so 100 is the default; the second mask's 3 came from its
    // attribute.
    EXPECT_EQ(ambient.maskSprites[0].GetDepth(), 100);
    EXPECT_EQ(ambient.maskSprites[0].x, 380);
    EXPECT_EQ(ambient.maskSprites[0].y, 240);
}

// A new set-up drops every effect from the managers, so a set piece left running would
// stand frozen until its location sets it up again, and the animal heads, which take input
// in every location, would answer clicks elsewhere: set-up stops them all.
TEST_F(SceneAmbientEffectsTest, SetUpStopsEverySetPieceLeftRunning)
{
    LoadScene("Game/Nav/Village");
    AmbientSetPiece* pieces[] = {&ambient.sprayCloud, &ambient.animalHeads, &ambient.dinnerServed,
                                 &ambient.foyerWebBlast, &ambient.keyDrop};
    // Writing the state directly puts all five pieces in the running state at once, without
    // visiting the different locations that would start them.
    for (AmbientSetPiece* piece : pieces)
        piece->state = 0;
    SetUpHere();
    for (std::size_t i = 0; i < std::size(pieces); ++i)
        EXPECT_FALSE(pieces[i]->IsActive()) << "set piece " << i;
}

TEST_F(SceneAmbientEffectsTest, FoyerWebBlastStartsOnceAndMarksTheWebGone)
{
    LoadScene("Game/Nav/Foyer");
    // The event is set before set-up, and the first update then starts the blast and records
    // FoyerWebDestroyed. The test never clears FoyerWebBlast, so on the second visit the trigger
    // alone must not be enough to start the blast again.
    state.SetEvent(WideString(u"FoyerWebBlast"), true);
    SetUpHere();
    ambient.Update(0.05f);
    EXPECT_TRUE(state.IsEventSet(WideString(u"FoyerWebDestroyed")));
    EXPECT_EQ(ambient.foyerWebBlast.GetDepth(), 20);
    EXPECT_TRUE(Lists(ambient.mainEffects, &ambient.foyerWebBlast));
    ambient.Update(0.05f);
    EXPECT_GT(ambient.foyerWebBlast.emitter.GetParticleCount(), 0) << "the blast is under way";
    sceneLayers.Clear();
    SetUpHere();
    ambient.Update(0.05f);
    EXPECT_FALSE(ambient.foyerWebBlast.IsActive()) << "once in a game";
}

// The courtyard places three eggs from a pool of four, which every set-up makes afresh.
TEST_F(SceneAmbientEffectsTest, EggsOfAPlaceNeverExhaustThePool)
{
    LoadScene("Game/Nav/Courtyard");
    state.SetEvent(WideString(u"PhoenixWandAcquired"), true);
    // Three visits ask for nine eggs in total. If eggs of an earlier visit stayed taken, the
    // second visit would find one free out of four and place one instead of three.
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        sceneLayers.Clear();
        SetUpHere();
        std::int32_t placed = 0;
        // The whole pool is walked because it also holds the unused egg; only active ones count as
        // placed.
        for (std::int32_t i = 0; i < ambient.phoenixEggs.elements.count; ++i) {
            PhoenixEgg& egg = *ambient.phoenixEggs.elements[i];
            if (!egg.IsActive())
                continue;
            ++placed;
            EXPECT_EQ(egg.GetDepth(), 100);
            EXPECT_TRUE(Lists(ambient.mainEffects, &egg));
        }
        EXPECT_EQ(placed, 3);
        // A frame runs between visits, so the next set-up meets eggs that have been updated and
        // not merely placed.
        ambient.Update(0.05f);
    }
}

TEST_F(SceneAmbientEffectsTest, CourtyardMembraneFadesWithinAFifthOfASecond)
{
    LoadScene("Game/Nav/Courtyard");
    SetUpHere();
    ambient.Update(0.05f);
    Distortion& membrane = *ambient.distortions.elements[0];
    ASSERT_TRUE(membrane.IsActive());
    EXPECT_EQ(membrane.GetDepth(), 6);
    state.SetEvent(WideString(u"CourtyardVarrokFreed"), true);
    // The fade is read before the first update that sees the event, so the first step of the loop
    // must already lower it.
    float last = membrane.GetFade();
    int frames = 0;
    // The membrane goes inactive on the fourth step: 4 x 0.05 s = 0.2 s. The limit of ten steps
    // ends the loop should it never go, and the exact count below then fails.
    while (membrane.IsActive() && frames < 10) {
        ambient.Update(0.05f);
        ++frames;
        // The fade is compared only while the membrane is active, so the step that ends it is
        // counted but its fade is not judged.
        if (membrane.IsActive()) {
            EXPECT_LT(membrane.GetFade(), last);
            last = membrane.GetFade();
        }
    }
    EXPECT_EQ(frames, 4);
}

// The same event leads to two results, depending on when it is set. Set before set-up, the vines
// never appear and the beams are at full alpha after one update; set during the visit, it removes
// the vines and starts the beams from 0.
TEST_F(SceneAmbientEffectsTest, WillowBeamsShowAtOnceOrFadeInWhenTheVinesGo)
{
    AddGrid("nav.vines2", 1024, 256);
    LoadScene("Game/Nav/Willow");
    state.SetEvent(WideString(u"WillowVinesRemoved"), true);
    SetUpHere();
    EXPECT_FALSE(ambient.distortions.elements[1]->IsActive());
    ambient.Update(0.1f);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(ambient.lightBeams.elements[i]->IsActive()) << i;
        EXPECT_EQ(ambient.lightBeams.elements[i]->GetAlpha(), 1) << i;
    }

    state.SetEvent(WideString(u"WillowVinesRemoved"), false);
    sceneLayers.Clear();
    SetUpHere();
    ambient.Update(0.1f);
    Distortion& vines = *ambient.distortions.elements[1];
    ASSERT_TRUE(vines.IsActive());
    EXPECT_FALSE(ambient.lightBeams.elements[0]->IsActive());
    state.SetEvent(WideString(u"WillowVinesRemoved"), true);
    // This update takes the vines away and leaves the beam at alpha 0, so the fade is counted from
    // the updates after it.
    ambient.Update(0.1f);
    EXPECT_FALSE(vines.IsActive());
    EXPECT_EQ(ambient.lightBeams.elements[2]->GetAlpha(), 0);
    // Fifteen steps of 0.1 s make 1.5 s and bring alpha to one half, which fits an even fade over
    // 3 s. The tolerance allows for rounding in the summed steps.
    for (int frame = 0; frame < 15; ++frame)
        ambient.Update(0.1f);
    EXPECT_NEAR(ambient.lightBeams.elements[2]->GetAlpha(), 0.5f, 1e-5f);
    // These steps bring the total to 3.5 s, past the end of the fade, so an alpha of exactly 1
    // shows that it stops there instead of growing on.
    for (int frame = 0; frame < 20; ++frame)
        ambient.Update(0.1f);
    EXPECT_EQ(ambient.lightBeams.elements[1]->GetAlpha(), 1);
}

TEST_F(SceneAmbientEffectsTest, ChandelierClicksPushOnceEveryFourSeconds)
{
    AddTexture("nav.chandelier", 256, 256);
    LoadScene("Game/Nav/DiningRoom");
    SetUpHere();
    ambient.Update(0.1f);
    Chandelier& chandelier = *ambient.chandeliers.elements[0];
    ASSERT_TRUE(chandelier.IsActive());
    const float before = chandelier.swingSpeed;
    Click(600, 150, MouseDevice::buttonLeft);
    const float pushed = chandelier.swingSpeed;
    // The push adds pi / 60 to the size of the speed in whichever direction the chandelier is
    // swinging. Absolute values are compared because the sign depends on the moment of the click.
    EXPECT_NEAR(std::abs(pushed) - std::abs(before), pi / 60, 1e-6f);
    ambient.Update(1);
    // Updates change the swing speed as well, so it is read again just before each click; a
    // difference afterwards can come only from the click.
    const float swinging = chandelier.swingSpeed;
    Click(600, 150, MouseDevice::buttonLeft);
    EXPECT_EQ(chandelier.swingSpeed, swinging) << "within 4 s of the push";
    Click(100, 600, MouseDevice::buttonLeft);
    EXPECT_EQ(chandelier.swingSpeed, swinging) << "outside its rectangle";
    // The time since the push is now 1 + 2.9 = 3.9 s, just short of the four seconds. The later
    // 0.2 s makes it 4.1 s, and the next click pushes again.
    ambient.Update(2.9f);
    const float later = chandelier.swingSpeed;
    Click(600, 150, MouseDevice::buttonLeft);
    EXPECT_EQ(chandelier.swingSpeed, later) << "3.9 s after the push";
    ambient.Update(0.2f);
    const float ready = chandelier.swingSpeed;
    Click(600, 150, MouseDevice::buttonLeft);
    EXPECT_NEAR(std::abs(chandelier.swingSpeed) - std::abs(ready), pi / 60, 1e-6f) << "4.1 s after the push";
}

TEST_F(SceneAmbientEffectsTest, RightClickInTheCaveSetsTheExplosionUpAgain)
{
    LoadScene("Game/Nav/Cave");
    SetUpHere();
    ASSERT_EQ(ambient.caveExplosion.state, CaveExplosion::stateWaiting);
    // No update runs in this test, so the new event can take effect only through a click that sets
    // the explosion up again.
    state.SetEvent(WideString(u"RocketLaunched"), true);
    Click(640, 384, MouseDevice::buttonLeft);
    EXPECT_EQ(ambient.caveExplosion.state, CaveExplosion::stateWaiting) << "a left press sets nothing up";
    EXPECT_EQ(ambient.caveExplosion.GetDepth(), 20);
    Click(640, 384, MouseDevice::buttonRight);
    EXPECT_EQ(ambient.caveExplosion.state, CaveExplosion::stateExplosion) << "set up again from its flags";
    EXPECT_TRUE(Lists(ambient.mainEffects, &ambient.caveExplosion));
    // The depth follows the state: 20 while waiting, 51 once the explosion runs. The repeated
    // set-up must therefore renew the depth along with the state.
    EXPECT_EQ(ambient.caveExplosion.GetDepth(), 51);
    // RocketLaunched is left set, so it is CaveWallOpen that must win and leave the explosion
    // inactive.
    state.SetEvent(WideString(u"CaveWallOpen"), true);
    Click(640, 384, MouseDevice::buttonRight);
    EXPECT_FALSE(ambient.caveExplosion.IsActive()) << "no replay once the wall is open";
}

TEST_F(SceneAmbientEffectsTest, TheTavernChimneyAnswersClicksWithinItsRectangle)
{
    AddEveryPicture();
    LoadScene("Game/Nav/Tavern");
    // The first two points are opposite corners that still count as inside; each of the others
    // lies one pixel beyond a different edge. Together they fix the rectangle at x 485 to 666 and
    // y 440 to 597, both ends included.
    const struct {
        int x, y;
        bool starts;
    } clicks[] = {{485, 440, true},  {666, 597, true},  {484, 500, false},
                  {667, 500, false}, {600, 439, false}, {600, 598, false}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        sceneLayers.Clear();
        SetUpHere();
        ASSERT_EQ(ambient.chimneyBats.state, 0);
        // Clicks are refused until the guard time has passed. Moving the timer on directly makes
        // the position of the click the only thing that decides the result.
        ambient.chimneyBats.timer = 9; // past its guard time
        Click(c.x, c.y, MouseDevice::buttonLeft);
        EXPECT_EQ(ambient.chimneyBats.state, c.starts ? 1 : 0);
    }
}

TEST_F(SceneAmbientEffectsTest, GuardianEyesReleaseBatsWhileOneIsFree)
{
    LoadScene("Bonus/Nav/Guardian");
    SetUpHere();
    // A flight counts only if it is active and also listed in the main manager, so one that was
    // started but never handed over would not pass.
    const auto flying = [this] {
        std::int32_t count = 0;
        for (std::int32_t i = 0; i < ambient.bats.elements.count; ++i)
            count += ambient.bats.elements[i]->IsActive() && Lists(ambient.mainEffects, ambient.bats.elements[i]);
        return count;
    };
    Click(1130, 300, MouseDevice::buttonLeft);
    EXPECT_EQ(flying(), 0) << "past the eyes' rectangle";
    for (std::int32_t clicks = 1; clicks <= 5; ++clicks) {
        Click(1080, 300, MouseDevice::buttonLeft);
        // Each click releases one flight until four are out, and the fifth click changes nothing.
        // No update runs between the clicks, so no flight can end and free its place.
        EXPECT_EQ(flying(), std::min(clicks, 4));
    }
}

TEST_F(SceneAmbientEffectsTest, EveryLocationPlacesAndDrawsWithinItsPools)
{
    AddEveryPicture();
    EffectDriver driver{shader};
    for (const auto& table : {VillageForestMountainLocations(), CastleBonusHobLocations()}) {
        for (const LocationEntry& entry : table) {
            std::string path;
            // Each character is narrowed by a plain cast, which keeps the path intact only while
            // the tables hold ASCII paths.
            for (const char16_t* c = entry.path; *c; ++c)
                path += static_cast<char>(*c);
            for (const bool eventsSet : {false, true}) {
                // Visit counts matter because some placements depend on them: the cottage interior
                // hangs spiderlings on visits 1 and 5, the courtyard on visit 5 but not on 1. Each
                // location is set up four times, once for each pairing of events and visits.
                for (const std::int32_t visits : {1, 5}) {
                    SCOPED_TRACE(path + (eventsSet ? " events set" : " events clear") + " visit " +
                                 std::to_string(visits));
                    LoadScene(path);
                    SetAllEvents(eventsSet);
                    SetVisits(visits);
                    sceneLayers.Clear();
                    SetUpHere();
                    ASSERT_TRUE(ambient.IsActive());
                    for (int frame = 0; frame < 3; ++frame)
                        driver.Frame({&ambient}, {&sceneLayers});
                }
            }
        }
    }
}

TEST_F(SceneAmbientEffectsTest, CottageInteriorSpiderlingsFollowTheVisitRule)
{
    const struct {
        // Visits 1 and 5 bring two climbing spiderlings and visits 2 to 4 none. Round2 brings both
        // back on visit 3, a visit that otherwise has none, but without the climb.
        std::int32_t visits;
        bool round2;
        std::int32_t hanging;
        bool climbing;
    } cases[] = {{1, false, 2, true}, {2, false, 0, false}, {3, false, 0, false}, {4, false, 0, false},
                 {5, false, 2, true},  {3, true, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("visit " + std::to_string(c.visits) + (c.round2 ? " round 2" : ""));
        LoadScene("Game/Nav/CottageInterior");
        state.SetEvent(WideString(u"Round2"), c.round2);
        SetVisits(c.visits);
        sceneLayers.Clear();
        SetUpHere();
        std::int32_t hanging = 0;
        for (std::int32_t i = 0; i < ambient.spiderlings.elements.count; ++i) {
            Spiderling& spiderling = *ambient.spiderlings.elements[i];
            if (!spiderling.IsActive())
                continue;
            ++hanging;
            EXPECT_TRUE(Lists(ambient.mainEffects, &spiderling));
            EXPECT_EQ(spiderling.GetDepth(), 20);
            EXPECT_EQ(spiderling.nearAlpha, 0.9f);
            // A duration above zero is what marks a climbing spiderling; one that merely hangs has
            // none.
            EXPECT_EQ(spiderling.duration > 0, c.climbing);
        }
        EXPECT_EQ(hanging, c.hanging);
    }
}

TEST_F(SceneAmbientEffectsTest, CastleSpiderlingsFollowTheirRules)
{
    // Returns the number of active spiderlings after a fresh set-up. Events and visits are put in
    // place before it, since the placement is decided there and no update follows.
    const auto spiderlingsAt = [this](const std::string& path, std::int32_t visits,
                                      std::initializer_list<const char16_t*> set) {
        LoadScene(path);
        for (const char16_t* event : set)
            state.SetEvent(WideString(event), true);
        SetVisits(visits);
        sceneLayers.Clear();
        SetUpHere();
        std::int32_t hanging = 0;
        for (std::int32_t i = 0; i < ambient.spiderlings.elements.count; ++i)
            hanging += ambient.spiderlings.elements[i]->IsActive();
        return hanging;
    };
    EXPECT_EQ(spiderlingsAt("Game/Nav/Courtyard", 1, {}), 0);
    EXPECT_EQ(spiderlingsAt("Game/Nav/Courtyard", 4, {}), 0);
    EXPECT_EQ(spiderlingsAt("Game/Nav/Courtyard", 5, {}), 1);
    EXPECT_EQ(spiderlingsAt("Game/Nav/Throne", 1, {}), 0);
    // In the throne room the event brings the spiderlings, and the solved puzzle overrules it even
    // though KillSpiderlings is set too.
    EXPECT_EQ(spiderlingsAt("Game/Nav/Throne", 2, {u"KillSpiderlings"}), 3);
    EXPECT_EQ(spiderlingsAt("Game/Nav/Throne", 1, {u"KillSpiderlings", u"SpiderlingPuzzleSolved"}), 0);
}

TEST_F(SceneAmbientEffectsTest, BothCanopiesShareOneEntry)
{
    LoadScene("Game/Nav/Canopy");
    SetUpHere();
    const std::int32_t mainCount = ambient.mainEffects.effects.count;
    const std::int32_t backgroundCount = ambient.backgroundEffects.effects.count;
    // Without this check, two canopies that placed nothing at all would also have equal counts and
    // pass.
    EXPECT_GT(mainCount + backgroundCount, 0);
    LoadScene("Bonus/Nav/Canopy");
    sceneLayers.Clear();
    SetUpHere();
    EXPECT_EQ(ambient.mainEffects.effects.count, mainCount);
    EXPECT_EQ(ambient.backgroundEffects.effects.count, backgroundCount);
}

TEST_F(SceneAmbientEffectsTest, ForgeLightMapShowsThroughTheMainManager)
{
    AddTexture("nav.lightmap", 1280, 768);
    LoadScene("Game/Nav/Forge");
    SetUpHere();
    SceneFlicker& lightMap = *ambient.flickers.elements[3];
    ambient.Update(0.1f);
    EXPECT_FALSE(lightMap.IsActive());
    state.SetEvent(WideString(u"BlacksmithPuzzleSolved"), true);
    // The event is set during the visit, so it is the updates that must notice it. Two are run
    // before the check, which leaves open which of them shows the light map.
    ambient.Update(0.1f);
    ambient.Update(0.1f);
    EXPECT_TRUE(lightMap.IsActive());
    EXPECT_TRUE(Lists(ambient.mainEffects, &lightMap));
}

TEST_F(SceneAmbientEffectsTest, CellarBatsFlyOnceAfterThePuzzle)
{
    LoadScene("Game/Nav/CottageExterior");
    state.SetEvent(WideString(u"CellarPuzzleSolved"), true);
    SetUpHere();
    Bats& flight = *ambient.bats.elements[0];
    // Set-up itself starts the flight and records CellarBats, with no update needed.
    // CellarPuzzleSolved stays set for the second set-up, which must nevertheless start nothing.
    EXPECT_TRUE(state.IsEventSet(WideString(u"CellarBats")));
    EXPECT_TRUE(flight.IsActive());
    EXPECT_TRUE(Lists(ambient.mainEffects, &flight));
    EXPECT_EQ(flight.GetDepth(), 50);
    EXPECT_EQ(flight.alpha, 0.85f);

    sceneLayers.Clear();
    SetUpHere();
    EXPECT_FALSE(ambient.bats.elements[0]->IsActive());
}

TEST_F(SceneAmbientEffectsTest, UndercroftHoldsItsBatsUntilTheKegIsSmashed)
{
    LoadScene("Game/Nav/Undercroft");
    SetUpHere();
    // Set-up readies the bats but keeps them out of the manager until an update sees KegSmash1.
    // The pointer is copied because pendingBats becomes null on release, and the checks afterwards
    // must look at the same bats.
    Bats* pending = ambient.pendingBats;
    ASSERT_NE(pending, nullptr);
    EXPECT_FALSE(Lists(ambient.mainEffects, pending));
    ambient.Update(0.05f);
    EXPECT_EQ(ambient.pendingBats, pending);

    state.SetEvent(WideString(u"KegSmash1"), true);
    ambient.Update(0.05f);
    EXPECT_EQ(ambient.pendingBats, nullptr);
    EXPECT_TRUE(pending->IsActive());
    EXPECT_EQ(pending->alpha, 0.75f);
    EXPECT_TRUE(Lists(ambient.mainEffects, pending));

    sceneLayers.Clear();
    SetUpHere();
    EXPECT_EQ(ambient.pendingBats, nullptr) << "no bats once the keg is smashed";
}

// The town square's spiderling waits and the fox den's candles burn at sizes drawn anew
// on every visit, within their ranges.
TEST_F(SceneAmbientEffectsTest, DrawnValuesDifferFromVisitToVisit)
{
    // The timer runs from a negative value while the spiderling waits, so its negation is the
    // delay.
    const auto spiderlingDelay = [this] { return -ambient.spiderlings.elements[0]->timer; };
    const auto candleScale = [this] { return ambient.candleFlames.elements[0]->scale; };
    const struct {
        const char* path;
        std::function<float()> value;
        float low, high;
    } cases[] = {{"Game/Nav/TownSquare", spiderlingDelay, 0.5f, 2.5f}, {"Game/Hob/FoxDen", candleScale, 0.78f, 0.92f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LoadScene(c.path);
        std::vector<float> values;
        for (const std::int32_t visits : {1, 5, 9}) {
            SetVisits(visits);
            sceneLayers.Clear();
            SetUpHere();
            values.push_back(c.value());
            EXPECT_GE(values.back(), c.low);
            EXPECT_LT(values.back(), c.high);
        }
        // Two equal draws are tolerated as chance; only three equal values count as a value that
        // is not drawn anew.
        EXPECT_FALSE(values[0] == values[1] && values[1] == values[2]);
    }
}

class SceneAmbientBatsSoundTest : public SceneAmbientEffectsTest {
protected:
    // As a member of the derived class this is destroyed after the destructor's body but before
    // the base fixture, so the body is the place to unload while both still exist.
    SoundLog sounds;

    SceneAmbientBatsSoundTest() { sounds.AddSound(Loader(), "sfx.bats", 1); }
    // The sounds go while their sound system is still there.
    ~SceneAmbientBatsSoundTest() override { Loader().UnloadAll(); }

    // The start delays still to run of the bats' sounds playing now.
    std::vector<float> BatsSoundDelays() const
    {
        std::vector<float> delays;
        // A sound waiting out its start delay already counts as playing, and its channel time is
        // negative: -0.2 means 0.2 s to go. Wrapping the name in std::string compares the text.
        for (int channel = 0; channel < sounds.sound.ChannelCount(); ++channel)
            if (sounds.sound.IsChannelPlaying(channel) &&
                std::string(sounds.sound.GetChannelSample(channel)->GetName()) == "sfx.bats")
                delays.push_back(-sounds.sound.GetChannelTime(channel));
        return delays;
    }
};

// The cellar's bats fly at set-up, the undercroft's when the keg is smashed; each flight
// is heard once, a fifth of a second after it starts.
TEST_F(SceneAmbientBatsSoundTest, BatFlightsAreHeardAFifthOfASecondLate)
{
    const struct {
        const char* path;
        const char16_t* eventAtSetUp;
        const char16_t* eventWhileThere;
    } cases[] = {{"Game/Nav/CottageExterior", u"CellarPuzzleSolved", nullptr},
                 {"Game/Nav/Undercroft", nullptr, u"KegSmash1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LoadScene(c.path);
        if (c.eventAtSetUp)
            state.SetEvent(WideString(c.eventAtSetUp), true);
        sceneLayers.Clear();
        SetUpHere();
        ambient.Update(0.05f);
        // This separates the two cases: the cellar's sound is there after the first update, while
        // the undercroft stays silent until its event is set.
        EXPECT_EQ(BatsSoundDelays().size(), c.eventAtSetUp ? 1u : 0u);
        if (c.eventWhileThere) {
            state.SetEvent(WideString(c.eventWhileThere), true);
            ambient.Update(0.05f);
        }
        const std::vector<float> delays = BatsSoundDelays();
        ASSERT_EQ(delays.size(), 1u);
        // The delay is still whole although the manager has been updated, as the test does not
        // advance the sound system itself.
        EXPECT_NEAR(delays[0], 0.2f, 1e-4f);
        ambient.Update(0.05f);
        EXPECT_EQ(BatsSoundDelays().size(), 1u) << "heard once";
        // The sound would otherwise still be playing in the next case and be counted there as a
        // second flight.
        sounds.sound.StopAll();
    }
}

// The tavern dressed: its light beams, the leaning chandelier and its candles, the
// puffing chimney and the animal heads; the chimney clicked after its guard time lets
// the bat out.
TEST_F(SceneAmbientEffectsTest, DrawsItsCourse)
{
    AddEveryPicture();
    EffectDriver driver{shader};
    DrawCourse course(shader, "Game/sceneambient/records/sceneambienteffects.draws", "SceneAmbientEffects", 1);
    driver.course = &course;
    LoadScene("Game/Nav/Tavern");
    SetUpHere();
    // These 540 frames let the guard time run out by itself; the timer is not written here, so the
    // recorded draws follow an undisturbed visit.
    for (std::int32_t frame = 0; frame < 9 * 60; ++frame)
        driver.Frame({&ambient}, {&sceneLayers});
    course.Note("click on the chimney at 580,500");
    Click(580, 500, MouseDevice::buttonLeft);
    ASSERT_EQ(ambient.chimneyBats.state, 1);
    // The bats are inactive before their release as well as after their flight, so the state must
    // reach 2 before inactivity can end the loop. It stops after 300 frames at the latest.
    for (std::int32_t frame = 0; frame < 5 * 60 && (ambient.chimneyBats.state < 2 || ambient.chimneyBats.bats.IsActive());
         ++frame)
        driver.Frame({&ambient}, {&sceneLayers});
    ASSERT_FALSE(ambient.chimneyBats.bats.IsActive()) << "the bat has flown";
    // Thirty more frames put the tavern after the bat's flight into the course too, before it is
    // checked as a whole.
    for (std::int32_t frame = 0; frame < 30; ++frame)
        driver.Frame({&ambient}, {&sceneLayers});
    course.Check();
}

} // namespace
