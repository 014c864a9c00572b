/*
 * Plays the bridge's destruction from the waiting bridge, through the appearance and the burst, to
 * the last falling debris. The fixture builds the panel, voice lines, playlists and scene the
 * piece relies on, and its helpers trigger the sequence and keep a clock that starts at the
 * trigger. Timing tests compare that clock with the piece's state, flags, input block, panel and
 * sounds. The drawing tests run the same sequence with a course attached and check what was drawn.
 */
#include "Game/setpieces/bridgeexplosion.h"

#include "Game/core/ambientsound.h"
#include "Game/core/inputblock.h"
#include "Game/core/startupconfig.h"
#include "Game/core/voices.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BridgeExplosionTest : public SetPieceFixture {
protected:
    UIPanel panel;
    BridgeExplosion bridge;
    // Reset by Trigger and advanced by Frame alone, so a direct Step on the piece would leave it
    // behind.
    float clock = 0; // seconds since the boots

    BridgeExplosionTest()
    {
        for (const char* image : {"nav.enchantress", "fire6", "fire7", "snow", "star5", "nav.bridge",
                                  "nav.bridgemask"})
            AddTexture(image, 64, 64);
        AddGrid("clouds", 1024, 512);
        AddGrid("nav.bridgebits", 256, 128);
        AddGrid("lightning3", 64, 64);
        AddSound("sfx.bridgeexplode", 2);
        VoiceSet lines;
        lines.name.Assign(u"VO_Enchantress_ColdPass");
        for (const char16_t* line : {u"vo.a", u"vo.b"})
            lines.lines.AddCopy(WideString(line));
        Voices::Instance()->sets.AddCopy(lines);
        // The two playlists have different track names, so a test can tell the witch's music from
        // the scene's own, which the scene below names as its ambience.
        GetSettingsXml().Parse(u"<Settings><sound><WitchCold><music><t name=\"witch\"/></music></WitchCold>"
                               u"<Pass><music><t name=\"pass\"/></music></Pass></sound></Settings>");
        LoadWithFlags("<ColdPass type=\"nav\" path=\"Game/Nav/ColdPass\" ambience=\"Pass\"/>",
                      {"BridgeExploded", "ColdPassBoots"});
        state.currentScene = WideString(u"ColdPass");
        panel.SetupInventory();
        panel.SetShown(true);
    }
    // The ambient sound is a shared instance that outlives the fixture, so music started by one
    // test has to be stopped before the next.
    ~BridgeExplosionTest() override { AmbientSound::Instance()->Stop(); }

    // One frame; the director counts each input block down.
    void Frame()
    {
        // Any block left from the previous frame is drained first, so after Frame input is blocked
        // only if this step asked for it again. That is how a test can find the moment the piece
        // stops blocking.
        while (IsInputBlocked())
            CountDownInputBlock();
        Step(bridge);
        clock += EffectDriver::frameSeconds;
    }
    // Runs one frame before setting the flag so that the piece is seen waiting first, then zeroes
    // the clock after the frame that starts the appearance. Later times therefore count from that
    // frame.
    void Trigger()
    {
        bridge.Setup(&panel);
        Frame();
        SetFlag(u"ColdPassBoots");
        Frame();
        ASSERT_EQ(bridge.state, BridgeExplosion::stateAppearance);
        clock = 0;
    }
    std::string Playlist() const
    {
        const AmbientSound& sound = *AmbientSound::Instance();
        std::string names;
        for (std::int32_t i = 0; i < sound.playlist.count; ++i)
            for (std::int32_t c = 0; c < sound.playlist[i].name.count; ++c)
                names += static_cast<char>(sound.playlist[i].name.data[c]);
        // Names are joined without a separator and cut to one byte per character, which is enough
        // for the single plain-letter tracks set up here.
        return names;
    }
    const VoiceQueueEntry* LastQueued() const
    {
        const Voices& voices = *Voices::Instance();
        // A tail of -1 marks an empty queue; the returned pointer refers to the queue's own node,
        // so read it before stepping again.
        return voices.queue.tail == -1 ? nullptr : &voices.queue.node(voices.queue.tail).value;
    }
};

TEST_F(BridgeExplosionTest, ABridgeAlreadyGoneLeavesThePieceIdle)
{
    // Both flags are set to show that the exploded bridge takes precedence over the boots.
    SetFlag(u"BridgeExploded");
    SetFlag(u"ColdPassBoots");
    bridge.Setup(&panel);
    EXPECT_FALSE(bridge.IsActive());
    Step(bridge);
    EXPECT_TRUE(driver.draws.empty()) << "the intact bridge never shows";
}

TEST_F(BridgeExplosionTest, TheIntactBridgeWaitsForTheBoots)
{
    bridge.Setup(&panel);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(bridge.state, BridgeExplosion::stateWaiting);
    EXPECT_FALSE(driver.draws.empty()) << "the bridge shows";
    EXPECT_FALSE(IsInputBlocked());
    SetFlag(u"ColdPassBoots");
    Frame();
    EXPECT_EQ(bridge.state, BridgeExplosion::stateAppearance) << "in the frame the flag is set";
    EXPECT_EQ(GetSubtitleAnchor(), 670);
    EXPECT_EQ(Playlist(), "witch");
    ASSERT_NE(LastQueued(), nullptr);
    EXPECT_EQ(LastQueued()->line, 0);
    EXPECT_NEAR(LastQueued()->delay, 3, 1e-4f);
    EXPECT_TRUE(bridge.interfere.IsActive());
}

