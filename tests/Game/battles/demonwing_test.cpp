#include "Game/battles/demonwing.h"

#include "Engine/spritevertex.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"
#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A pair of wings as the guardian sets them up, on the shared vertex buffers.
class DemonWingTest : public SetPieceFixture {
protected:
    DemonWing left;
    DemonWing right;
    const Vector3 position{640, 300, 1400};

    DemonWingTest() { AddGrid("nav.demonwings", 1024, 512); }

    // pivot: on a grid corner, the shoulder vertex there is exact.
    void SetUpPair(Vector2 pivot = {448, 320})
    {
        left.Setup(true, &position, &pivot);
        right.Setup(false, &position, &pivot);
        left.partner = &right;
        right.partner = &left;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            driver.Frame({&left, &right});
    }

    // The vertex the mesh writes for grid point (i, row line), as the last update left it.
    SpriteVertex MeshPoint(const DemonWing& wing, int i, int line) const
    {
        const int j = line == 0 ? 0 : line - 1;
        const int k = line == 0 ? 1 : 0;
        return shader.VertexAt<SpriteVertex>(sharedVertexKey, wing.firstVertex + 2 * ((wing.columns + 1) * j + i) + k);
    }

    // Updates the wing with the buffers open, as a frame would, without a flush.
    void UpdateOpen(DemonWing& wing) { driver.Write([&] { wing.Update(frameSeconds); }); }
};

TEST_F(DemonWingTest, StaysFrozenWithItsFirstTargetsUntilABeatIsAsked)
{
    SetUpPair();
    Frames(120);
    for (const DemonWing* wing : {&left, &right}) {
        EXPECT_EQ(wing->state, DemonWing::stateResting);
        EXPECT_EQ(wing->angles[DemonWing::swing], 0);
        EXPECT_EQ(wing->angles[DemonWing::twist], 0);
        // Out to the wing's own side: the left one to positive angles.
        EXPECT_GT(-wing->side * wing->targets[DemonWing::swing], DegToRad(27));
        EXPECT_LT(-wing->side * wing->targets[DemonWing::swing], DegToRad(36));
    }
    left.BeatFor(3);
    right.BeatFor(3);
    Frames(30);
    EXPECT_GT(left.angles[DemonWing::swing], 0);
    EXPECT_LT(right.angles[DemonWing::swing], 0);
}

// Whichever wing comes back to rest first starts the next beat of both; a wing reaching
// its outward target leaves the other alone.
TEST_F(DemonWingTest, TheFirstWingBackTurnsTheOtherBack)
{
    const struct {
        const char* name;
        float previousTarget; // of the left wing
        float target;
        float angle;
        bool rightTurnsBack;
    } cases[] = {
        {"back at rest", 0.5f, 0, -0.001f, true},
        {"out at its target", 0, 0.5f, 0.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpPair();
        Frames(1);
        const float rightTarget = right.targets[DemonWing::swing];
        ASSERT_NE(rightTarget, 0);
        right.angles[DemonWing::swing] = rightTarget / 2;
        left.previousTargets[DemonWing::swing] = c.previousTarget;
        left.targets[DemonWing::swing] = c.target;
        left.angles[DemonWing::swing] = c.angle;
        UpdateOpen(left);
        EXPECT_EQ(right.targets[DemonWing::swing] == 0, c.rightTurnsBack);
        EXPECT_EQ(left.targets[DemonWing::swing] == 0, !c.rightTurnsBack) << "the wing itself turns too";
    }
}

TEST_F(DemonWingTest, TheShoulderStaysWhileTheTipBends)
{
    SetUpPair();
    Frames(1);
    const SpriteVertex restTip = MeshPoint(left, 0, 8);
    const SpriteVertex restNeck = MeshPoint(left, 7, 6); // a cell below the shoulder
    left.BeatFor(5);
    Frames(40);
    const float swing = std::fabs(left.angles[DemonWing::swing]);
    ASSERT_GT(swing, 0.05f);
    const SpriteVertex shoulder = MeshPoint(left, 7, 5); // (448, 320) of the wing picture
    EXPECT_NEAR(shoulder.x, position.x, 1e-3f);
    EXPECT_NEAR(shoulder.y, position.y, 1e-3f);
    EXPECT_NEAR(shoulder.z, position.z, 1e-3f);
    // 64 pixels out, a rigid turn would move it by about 64 x the angle; it bends by a tenth.
    const SpriteVertex neck = MeshPoint(left, 7, 6);
    EXPECT_LT(std::hypot(neck.x - restNeck.x, neck.y - restNeck.y), 0.2f * 64 * swing);
    const SpriteVertex tip = MeshPoint(left, 0, 8);
    EXPECT_GT(std::hypot(tip.x - restTip.x, tip.y - restTip.y), 20);
}

TEST_F(DemonWingTest, ReservesOnceAndAgainAfterAFlush)
{
    SetUpPair();
    UpdateOpen(left);
    ASSERT_EQ(shader.requests.size(), 1u);
    EXPECT_EQ(shader.requests[0].count, 144);
    EXPECT_EQ(shader.requests[0].group, 18);
    UpdateOpen(left);
    EXPECT_EQ(shader.requests.size(), 1u) << "the reservation is kept within a batch";
    shader.Flush();
    UpdateOpen(left);
    ASSERT_EQ(shader.requests.size(), 1u);
    EXPECT_EQ(left.batchGeneration, shader.GetBatchGeneration());
}

// Eight strips of sixteen triangles, textured from the grid; without room the wing draws
// nothing until a later update gets it.
TEST_F(DemonWingTest, DrawsItsStripsOnlyWithVertices)
{
    SetUpPair();
    shader.RequestVertices(sharedVertexKey, sharedVertices, 1); // the buffers are full
    Frames(1);
    EXPECT_EQ(left.firstVertex, -1);
    EXPECT_TRUE(driver.draws.empty());
    Frames(1);
    ASSERT_EQ(driver.draws.size(), 16u);
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(driver.draws[j].primitiveType, 5);
        EXPECT_EQ(driver.draws[j].primitiveCount, 16);
        EXPECT_EQ(driver.draws[j].firstVertex, left.firstVertex + 18 * j);
        EXPECT_EQ(driver.draws[j].state, 3);
        EXPECT_NE(driver.draws[j].texture, nullptr);
    }
}

