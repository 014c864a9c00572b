/*
 * Checks when the frames start their particles, ripples, ribbons and light beam, and how two of
 * them move the camera. Most tests stop the story clock just before and just after a moment and
 * compare the two states, which pins down both the time and that the effect starts once. Within a
 * test the clock runs on from one stop to the next, so the stops are in rising order unless the
 * clock is set back.
 */
#include "Game/scenes/cutscenes/canopyframe1.h"
#include "Game/scenes/cutscenes/canopyframe2.h"
#include "Game/scenes/cutscenes/canopyframe4.h"
#include "Game/scenes/cutscenes/canopyframe6.h"
#include "Game/scenes/cutscenes/canopyframe7.h"
#include "Game/scenes/cutscenes/canopyframe8.h"
#include "Game/scenes/cutscenes/gameintroframe2.h"
#include "Game/scenes/cutscenes/gameintroframe3.h"
#include "framefixture.h"

#include <gtest/gtest.h>

namespace {

using FrameEffects = FrameFixture;

// The leaves begin at 4 - 1.5 = 2.5 s, between the first two stops. The run to 5 s then passes the
// panel's start at 4 s; a second set-up there would put the rate back from 9 to 3.
TEST_F(FrameEffects, LeavesAlreadyFallingAreNotSetUpAgain)
{
    GameIntroFrame2 frame;
    frame.Load(4, 10);
    RunUntil(frame, 2.4f);
    EXPECT_FALSE(frame.leaves.IsActive()); // until 1.5 s before the start
    RunUntil(frame, 2.6f);
    ASSERT_TRUE(frame.leaves.IsActive());
    EXPECT_EQ(frame.leaves.rate, 3);

    frame.leaves.rate = 9; // a set-up of their own
    RunUntil(frame, 5);
    EXPECT_EQ(frame.leaves.rate, 9);
}

// The long run of updates before the start must not add a source each time; the one source comes
// between 29.1 s and 31 s.
TEST_F(FrameEffects, TheRippleSourceIsAddedOnceHoweverLongThePanelWaits)
{
    GameIntroFrame3 frame;
    frame.Load(30, 40);
    RunUntil(frame, 29.1f);
    EXPECT_EQ(frame.ripples.GetSourceCount(), 0);
    RunUntil(frame, 31);
    EXPECT_EQ(frame.ripples.GetSourceCount(), 1);
}

TEST_F(FrameEffects, CanopyFrame1LightsItsFlamesOnceAtActivation)
{
    CanopyFrame1 frame;
    frame.Load(1, 10);
    RunUntil(frame, 0.9f);
    EXPECT_EQ(frame.flames.GetParticleCount(), 0);
    RunUntil(frame, 1.05f);
    EXPECT_EQ(frame.flames.GetGroupParticleCount(0), 40);
    EXPECT_EQ(frame.flames.GetGroupParticleCount(1), 20);
    EXPECT_EQ(frame.flames.drawList.count, 0); // they wait two seconds
    RunUntil(frame, 2.9f);
    EXPECT_EQ(frame.flames.drawList.count, 0);
    RunUntil(frame, 3.2f);
    EXPECT_GT(frame.flames.drawList.count, 0);
    // Only an upper bound, since flames may have died by now; more than 40 + 20 would mean a
    // second lighting.
    EXPECT_LE(frame.flames.GetParticleCount(), 60);
}

TEST_F(FrameEffects, CanopyFrame4StartsTheSplatterAndTheGlowInTheUpdateThatActivatesIt)
{
    CanopyFrame4 frame;
    frame.Load(1, 10);
    Step(frame, 1.5f); // straight past the start
    EXPECT_EQ(frame.state, 1);
    EXPECT_EQ(frame.splatter.GetSourceCount(), 1);
    EXPECT_EQ(frame.glow.GetSourceCount(), 1);
    // Two more seconds of updates in the active state must add no further source.
    RunUntil(frame, 3);
    EXPECT_EQ(frame.splatter.GetSourceCount(), 1);
    EXPECT_EQ(frame.glow.GetSourceCount(), 1);
}

TEST_F(FrameEffects, CanopyFrame6AddsItsOrbsOnlyWhenNoneLive)
{
    CanopyFrame6 frame;
    frame.Load(2, 8);
    RunUntil(frame, 0.9f);
    EXPECT_EQ(frame.orbs.GetParticleCount(), 0);
    RunUntil(frame, 1.05f);
    EXPECT_EQ(frame.orbs.GetParticleCount(), 120);

    // Loaded again while orbs still live: the flurry is not repeated.
    frame.orbs.KillAll();
    frame.orbs.AddParticle(0, 30);
    frame.Load(2, 8);
    // Added after the Load too, so that an orb is there when the clock again passes the time,
    // about a second before the start, at which the 120 came.
    frame.orbs.AddParticle(0, 30);
    clock = 0;
    RunUntil(frame, 2.5f);
    EXPECT_EQ(frame.orbs.GetParticleCount(), 1);
}

TEST_F(FrameEffects, RibbonsFadeOutAtBothEnds)
{
    CanopyFrame7 seventh;
    seventh.Load(0, 10);
    CanopyFrame8 eighth;
    eighth.Load(0, 10);
    RunUntil(seventh, 2);
    // Both frames run on the one clock, which the seventh has left at 2.
    clock = 0;
    RunUntil(eighth, 2);
    auto alphaOf = [](Ribbon& ribbon, std::int32_t row, std::int32_t column) {
        return ribbon.GetVertex(row, column)->colour >> 24;
    };
    for (Ribbon* ribbon : {&seventh.ribbons[0], &seventh.ribbons[4], &eighth.ribbons[0], &eighth.ribbons[1]}) {
        const std::int32_t last = ribbon->columns - 1;
        for (std::int32_t row = 0; row < 2; ++row) {
            EXPECT_EQ(alphaOf(*ribbon, row, 0), 0u);
            EXPECT_EQ(alphaOf(*ribbon, row, last), 0u);
            // The fade takes up only the outermost column at each end: the next one in already has
            // full alpha, for the shards' ribbons 0.75 x 255 = 191.
            EXPECT_GT(alphaOf(*ribbon, row, 1), 0u);
            EXPECT_GT(alphaOf(*ribbon, row, last - 1), 0u);
        }
    }
    EXPECT_EQ(seventh.ribbons[0].columns, 32);
    EXPECT_EQ(eighth.ribbons[0].columns, 48);
    // At full alpha: 0.75 of the way for the shards' ribbons, all the way for the last panel's.
    EXPECT_NEAR(alphaOf(seventh.ribbons[0], 0, 1), 191u, 1); // blending may round down
    EXPECT_NEAR(alphaOf(eighth.ribbons[0], 0, 1), 255u, 1);
}

TEST_F(FrameEffects, CanopyFrame8KeepsItsLightBeamOutOfTheLayers)
{
    CanopyFrame8 frame;
    frame.Load(0, 10);
    RunUntil(frame, 0.5f);
    EXPECT_TRUE(frame.beam.IsActive());
    EXPECT_NEAR(frame.beam.GetAlpha(), 0.5f, 0.02f);
    // Follows each manager's list from its head to the end mark -1 and compares addresses. The
    // beam is active by now, so its absence is not for want of a start.
    for (LayerManager* layers : {&frame.backLayers, &frame.depthLayers, &frame.frontLayers})
        for (std::int32_t i = layers->layers.head; i != -1; i = layers->layers.node(i).next)
            EXPECT_NE(layers->layers[i], &frame.beam);
}

TEST_F(FrameEffects, CanopyFrame1PullsTheCameraBackAndSettles)
{
    CanopyFrame1 frame;
    frame.Load(0, 10);
    // Pairs of seconds and expected zoom. One frame runs through them all, the last being the
    // panel's end.
    const float times[][2] = {{0.01f, 2.2f}, {3, 1.2f}, {6.5f, 1.1f}, {10, 1}};
    for (const auto& [t, zoom] : times) {
        RunUntil(frame, t);
        EXPECT_NEAR(frame.zoom, zoom, 0.01f) << "t " << t;
        EXPECT_EQ(frame.zoomWeight, 1);
    }
    EXPECT_NEAR(frame.zoomCentre.x, 640, 0.5f);
    EXPECT_NEAR(frame.zoomCentre.y, 384, 0.5f);
}

TEST_F(FrameEffects, CanopyFrame2DolliesTowardsTheEnchantress)
{
    CanopyFrame2 frame;
    frame.Load(0, 10);
    // The panel lasts from 0 to 10, so p is its progress. At p 0.25 the focal length is 800 - 50 =
    // 750, the view's depth offset 1250 and the zoom's weight 0.75; at the end the weight is 0.
    for (float p : {0.25f, 0.5f, 1.0f}) {
        RunUntil(frame, 10 * p);
        EXPECT_NEAR(frame.camera.focalLength, 800 - 200 * p, 0.5f) << "p " << p;
        EXPECT_NEAR(frame.camera.view.m43, 5000 * p, 10) << "p " << p;
        EXPECT_NEAR(frame.zoomWeight, 1 - p, 0.01f) << "p " << p;
    }
}

} // namespace
