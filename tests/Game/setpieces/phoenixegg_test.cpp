/*
 * Checks an egg that appears on a sparkling crest, grows wings of fire and fades once it is taken.
 * PhoenixWandAcquired lets the piece show at all, PurpleEggCreated brings the egg and
 * PurpleEggAcquired takes it away. A flag set before SetUpEgg describes the scene as entered, so
 * its effect is there at once; set afterwards, it is an event that the next step takes up. Crest
 * and wings have emitters of their own, so the crest can die down while the wings flap.
 */
#include "Game/setpieces/phoenixegg.h"

#include "Game/effects/support/particlelist.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PhoenixEggTest : public SetPieceFixture {
protected:
    PhoenixEgg piece;
    const Vector3 eggAt{278, 372, 0};
    const Vector3 maskAt{233, 323, 0};

    PhoenixEggTest()
    {
        for (const char* name : {"nav.phoenixegg1", "fire3", "snow", "star6"})
            AddTexture(name, 64, 96);
        LoadWithFlags("", {"PhoenixWandAcquired", "PurpleEggCreated", "PurpleEggAcquired"});
    }

    // Both positions go in by address and are members, so they last through the whole test.
    // Another mask name lets a test ask for one that was never added.
    void SetUpEgg(const char* mask = "nav.mask.phoenixcrest1")
    {
        piece.Setup("nav.phoenixegg1", &eggAt, mask, &maskAt, WideString(u"PurpleEggCreated"),
                    WideString(u"PurpleEggAcquired"));
    }
    float EggAlpha() const { return piece.egg.GetAlpha(0); }
};

TEST_F(PhoenixEggTest, ShownOnlyWithTheWandAndUntilTaken)
{
    const struct {
        bool wand;
        bool created;
        bool acquired;
        bool active;
    } cases[] = {{false, false, false, false}, {false, true, false, false}, {true, false, false, true},
                 {true, true, false, true},    {true, true, true, false}};
    // One piece serves all the cases, so each round writes all three flags, the false ones too,
    // and sets the piece up again.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wand) + std::to_string(c.created) + std::to_string(c.acquired));
        SetFlag(u"PhoenixWandAcquired", c.wand);
        SetFlag(u"PurpleEggCreated", c.created);
        SetFlag(u"PurpleEggAcquired", c.acquired);
        SetUpEgg();
        EXPECT_EQ(piece.IsActive(), c.active);
        // Draws left from the round before would count as this one's, so the list is emptied just
        // before the step.
        driver.draws.clear();
        Step(piece);
        EXPECT_EQ(!driver.draws.empty(), c.active) << "no egg and no sparkle";
    }
}

TEST_F(PhoenixEggTest, CreatedBeforeEntryTheEggIsThereWithItsWingsAtOnce)
{
    SetFlag(u"PhoenixWandAcquired");
    SetFlag(u"PurpleEggCreated");
    SetUpEgg();
    // Checked before any step: the set-up itself puts the egg at full alpha and fills the crest
    // with sparkles.
    EXPECT_EQ(EggAlpha(), 1);
    EXPECT_GT(piece.crestEmitter.GetGroupParticleCount(PhoenixEgg::sparkleGroup), 0) << "pre-run";
    Step(piece);
    EXPECT_EQ(piece.fireEmitter.GetGroupAlpha(PhoenixEgg::leftWingGroup), 1) << "no fade-in";
    EXPECT_EQ(piece.fireEmitter.GetGroupAlpha(PhoenixEgg::rightWingGroup), 1);
    EXPECT_EQ(piece.crestEmitter.CountSources(PhoenixEgg::sparkleGroup), 0) << "the crest stops sparkling";
    EXPECT_GT(piece.crestEmitter.GetGroupParticleCount(PhoenixEgg::sparkleGroup), 0) << "its sparkles live on";
    // The wings have their full alpha after one step, but their particles are looked for only
    // after three.
    Step(piece);
    Step(piece);
    EXPECT_GT(piece.fireEmitter.GetGroupParticleCount(PhoenixEgg::leftWingGroup), 0) << "flapping at once";
    EXPECT_GT(piece.fireEmitter.GetGroupParticleCount(PhoenixEgg::rightWingGroup), 0);
}

TEST_F(PhoenixEggTest, FadesInWhenCreatedAndOutWhenTaken)
{
    SetFlag(u"PhoenixWandAcquired");
    SetUpEgg();
    Step(piece);
    EXPECT_EQ(EggAlpha(), 0);
    SetFlag(u"PurpleEggCreated");
    // This step takes up the flag and isn't counted; the fade then needs 12 frames, 12/60 = 0.2 s,
    // give or take one for rounding.
    Step(piece);
    int frames = 0;
    while (EggAlpha() < 1 && frames < 60) {
        Step(piece);
        ++frames;
    }
    EXPECT_NEAR(frames, 12, 1) << "0.2 s";
    SetFlag(u"PurpleEggAcquired");
    // The fade out is timed in the same way, from the step that enters the fading state.
    Step(piece);
    ASSERT_EQ(piece.state, PhoenixEgg::stateFading);
    frames = 0;
    while (piece.IsActive() && frames < 60) {
        Step(piece);
        ++frames;
    }
    EXPECT_NEAR(frames, 12, 1);
    EXPECT_EQ(EggAlpha(), 0);
}

