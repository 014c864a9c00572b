/*
 * Checks a fire that burns on the pixels of a roots mask, unseen until StatueRootsRemoved is set,
 * then fades in, stops giving birth and dies out. Setup needs a mask with pixels of alpha 250 or
 * more, so AddRoots comes before it in the tests that want a fire. Particle counts and group
 * alphas are checked apart, since the fire is full of particles long before it can be seen.
 */
#include "Game/setpieces/phoenixrosefire.h"

#include "Game/effects/support/particlelist.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class PhoenixRoseFireTest : public SetPieceFixture {
protected:
    PhoenixRoseFire piece;

    PhoenixRoseFireTest()
    {
        AddTexture("fire8", 64, 64);
        AddTexture("star2", 32, 32);
        LoadWithFlags("", {"StatueRootsRemoved"});
    }

    // Roots of that opacity on a 4 x 2 mask, around a transparent middle.
    void AddRoots(std::uint8_t alpha) { AddMask("nav.mask.statueroots", 4, 2, {alpha, 0, 0, alpha, 0, alpha, 0, 0}); }

    // The alpha of the whole group, which can be 0 while its particles live.
    float FireAlpha() const { return piece.emitter.GetGroupAlpha(PhoenixRoseFire::fireGroup); }
};

TEST_F(PhoenixRoseFireTest, StaysIdleWithoutRootsToBurnOrWhenTheyAreGone)
{
    piece.Setup();
    EXPECT_FALSE(piece.IsActive()) << "no mask";
    // 249 is one below the limit, so the mask is found but offers no pixel to burn on; the next
    // test uses 250, the lowest that does.
    AddRoots(249);
    piece.Setup();
    EXPECT_FALSE(piece.IsActive()) << "no pixel of alpha 250";
    SetFlag(u"StatueRootsRemoved");
    piece.Setup();
    EXPECT_FALSE(piece.IsActive()) << "already burnt";
}

TEST_F(PhoenixRoseFireTest, BurnsUnseenOnTheRootsUntilTheFlag)
{
    AddRoots(250);
    piece.Setup();
    ASSERT_TRUE(piece.IsActive());
    for (int i = 0; i < 60; ++i)
        Step(piece);
    // A second of burning has filled the group, though its alpha is still 0: the flag will reveal
    // a fire already going instead of starting one.
    EXPECT_GT(piece.emitter.GetGroupParticleCount(PhoenixRoseFire::fireGroup), 100);
    EXPECT_EQ(FireAlpha(), 0);
    EXPECT_EQ(piece.emitter.GetGroupAlpha(PhoenixRoseFire::sparkGroup), 0);
    // The positions are compared exactly after 60 frames, so this also holds the fire's particles
    // to the pixels they were born on.
    for (const Particle* p : ParticlesOf(piece.emitter, PhoenixRoseFire::fireGroup)) {
        // Born on the pixels (0, 0), (3, 0) or (1, 1) of the mask laid at (87, 174).
        const bool onRoot = (p->position.x == 87 && p->position.y == 174) ||
                            (p->position.x == 90 && p->position.y == 174) ||
                            (p->position.x == 88 && p->position.y == 175);
        EXPECT_TRUE(onRoot) << p->position.x << ", " << p->position.y;
    }
}

TEST_F(PhoenixRoseFireTest, FadesInOverAQuarterSecondAndStopsBirthsAfterTwo)
{
    AddRoots(255);
    piece.Setup();
    Step(piece);
    SetFlag(u"StatueRootsRemoved");
    Step(piece);
    ASSERT_EQ(piece.state, PhoenixRoseFire::stateBurning);
    EXPECT_EQ(FireAlpha(), 0) << "the phase acts from the next frame";
    for (int i = 0; i < 7; ++i)
        Step(piece);
    // The alpha rises by 4 a second, so seven frames give 7/60 * 4, about 0.467.
    EXPECT_NEAR(FireAlpha(), 7.0f / 60 * 4, 1e-4f);
    // Nine more make 16 frames, 0.267 s. That is one more than the 15 of a quarter second, whose
    // sum could fall just short, and the alpha must stop at exactly 1.
    for (int i = 0; i < 9; ++i)
        Step(piece);
    EXPECT_EQ(FireAlpha(), 1) << "full 0.25 s later";

    // Starts with the 16 frames already stepped since burning began, so the total can be held
    // against 2 s. The bound of 3 ends the loop if the state never changes.
    float burnt = 16.0f / 60;
    while (piece.state == PhoenixRoseFire::stateBurning && burnt < 3) {
        Step(piece);
        burnt += 1.0f / 60;
    }
    EXPECT_NEAR(burnt, 2, 1.5f / 60);
    EXPECT_EQ(piece.emitter.GetSourceCount(), 0);
    // With no sources left the count can only stay or fall. Each frame is compared with the one
    // before, so a single late birth shows even while others die.
    std::int32_t count = piece.emitter.GetParticleCount();
    for (int frame = 0; piece.IsActive(); ++frame) {
        ASSERT_LT(frame, 1800) << "the fire's last particles outlive 30 s";
        Step(piece);
        ASSERT_LE(piece.emitter.GetParticleCount(), count) << "a particle born after the fire";
        count = piece.emitter.GetParticleCount();
    }
    // The piece may go idle only when its last particle is gone, not while some are still in the
    // air.
    EXPECT_EQ(count, 0);
}

// Burning unseen on the roots, then shown and burnt out.
TEST_F(PhoenixRoseFireTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/phoenixrosefire.draws", "PhoenixRoseFire");
    driver.course = &course;
    AddRoots(255);
    piece.Setup();
    Step(piece);
    course.Note("roots removed");
    SetFlag(u"StatueRootsRemoved");
    // Up to 600 frames for the fire to burn out; if it is still active then, the assertion stops
    // the test before the course is checked.
    for (int i = 0; i < 600 && piece.IsActive(); ++i)
        Step(piece);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
