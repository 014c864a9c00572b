/*
 * Takes a set of gears through setup, random spark bursts and drawing. Speeds are read straight
 * after setup, the bursts come from stepping the update by hand with a seeded generator, and the
 * drawing goes through the test bed's frames, where a recorded course is checked at the end.
 */
#include "Game/gameui/menugears.h"

#include "Strevan/Common/rngtwister.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

namespace {

using MenuGearsTest = UITestBed;

TEST_F(MenuGearsTest, MeshingGearsTurnAgainstTheirDriverBySize)
{
    MenuGears gears;
    gears.Setup();
    ASSERT_EQ(gears.gears.count, 7);
    // The signs alternate because meshing wheels turn opposite ways. The second gear is the faster
    // by 0.2904 / 0.2618, about 1.11.
    EXPECT_NEAR(gears.gears[0].speed, -0.2618f, 1e-4f);
    EXPECT_NEAR(gears.gears[1].speed, 0.2904f, 1e-4f);
    EXPECT_NEAR(gears.gears[2].speed, -0.4563f, 1e-4f);
    EXPECT_EQ(gears.emitters.count, 4);
    EXPECT_TRUE(gears.IsActive());
    gears.Stop();
    EXPECT_FALSE(gears.IsActive());
}

TEST_F(MenuGearsTest, SeededBurstsNeverRepeatAGearSoundBackToBack)
{
    globalRng.Seed(49);
    MenuGears gears;
    gears.Setup();
    int bursts = 0;
    int previous = -1;
    for (int frame = 0; bursts < 60; ++frame) {
        ASSERT_LT(frame, 60 * 600) << "fewer than 60 bursts in ten minutes";
        float timers[4];
        for (int i = 0; i < 4; ++i)
            timers[i] = gears.emitters[i].timer;
        gears.Update(frameSeconds);
        int burstNow = 0;
        // A timer left lower than before the update counts as a burst, so this relies on the
        // timers running upwards in between.
        for (int i = 0; i < 4; ++i)
            burstNow += gears.emitters[i].timer < timers[i] ? 1 : 0;
        if (burstNow == 0)
            continue;
        bursts += burstNow;
        // Only a frame with a single burst shows its sound; one with more hides the order.
        if (burstNow == 1 && previous >= 0) {
            EXPECT_NE(gears.lastSound, previous) << "burst " << bursts;
        }
        // After a frame with several bursts the last sound's predecessor is unknown, so -1 skips
        // the next comparison.
        previous = burstNow == 1 ? gears.lastSound : -1;
        EXPECT_GE(gears.lastSound, 0);
        EXPECT_LT(gears.lastSound, MenuGears::gearSoundCount);
    }
}

// Fading in under the dialog's alpha, turning, a few bursts of sparks, then stopped.
TEST_F(MenuGearsTest, DrawsTheGearsTurningAndTheirSparks)
{
    AddTexture("ui_dialog", 1024, 1024);
    AddSounds({"sfx.ui.gear1", "sfx.ui.gear2", "sfx.ui.gear3", "sfx.ui.gear4"});
    MenuGears gears;
    gears.Setup();
    DrawCourse drawn(shader, "Game/gameui/records/menugears.draws", "MenuGears");
    course = &drawn;
    const UIWidget widget{[] {}, [&](float seconds) { gears.Update(seconds); }, &gears};
    drawn.Note("alpha rising to 1 over 0.3 s");
    // Frame 18 sets exactly 18 / 18 = 1, and the 102 frames after it complete two seconds.
    for (int frame = 1; frame <= 18; ++frame) {
        gears.SetAlpha(static_cast<float>(frame) / 18);
        Frame({widget});
    }
    Frames({widget}, 102);
    drawn.Note("stopped");
    gears.Stop();
    Frames({widget}, 6);
    drawn.Check();
}

} // namespace
