/*
 * Checks the smashing of the cottage door from the Enchantress's appearance to the last of the
 * smoke. Setting CottageEnchantressShown after Setup starts a chain that runs on frame time: a
 * puff, a burst of shards a second later, the GardenDoorSmashed flag just after that, and then
 * idleness. If the flag is set before Setup, the piece stays idle and marks the door smashed
 * itself. The tests follow the chain through particle counts and through the screen transform that
 * carries the shake.
 */
#include "Game/setpieces/cottagedoor.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class CottageDoorTest : public SetPieceFixture {
protected:
    CottageDoor piece;

    CottageDoorTest()
    {
        AddTexture("cloud4", 128, 128);
        AddTexture("nav.woodshards", 128, 64);
        LoadWithFlags("", {"CottageEnchantressShown", "GardenDoorSmashed"});
    }

    std::int32_t Smoke() const { return piece.emitter.GetGroupParticleCount(CottageDoor::smokeGroup); }
    std::int32_t Shards() const { return piece.emitter.GetGroupParticleCount(CottageDoor::shardGroup); }
    // The zoom is added to m11, which is 1 at rest. It is at least 0.02 of the amplitude, so the
    // shake shows here even at moments when the sideways movement passes through zero.
    bool Shaken() { return shader.GetTransform(2).m11 != 1; }
};

TEST_F(CottageDoorTest, AnEnchantressSeenBeforeEntryLeavesTheDoorSmashedUnseen)
{
    SetFlag(u"CottageEnchantressShown");
    piece.Setup();
    EXPECT_FALSE(piece.IsActive());
    EXPECT_TRUE(IsFlagSet(u"GardenDoorSmashed"));
}

TEST_F(CottageDoorTest, TheDoorLiesUnderItsScreenPointDeepInTheView)
{
    piece.Setup();
    // 20000 / 800 = 25, so the 45 pixel offset of the smoke is 1125 units, which puts its centre
    // at x = 4275 and y = -1025.
    const float s = 25; // world units per pixel at depth 20000 through focal length 800
    EXPECT_FLOAT_EQ(piece.smokeShader.centre.x, 5400 - 45 * s);
    EXPECT_FLOAT_EQ(piece.smokeShader.centre.y, 100 - 45 * s);
    EXPECT_FLOAT_EQ(piece.smokeShader.centre.z, 20000);
    EXPECT_NEAR(piece.smokeShader.directionPoint.x, 5614, 0.01f);
    EXPECT_FLOAT_EQ(piece.smokeShader.directionPoint.y, 100);
    EXPECT_FLOAT_EQ(piece.smokeShader.directionPoint.z, 20000);
    EXPECT_FLOAT_EQ(piece.shardShader.centre.x, 5400 - 90 * s);
}

TEST_F(CottageDoorTest, PuffBurstAndFlagFollowTheEnchantressInTheirOrder)
{
    piece.Setup();
    Step(piece);
    SetFlag(u"CottageEnchantressShown");
    // This step only changes the state. The six puffs come with the next one, which is why the
    // count below is still 0.
    Step(piece);
    EXPECT_EQ(piece.state, CottageDoor::statePuff);
    EXPECT_EQ(Smoke(), 0) << "the puff waits for the next frame";
    Step(piece);
    EXPECT_EQ(Smoke(), 6);
    EXPECT_EQ(Shards(), 0);

    int frames = 0;
    while (Shards() == 0 && frames < 120) {
        Step(piece);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1) << "the burst a second after the puff";
    // The burst adds to the smoke as well as throwing shards: the group has grown by 18 since the
    // puff.
    EXPECT_EQ(Smoke(), 24);
    EXPECT_EQ(Shards(), 28);
    EXPECT_FALSE(IsFlagSet(u"GardenDoorSmashed"));

    frames = 0;
    while (!IsFlagSet(u"GardenDoorSmashed") && frames < 60) {
        Step(piece);
        ++frames;
    }
    // 0.1 s is six frames, and a delay that must be exceeded can take a seventh.
    EXPECT_GE(frames, 6) << "just over 0.1 s after the burst";
    EXPECT_LE(frames, 7);

    frames = 0;
    while (piece.IsActive() && frames < 10 * 60) {
        Step(piece);
        ++frames;
    }
    EXPECT_FALSE(piece.IsActive()) << "stops once the smoke has gone";
}

TEST_F(CottageDoorTest, TheShakeZoomsAboutTheDisplayCentreAndDiesAway)
{
    // The display is given a size other than 1280 x 768 so that the check of m41 below can tell
    // which width the shake is divided by.
    canvas.settings.width = 1600;
    canvas.settings.height = 900;
    ScreenSizes::Set(1280, 768, 1600, 900);
    piece.Setup();
    SetFlag(u"CottageEnchantressShown");
    Step(piece);
    Step(piece);
    EXPECT_FALSE(Shaken()) << "the shake starts in the frame after the puff";
    Step(piece);
    ASSERT_TRUE(Shaken());

    // At t = 2 s the amplitude is 0; halfway, k = 0.25: read the zoom and the shake back.
    for (int i = 0; i < 60 + 60; ++i)
        Step(piece);
    const float t = piece.shakeTime;
    ASSERT_GT(t, 0.9f);
    ASSERT_LT(t, 1.1f);
    const float left = 1 - t / 2;
    const float k = left * left;
    // At exactly t = 1 this gives 0.25 x 0.02 = 0.005 and a shake of 0. The real time is a little
    // off that, so the expected values are worked out from shakeTime itself.
    const float zoomX = k * (0.02f + 0.01f * (1 - std::cos(22 * pi * t)));
    const float shakeX = 8 * k * std::sin(25 * pi * t);
    const Matrix4& screen = shader.GetTransform(2);
    EXPECT_NEAR(screen.m11, 1 + zoomX, 1e-5f);
    // The display centre moves only by the shake: 2 x shake / display width in clip units.
    EXPECT_NEAR(screen.m41, 2 * shakeX / 1600, 1e-5f);

    // 70 frames are about 1.17 s, enough to pass the end at 2 s even from the earliest time
    // accepted above.
    for (int i = 0; i < 70; ++i)
        Step(piece);
    // This must be a copy. A reference would follow the next step's change, and the comparison
    // would then be of the matrix with itself.
    const Matrix4 last = shader.GetTransform(2);
    Step(piece);
    EXPECT_EQ(std::memcmp(&last, &shader.GetTransform(2), sizeof(Matrix4)), 0) << "nothing set once it is over";
    EXPECT_NEAR(last.m11, 1, 1e-4f);
}

// The Enchantress's puff at the door, the burst of shards a second later, the smoke
// clearing.
TEST_F(CottageDoorTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/cottagedoor.draws", "CottageDoor", 0.1f);
    driver.course = &course;
    piece.Setup();
    Step(piece);
    course.Note("set CottageEnchantressShown");
    SetFlag(u"CottageEnchantressShown");
    // The loop is capped at 15 s, and the assertion after it tells a finished piece from one that
    // ran into the cap.
    for (int i = 0; i < 15 * 60 && piece.IsActive(); ++i)
        Step(piece);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
