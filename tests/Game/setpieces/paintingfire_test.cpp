/*
 * Follows the fire at the painting from waiting through catching and burning to smouldering, by
 * way of the alphas, sources and particle counts of its emitter. DiningFireLit starts the fire and
 * DiningPaintingBurned is set by the piece 2 s into the burning. Setup reads both: a burned
 * painting shows nothing, while a lit fire that hasn't yet burned it starts from the beginning.
 */
#include "Game/setpieces/paintingfire.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class PaintingFireTest : public SetPieceFixture {
protected:
    PaintingFire piece;

    PaintingFireTest()
    {
        for (const char* name : {"nav.painting", "lava", "cloud4", "fire8"})
            AddTexture(name, 64, 64);
        LoadWithFlags("", {"DiningFireLit", "DiningPaintingBurned"});
    }

    float Smoke() const { return piece.emitter.GetGroupAlpha(PaintingFire::smokeGroup); }
    // Quarter-second frames keep the timer exact.
    void Quarters(int count)
    {
        // A quarter is a power of two, so eight of them add up to exactly 2 s, where summed
        // sixtieths could land just beside a threshold.
        Steps(piece, count, 0.25f);
    }
};

TEST_F(PaintingFireTest, ABurnedPaintingIsGoneAndAFireLeftEarlyPlaysAgain)
{
    // With both flags set, the burned painting wins over the lit fire.
    SetFlag(u"DiningPaintingBurned");
    SetFlag(u"DiningFireLit");
    piece.Setup();
    EXPECT_FALSE(piece.IsActive()) << "burned: nothing, not even the painting";

    SetFlag(u"DiningPaintingBurned", false);
    piece.Setup();
    ASSERT_TRUE(piece.IsActive());
    Step(piece);
    EXPECT_EQ(piece.state, PaintingFire::stateCatching);
    EXPECT_EQ(piece.emitter.GetGroupParticleCount(PaintingFire::sparkGroup), 50) << "from the burst";
}

TEST_F(PaintingFireTest, TheFireBurnsThePaintingAndSmouldersOn)
{
    piece.Setup();
    Quarters(4);
    EXPECT_EQ(piece.state, PaintingFire::stateWaiting);
    EXPECT_EQ(Smoke(), 0);
    SetFlag(u"DiningFireLit");
    // This quarter takes up the flag. The eight after it make 2 s of catching, and the change to
    // burning comes in the quarter that follows them.
    Quarters(1);
    Quarters(8);
    EXPECT_EQ(piece.emitter.CountSources(PaintingFire::emberGroup), 0) << "no embers before 2 s";
    Quarters(1);
    ASSERT_EQ(piece.state, PaintingFire::stateBurning);
    EXPECT_EQ(piece.emitter.CountSources(PaintingFire::emberGroup), 1);

    Quarters(4); // 1 s of burning
    // The first flame gives 8 particles in its first second. The second has had 0.85 s, which at
    // the same rate makes 6.8, so 6 whole ones.
    EXPECT_EQ(piece.flames[0].emitted, 8);
    EXPECT_EQ(piece.flames[1].emitted, 6) << "0.15 s behind";
    EXPECT_EQ(piece.painting.GetAlpha(0), 1);
    // Seven quarters of burning are 1.75 s, still short of the flag; the eighth reaches 2 s.
    Quarters(3);
    EXPECT_FALSE(IsFlagSet(u"DiningPaintingBurned"));
    Quarters(1);
    EXPECT_TRUE(IsFlagSet(u"DiningPaintingBurned")) << "at 2 s of burning";
    EXPECT_EQ(piece.painting.GetAlpha(0), 1) << "and fading after";

    Quarters(8); // 4 s
    const ParticleShader0& flame = piece.flames[0].shader;
    EXPECT_EQ(flame.shape, PositionGenerator::shapeEllipse);
    EXPECT_FALSE(flame.filled);
    EXPECT_FLOAT_EQ(flame.width, 98) << "radius 49";
    // The field holds the corner of the ellipse's box, not its middle: 260 - 49 = 211 across and
    // 170 - 49 = 121 down.
    EXPECT_FLOAT_EQ(flame.centre.x, 260 - 49);
    EXPECT_FLOAT_EQ(flame.centre.y, 170 - 49);
    EXPECT_EQ(piece.painting.GetAlpha(0), 0);

    Quarters(3);
    ASSERT_EQ(piece.state, PaintingFire::stateSmouldering);
    EXPECT_EQ(piece.emitter.CountSources(PaintingFire::emberGroup), 0);
    // Ten more seconds show that smouldering doesn't end by itself: the piece stays active and its
    // smoke keeps its alpha.
    Quarters(40);
    EXPECT_TRUE(piece.IsActive());
    EXPECT_FLOAT_EQ(Smoke(), 0.3f) << "thin smoke stays";
}

// The fire catches, burns the painting away and smoulders on, for twice the longest life of
// its smoke (5.5 s).
TEST_F(PaintingFireTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/paintingfire.draws", "PaintingFire", 1);
    driver.course = &course;
    piece.Setup();
    Quarters(2);
    course.Note("fire lit");
    SetFlag(u"DiningFireLit");
    for (int i = 0; i < 900 && piece.state != PaintingFire::stateSmouldering; ++i)
        Step(piece);
    ASSERT_EQ(piece.state, PaintingFire::stateSmouldering);
    Steps(piece, 11 * 60);
    course.Check();
}

// Left a second after the fire was lit and entered again: the whole fire plays again from
// its burst. Once the painting has burned, a further entry shows nothing.
TEST_F(PaintingFireTest, DrawsAFireLeftEarlyPlayingAgain)
{
    DrawCourse course(shader, "Game/setpieces/records/paintingfireagain.draws", "PaintingFire", 0.5f);
    driver.course = &course;
    piece.Setup();
    course.Note("fire lit");
    SetFlag(u"DiningFireLit");
    // One second is well before the painting burns, so DiningPaintingBurned is still unset when
    // the piece is stopped, and Setup starts the fire anew.
    Quarters(4);
    course.Note("left and entered again");
    piece.Stop();
    piece.Setup();
    for (int i = 0; i < 900 && !IsFlagSet(u"DiningPaintingBurned"); ++i)
        Step(piece);
    ASSERT_TRUE(IsFlagSet(u"DiningPaintingBurned"));
    course.Note("left and entered after the painting burned");
    piece.Stop();
    piece.Setup();
    Quarters(4);
    course.Check();
}

} // namespace
