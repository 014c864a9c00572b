/*
 * Steps the sword and stone piece through its rise, its resting state and the taking of the sword,
 * using a fixture that supplies textures, a sound and flags. Flags set before Setup decide how the
 * piece stands on entry, while flags set afterwards set off the rise or the fade during later
 * steps. The timing tests read the piece's fields and the screen transform, and the last two tests
 * check recorded draws.
 */
#include "Game/setpieces/armorysword.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"
#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ArmorySwordTest : public SetPieceFixture {
protected:
    ArmorySword piece;

    ArmorySwordTest()
    {
        for (const char* name : {"nav.pitmask", "nav.stone", "nav.sword", "lightbeam"})
            AddTexture(name, 128, 256);
        AddSound("sfx.swordrise", 6);
        LoadWithFlags("", {"HelmetsRestored", "ExcaliburRaised", "ExcaliburAcquired", "RevealSoulShard4"});
    }

    const Matrix4& Screen() { return shader.GetTransform(2); }
    // The comparison is exact because a screen at rest holds plain ones and zeros, so even a faint
    // leftover zoom or shift counts as movement.
    bool Still() { return Screen().m11 == 1 && Screen().m22 == 1 && Screen().m41 == 0 && Screen().m42 == 0; }
};

TEST_F(ArmorySwordTest, TheStoneRisesForFiveSecondsWhileTheScreenTrembles)
{
    SetFlag(u"HelmetsRestored");
    piece.Setup();
    // This step only starts the rise: the stone is still 300 below its resting place at 396, and
    // the rise's time counts from the next step.
    Step(piece, 0.25f);
    ASSERT_EQ(piece.state, ArmorySword::stateRising);
    EXPECT_TRUE(Playing("sfx.swordrise"));
    EXPECT_EQ(piece.stone.y, 396 + 300) << "still in the pit";
    EXPECT_TRUE(Still());

    Step(piece, 0.25f);
    // t = 0.25: q = 0.9025; the screen zooms about its centre and shakes.
    const float q = 0.9025f;
    const float zoomX = q * (0.02f + 0.002f * (1 - std::cos(23 * pi * 0.25f)));
    EXPECT_NEAR(Screen().m11, 1 + zoomX, 1e-5f);
    EXPECT_NEAR(piece.stone.y, 396 + 300 * q, 1e-3f);
    // The beam gains 0.5 a second, so it is full after 2 s, well before the stone arrives.
    EXPECT_NEAR(piece.beam.GetAlpha(), 0.125f, 1e-6f);

    // Eighteen steps add 4.5 s and reach 4.75 s; the single step after them lands on 5 s.
    Steps(piece, 18, 0.25f);
    EXPECT_FALSE(Still()) << "at 4.75 s";
    EXPECT_FALSE(IsFlagSet(u"ExcaliburRaised"));
    Step(piece, 0.25f);
    EXPECT_TRUE(Still()) << "the tremor ends in the frame the rise does";
    EXPECT_EQ(piece.state, ArmorySword::stateRaised);
    EXPECT_TRUE(IsFlagSet(u"ExcaliburRaised"));
    EXPECT_EQ(piece.stone.y, 396);
    EXPECT_EQ(piece.sword.y, 280);
    EXPECT_EQ(piece.beam.GetAlpha(), 1);
}

TEST_F(ArmorySwordTest, EnteredLaterTheSwordStandsOrIsGone)
{
    const struct {
        bool acquired;
        float shown;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acquired);
        SetFlag(u"HelmetsRestored");
        SetFlag(u"ExcaliburRaised");
        SetFlag(u"ExcaliburAcquired", c.acquired);
        piece.Setup();
        sound.sound.StopAll();
        Step(piece);
        EXPECT_EQ(piece.state, ArmorySword::stateRaised);
        EXPECT_FALSE(Playing("sfx.swordrise")) << "no second rise";
        EXPECT_TRUE(Still());
        EXPECT_EQ(piece.stone.y, 396);
        EXPECT_EQ(piece.sword.GetAlpha(0), c.shown);
        EXPECT_EQ(piece.beam.GetAlpha(), c.shown);
    }
}

TEST_F(ArmorySwordTest, TakingTheSwordFadesItQuicklyAndTheLightSlowly)
{
    SetFlag(u"ExcaliburRaised");
    piece.Setup();
    // One step with the sword still standing lets the fade start from full strength; with the flag
    // set before Setup the sword would be gone at once.
    Step(piece);
    SetFlag(u"ExcaliburAcquired");
    Steps(piece, 9);
    EXPECT_NEAR(piece.sword.GetAlpha(0), 0, 1e-6f) << "0.15 s";
    EXPECT_NEAR(piece.beam.GetAlpha(), 1 - 0.5f * 9 / 60, 1e-5f);
    // In all 129 frames, or 2.15 s, have passed since the taking, just beyond the beam's 2 s fade.
    Steps(piece, 120);
    EXPECT_EQ(piece.beam.GetAlpha(), 0);
    EXPECT_TRUE(piece.IsActive()) << "the stone stays";
}

// The stone rising out of its pit, then the sword taken and the beam fading.
TEST_F(ArmorySwordTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/armorysword.draws", "ArmorySword", 0.25f);
    driver.course = &course;
    piece.Setup();
    course.Note("set HelmetsRestored");
    SetFlag(u"HelmetsRestored");
    for (int i = 0; i < 10 * 60 && piece.state != ArmorySword::stateRaised; ++i)
        Step(piece);
    ASSERT_EQ(piece.state, ArmorySword::stateRaised);
    Steps(piece, 30);
    course.Note("set ExcaliburAcquired");
    SetFlag(u"ExcaliburAcquired");
    Steps(piece, 150);
    course.Check();
}

// Entered with the sword already raised: the stone and sword at rest under the full beam,
// until even its slowest ray (0.12 pi a second) has turned once; then the sword taken, and
// a later entry showing the stone alone.
TEST_F(ArmorySwordTest, DrawsTheRaisedSwordAtEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/armoryswordentered.draws", "ArmorySword", 0.25f);
    driver.course = &course;
    SetFlag(u"HelmetsRestored");
    SetFlag(u"ExcaliburRaised");
    course.Note("entered with ExcaliburRaised set");
    piece.Setup();
    Steps(piece, 60);
    course.PassUnseen(16, 0.5f);
    // The slowest ray needs 2 pi / 0.12 pi = 16.7 s for a turn; these 18 s and the second before
    // them cover it.
    Steps(piece, 18 * 60);
    course.PassUnseen(0, 0.25f);
    course.Note("set ExcaliburAcquired");
    SetFlag(u"ExcaliburAcquired");
    Steps(piece, 60);
    course.Note("entered again");
    // After 60 frames the beam is only half faded, so this entry has to clear it rather than find
    // it already dark.
    piece.Setup();
    Steps(piece, 30);
    course.Check();
}

} // namespace
