/*
 * Runs the enchantress's strike from Start to idle and checks its timing, its mirroring and its
 * restart. Start takes a place, a facing, a scale, a hold and a delay, and creates the streak's
 * wisps at once; Step then carries the piece through streak, fade-in, hold, strike and fade. The
 * tests read its state, bolts, emitters and wisp shaders directly, while two further tests compare
 * whole courses with recorded draws. The subtitle anchor is shared state that the piece moves
 * while it runs and puts back at its end.
 */
#include "Game/setpieces/enchantressinterfere.h"

#include "Game/gameui/menusystem.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class EnchantressInterfereTest : public SetPieceFixture {
protected:
    EnchantressInterfere piece;
    Vector3 where{780, 360, 10000};

    EnchantressInterfereTest()
    {
        for (const char* image : {"nav.enchantress", "fire6", "fire7", "snow", "star5"})
            AddTexture(image, 64, 64);
        AddGrid("lightning3", 64, 64);
        AddSound("sfx.enchantress", 1);
        AddSound("sfx.wandsuperhit", 0.5);
        LoadWithFlags("", {});
    }

    // The x of the first wisp of the streak, the one that starts farthest out.
    float FirstWispX()
    {
        // The list's head is used as a node index without a check, so the group must hold a wisp.
        // Right after Start it does, with no Step needed.
        const ParticleGroup& wisps = piece.wispEmitter.groups[EnchantressInterfere::broadWisps];
        return wisps.particles.node(wisps.particles.head).value.position.x;
    }
};

TEST_F(EnchantressInterfereTest, StrikesOnceAfterTheDelayTheFadeInAndTheHold)
{
    piece.Start(&where, 1, 0.5f, 6, 0.6f);
    EXPECT_EQ(GetSubtitleAnchor(), 670);
    float clock = 0;
    float struck = -1;
    int hits = 0;
    bool sounding = false;
    while (piece.IsActive() && clock < 20) {
        Step(piece);
        clock += EffectDriver::frameSeconds;
        if (struck < 0 && piece.bolts[0].IsActive())
            struck = clock;
        // A playing sound stays audible for many frames, so a hit is counted on the frame where it
        // goes from silent to playing.
        const bool now = Playing("sfx.wandsuperhit");
        if (now && !sounding) {
            ++hits;
            for (const SoundLog::Play& play : sound.Playing()) {
                if (play.name == "sfx.wandsuperhit") {
                    EXPECT_FLOAT_EQ(play.volume, 0.65f);
                }
            }
        }
        sounding = now;
    }
    // Each phase can end up to a frame late, and the lateness adds up, hence a tolerance of two
    // and a half frames.
    EXPECT_NEAR(struck, 7.8f, 2.5f * EffectDriver::frameSeconds) << "0.6 delay, 0.6 streak, 0.6 fade-in, 6 hold";
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(piece.IsActive()) << "stops once the wisps have gone";
    EXPECT_EQ(GetSubtitleAnchor(), 78);
}

TEST_F(EnchantressInterfereTest, FacingLeftMirrorsTheStreakAndTheDrift)
{
    const float h = 0.5f;
    const struct {
        float facing;
        float side;               // of the streak's start
        FloatRange broad, thin;   // drift along x
    } cases[] = {{1, -1, {-90 * h, -30 * h}, {-30 * h, 0}}, {-1, 1, {30 * h, 90 * h}, {0, 30 * h}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facing);
        piece.Start(&where, c.facing, h, 6, 0.6f);
        // At scale 0.5 the streak starts 200 from x = 780: at 580 facing right and 980 facing
        // left, give or take 8 of scatter. The extra 1e-3 absorbs float rounding.
        EXPECT_NEAR(FirstWispX(), where.x + c.side * 400 * h, 16 * h + 1e-3f);
        EXPECT_FLOAT_EQ(piece.wispShader.acceleration[0].min, c.broad.min);
        EXPECT_FLOAT_EQ(piece.wispShader.acceleration[0].max, c.broad.max);
        EXPECT_FLOAT_EQ(piece.thinWispShader.acceleration[0].min, c.thin.min);
        EXPECT_FLOAT_EQ(piece.thinWispShader.acceleration[0].max, c.thin.max);
        EXPECT_FLOAT_EQ(piece.wispShader.acceleration[1].min, c.facing > 0 ? -20 * h : 10 * h);
        // The start speed points along -x either way.
        EXPECT_NEAR(std::cos(piece.wispShader.angle.min), -1, 1e-6f);
    }
}

TEST_F(EnchantressInterfereTest, ASecondStartBeginsAfresh)
{
    piece.Start(&where, 1, 0.5f, 1, 0);
    // With a hold of 1 s and no delay the bolt is due after about 2.2 s, or 132 frames, so 600
    // leaves ample room and still ends a run that never strikes.
    for (int frame = 0; !piece.bolts[0].IsActive() && piece.IsActive(); ++frame) {
        ASSERT_LT(frame, 600) << "no bolt in 10 s";
        Step(piece);
    }
    ASSERT_EQ(piece.state, EnchantressInterfere::stateStruck);
    piece.Start(&where, 1, 0.5f, 1, 0);
    EXPECT_EQ(piece.state, EnchantressInterfere::stateStreak);
    // Even with a delay of 0 the timer begins below zero, by the 0.6 s that the timing test allots
    // to the streak.
    EXPECT_FLOAT_EQ(piece.timer, -0.6f);
    EXPECT_FALSE(piece.bolts[0].IsActive());
    EXPECT_FALSE(piece.bolts[1].IsActive());
    // Wisps left from the first run would push this count above 60, so it shows that Start clears
    // them before emitting.
    EXPECT_EQ(piece.wispEmitter.GetParticleCount(), 60) << "only the new streak: 40 broad and 20 thin";
    EXPECT_EQ(piece.auraEmitter.GetSourceCount(), 4) << "the wand sparks are back";
}

// As the bridge starts her: the streak, her fade-in, the hold, the strike and her fade.
TEST_F(EnchantressInterfereTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/enchantressinterfere.draws", "EnchantressInterfere", 0.5f);
    driver.course = &course;
    AddTexture("flare7", 64, 64); // the bolts' glow
    piece.Start(&where, 1, 0.5f, 6, 0.6f);
    // The cap of 20 s is well past the strike at 7.8 s; the assertion below tells a finished run
    // from one cut off by the cap.
    StepUntilIdle(piece, 20 * 60);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

// Facing left the streak comes in from the right; started again just after her strike,
// she begins afresh with a new streak and strikes once more.
TEST_F(EnchantressInterfereTest, DrawsACourseFacingLeftStartedAgain)
{
    DrawCourse course(shader, "Game/setpieces/records/enchantressinterfereleft.draws", "EnchantressInterfere", 0.25f);
    driver.course = &course;
    AddTexture("flare7", 64, 64);
    course.Note("start facing left, hold 1 s");
    piece.Start(&where, -1, 0.5f, 1, 0);
    for (int i = 0; i < 10 * 60 && piece.state != EnchantressInterfere::stateStruck; ++i)
        Step(piece);
    ASSERT_EQ(piece.state, EnchantressInterfere::stateStruck);
    course.Note("struck");
    // Half a second into the aftermath, so the second Start interrupts a run that has already
    // struck.
    Steps(piece, 30);
    course.Note("started again");
    piece.Start(&where, -1, 0.5f, 1, 0);
    StepUntilIdle(piece, 20 * 60);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