TEST_F(PhoenixEggTest, TakenBeforeItWasCreatedItGoesUnseen)
{
    SetFlag(u"PhoenixWandAcquired");
    SetUpEgg();
    Step(piece);
    SetFlag(u"PurpleEggAcquired");
    // The egg's alpha is still 0 when fading begins, so there is nothing to fade and the next step
    // stops the piece instead of running the 0.2 s.
    Step(piece);
    EXPECT_EQ(piece.state, PhoenixEgg::stateFading);
    EXPECT_EQ(EggAlpha(), 0);
    Step(piece);
    EXPECT_FALSE(piece.IsActive()) << "stopped on its first timed frame";
    Steps(piece, 5);
    EXPECT_FALSE(piece.IsActive());
}

TEST_F(PhoenixEggTest, TheCrestSparklesOnItsSolidPixelsOrOverTheEggsBox)
{
    SetFlag(u"PhoenixWandAcquired");
    // At least 250 only at (1, 0) and (2, 1).
    AddMask("nav.mask.phoenixcrest1", 3, 2, {0, 250, 249, 10, 0, 255});
    // The mask has to be there before the set-up, which already gives birth to the sparkles read
    // below.
    SetUpEgg();
    const auto sparkles = ParticlesOf(piece.crestEmitter, PhoenixEgg::sparkleGroup);
    ASSERT_FALSE(sparkles.empty());
    for (const Particle* p : sparkles) {
        // The mask is laid at (233, 323), so its pixel (1, 0) falls on (234, 323) and (2, 1) on
        // (235, 324). A sparkle at (235, 323) would come from the pixel of 249, one below the
        // limit.
        const bool onCrest = (p->position.x == 234 && p->position.y == 323) || (p->position.x == 235 && p->position.y == 324);
        EXPECT_TRUE(onCrest) << p->position.x << ", " << p->position.y;
    }

    SetUpEgg("nav.mask.missing");
    // Without a mask the sparkles fill a rectangle of the egg picture's size, 64 x 96, but at the
    // mask's position and not the egg's. Its corner is in centre and its middle, (265, 371), in
    // directionPoint.
    EXPECT_EQ(piece.sparkleShader.shape, PositionGenerator::shapeRectangle);
    EXPECT_EQ(piece.sparkleShader.width, 64);
    EXPECT_EQ(piece.sparkleShader.height, 96);
    EXPECT_EQ(piece.sparkleShader.centre.x, 233);
    EXPECT_EQ(piece.sparkleShader.directionPoint.x, 233 + 32);
    EXPECT_EQ(piece.sparkleShader.directionPoint.y, 323 + 48);
}

// The crest sparkles, long enough for the sparkles of its set-up (3.5 to 4 s each) to give
// way to later ones; the egg is created, shows and is taken.
TEST_F(PhoenixEggTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/phoenixegg.draws", "PhoenixEgg");
    driver.course = &course;
    SetFlag(u"PhoenixWandAcquired");
    AddMask("nav.mask.phoenixcrest1", 3, 2, {0, 250, 249, 10, 0, 255});
    SetUpEgg();
    Steps(piece, 30);
    course.PassUnseen(3.5, 0.5f);
    // Five seconds outlast even the sparkles of 4 s, so those of the set-up are gone before the
    // egg is created.
    Steps(piece, 5 * 60);
    course.PassUnseen(0, 0.1f);
    course.Note("egg created");
    SetFlag(u"PurpleEggCreated");
    Steps(piece, 90);
    course.Note("egg taken");
    SetFlag(u"PurpleEggAcquired");
    StepUntilIdle(piece, 600);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

// Entered once the egg was created: the egg and its wings at full strength from the first
// frame, the crest's last sparkles dying away without new ones.
TEST_F(PhoenixEggTest, DrawsAnEggCreatedBeforeEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/phoenixeggentered.draws", "PhoenixEgg", 0.25f);
    driver.course = &course;
    SetFlag(u"PhoenixWandAcquired");
    SetFlag(u"PurpleEggCreated");
    AddMask("nav.mask.phoenixcrest1", 3, 2, {0, 250, 249, 10, 0, 255});
    course.Note("entered with PurpleEggCreated set");
    SetUpEgg();
    // Again longer than a sparkle's 4 s, so the course runs past the end of the crest's last ones.
    Steps(piece, 5 * 60);
    course.Check();
}

} // namespace