TEST_F(DemonWingTest, WithoutItsPictureTheWingIsUntexturedOverAFiveHundredPixelSquare)
{
    host.loader.UnloadAll();
    SetUpPair();
    Frames(1);
    ASSERT_EQ(driver.draws.size(), 16u);
    EXPECT_EQ(driver.draws[0].state, 8);
    EXPECT_EQ(driver.draws[0].texture, nullptr);
    EXPECT_FLOAT_EQ(MeshPoint(right, 8, 8).u, (512.0f + 512) / 512);
    EXPECT_FLOAT_EQ(MeshPoint(right, 8, 8).v, 1);
}

TEST_F(DemonWingTest, FliesOffShrinkingAndStops)
{
    SetUpPair();
    Frames(1);
    left.state = right.state = DemonWing::stateFlyingOff;
    left.timer = right.timer = 0;
    Frames(10);
    EXPECT_EQ(left.scaleX, 0) << "gone within 0.15 s";
    EXPECT_LT(left.position.x, position.x);
    EXPECT_GT(right.position.x, position.x);
    EXPECT_LT(right.position.y, position.y);
    EXPECT_FALSE(std::isnan(MeshPoint(left, 8, 8).x)) << "a shrunk wing has no bend";
    Frames(79); // 1.5 s in all
    EXPECT_TRUE(left.IsActive());
    Frames(2);
    EXPECT_FALSE(left.IsActive());
    EXPECT_FALSE(right.IsActive());
}

// Each beat swings a wing out to 28 to 35 degrees on a spring of stiffness 2 to 2.8, twisting
// it to 38 to 45 degrees on one of 2.5 to 4.5, away from its side; the twist comes back on a
// spring of 1.8 to 2.8 once it arrives, the swing on one of 1.3 to 2 once it is out. Each
// wing draws these from its own generator, beat after beat, for 30 s of beating.
TEST_F(DemonWingTest, EachBeatDrawsItsAnglesAndStiffnessesFromTheirRanges)
{
    SetUpPair();
    left.BeatFor(30);
    right.BeatFor(30);
    const auto inRange = [](float value, float low, float high) { return value >= low - 1e-5f && value < high + 1e-5f; };
    std::int32_t outs = 0, backs = 0;
    for (float t = 0; t < 30; t += frameSeconds) {
        float swings[2], twists[2];
        for (int w = 0; w < 2; ++w) {
            const DemonWing& wing = w == 0 ? left : right;
            swings[w] = wing.targets[DemonWing::swing];
            twists[w] = wing.targets[DemonWing::twist];
        }
        Frames(1);
        for (int w = 0; w < 2; ++w) {
            const DemonWing& wing = w == 0 ? left : right;
            SCOPED_TRACE(std::string(w == 0 ? "left" : "right") + " at " + std::to_string(t) + " s");
            const float swing = wing.targets[DemonWing::swing], twist = wing.targets[DemonWing::twist];
            if (swing != swings[w] && swing != 0) {
                ++outs;
                EXPECT_TRUE(inRange(-wing.side * swing, DegToRad(28), DegToRad(35))) << swing;
                EXPECT_TRUE(inRange(wing.stiffness[DemonWing::swing], 2, 2.8f)) << wing.stiffness[DemonWing::swing];
                EXPECT_TRUE(inRange(-wing.side * twist, DegToRad(38), DegToRad(45))) << twist;
                EXPECT_TRUE(inRange(wing.stiffness[DemonWing::twist], 2.5f, 4.5f)) << wing.stiffness[DemonWing::twist];
            } else if (swing != swings[w]) {
                ++backs;
                EXPECT_TRUE(inRange(wing.stiffness[DemonWing::swing], 1.3f, 2)) << wing.stiffness[DemonWing::swing];
            }
            if (twist != twists[w] && twist == 0) {
                EXPECT_TRUE(inRange(wing.stiffness[DemonWing::twist], 1.8f, 2.8f)) << wing.stiffness[DemonWing::twist];
            }
        }
    }
    EXPECT_GE(outs, 10);
    EXPECT_GE(backs, 10);
}

// At rest, eight seconds of beats (a beat out and back takes about 3 s), then the flight off.
TEST_F(DemonWingTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/demonwing.draws", "DemonWing", 0.25f);
    driver.course = &course;
    SetUpPair();
    Frames(30);
    course.Note("beat for 8 s");
    left.BeatFor(8);
    right.BeatFor(8);
    Frames(570);
    course.Note("fly off");
    left.state = right.state = DemonWing::stateFlyingOff;
    left.timer = right.timer = 0;
    for (int i = 0; i < 150 && left.IsActive(); ++i)
        Frames(1);
    ASSERT_FALSE(left.IsActive());
    Frames(1);
    course.Check();
}

} // namespace