TEST_F(BridgeExplosionTest, TheBurstComesWithTheSoundAndCountsByDetail)
{
    const struct {
        bool low;
        std::int32_t clouds, snow;
    } cases[] = {{false, 16, 30}, {true, 9, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.low ? "low detail" : "full detail");
        SetLowDetail(c.low);
        // The boots flag is still set from the previous case. Left alone, it would start the
        // sequence in Trigger's first frame, and the clock would be zeroed a frame late.
        SetFlag(u"ColdPassBoots", false);
        Trigger();
        // The counts must be read in the very frame the appearance ends, before any particle can
        // die. At full detail that means 2 * 16 = 32 clouds and 2 * 30 = 60 flakes, while planks
        // and dust stay at 48 in both cases.
        while (bridge.state == BridgeExplosion::stateAppearance && clock < 10)
            Frame();
        EXPECT_NEAR(clock, 8.2f, 1.5f * EffectDriver::frameSeconds);
        // Two lines from the middle point: every count twice.
        EXPECT_EQ(bridge.emitter.GetGroupParticleCount(BridgeExplosion::cloudGroup), 2 * c.clouds);
        EXPECT_EQ(bridge.emitter.GetGroupParticleCount(BridgeExplosion::snowGroup), 2 * c.snow);
        EXPECT_EQ(bridge.emitter.GetGroupParticleCount(BridgeExplosion::plankGroup), 48);
        EXPECT_EQ(bridge.emitter.GetGroupParticleCount(BridgeExplosion::dustGroup), 48);
        EXPECT_GT(StartTime("sfx.bridgeexplode"), 0) << "the sound started 7.4 s after the trigger";
        EXPECT_EQ(Playlist(), "pass") << "the scene's own sound is back";
    }
}

TEST_F(BridgeExplosionTest, InputAndPanelComeBackWithTheFlagWhileDebrisStillFlies)
{
    Trigger();
    // Negative means not seen yet, so only the first occurrence is recorded, and an event that
    // never comes fails the time check below.
    float unblocked = -1;
    float flagged = -1;
    bool panelHidden = false;
    while (bridge.IsActive() && clock < 30) {
        Frame();
        // Latched, because the panel is hidden only for part of the sequence and is visible again
        // by the end.
        panelHidden = panelHidden || !panel.IsVisible();
        if (unblocked < 0 && !IsInputBlocked()) {
            unblocked = clock;
            EXPECT_TRUE(panel.IsVisible());
        }
        if (flagged < 0 && IsFlagSet(u"BridgeExploded")) {
            flagged = clock;
            EXPECT_EQ(bridge.state, BridgeExplosion::stateDebris);
            EXPECT_GT(bridge.emitter.GetParticleCount(), 0) << "debris still flies";
            EXPECT_EQ(GetSubtitleAnchor(), 78);
            ASSERT_NE(LastQueued(), nullptr);
            EXPECT_EQ(LastQueued()->line, 1);
        }
    }
    EXPECT_TRUE(panelHidden);
    EXPECT_NEAR(unblocked, 13.2f, 2.5f * EffectDriver::frameSeconds);
    EXPECT_NEAR(flagged, unblocked, 1.5f * EffectDriver::frameSeconds);
    EXPECT_FALSE(bridge.IsActive()) << "stops once the last particle has died";
}

TEST_F(BridgeExplosionTest, TheViewZoomsTowardsTheBridge)
{
    Trigger();
    // The zoom begins at 1.2 s, and 3.5 s of its 7 s give 1 + 0.4 / 2 = 1.2. The small allowance
    // keeps rounding in the summed clock from costing an extra frame.
    while (clock < 1.2f + 3.5f - 1e-3f)
        Frame();
    // Halfway through the 7 s zoom towards 1.4: 1.2 times, without a jolt yet.
    EXPECT_NEAR(bridge.zoomX, 1.2f, 2e-3f);
    EXPECT_NEAR(shader.GetTransform(2).m11, 1.2f, 2e-3f);
}

// From the boots: the Enchantress's appearance and strike, the zoom, the burst and the
// debris falling, to the end of the piece.
TEST_F(BridgeExplosionTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/bridgeexplosion.draws", "BridgeExplosion", 1);
    driver.course = &course;
    AddTexture("flare7", 64, 64); // the bolts' glow
    bridge.Setup(&panel);
    Frame();
    course.Note("set ColdPassBoots");
    SetFlag(u"ColdPassBoots");
    // The limit of 30 s keeps a piece that never stops from hanging the test; the assertion after
    // the loop then reports it.
    for (int i = 0; i < 30 * 60 && bridge.IsActive(); ++i)
        Frame();
    ASSERT_FALSE(bridge.IsActive());
    course.Check();
}

// The same burst under the low-detail option: fewer fire clouds and snow flakes on each
// line of the break.
TEST_F(BridgeExplosionTest, DrawsTheBurstInLowDetail)
{
    DrawCourse course(shader, "Game/setpieces/records/bridgeexplosionlow.draws", "BridgeExplosion", 1);
    driver.course = &course;
    AddTexture("flare7", 64, 64);
    SetLowDetail(true);
    course.Note("low detail");
    bridge.Setup(&panel);
    Frame();
    course.Note("set ColdPassBoots");
    SetFlag(u"ColdPassBoots");
    // Ten seconds take in the burst at about 8.2 s and the first debris, but end before the
    // sequence does, so no check for an idle piece follows.
    for (int i = 0; i < 10 * 60 && bridge.IsActive(); ++i)
        Frame();
    course.Check();
}

} // namespace
