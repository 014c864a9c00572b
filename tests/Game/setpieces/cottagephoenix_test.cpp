/*
 * Tests the phoenix that rises once PhoenixRose is set: a delay, the swelling with a pulse of the
 * screen, the shedding of drops and the fading. Some tests let frames carry the piece through
 * these states. Others write its state and its pool of drops directly, to look at the sub-steps,
 * the forces between neighbours and a full pool on their own. The constructor has already called
 * Setup, so a test calls it again only to start afresh.
 */
#include "Game/setpieces/cottagephoenix.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class PhoenixAspectTest : public SetPieceFixture {
protected:
    PhoenixAspect piece;

    PhoenixAspectTest()
    {
        AddTexture("nav.phoenix", 256, 256);
        AddTexture("lava", 32, 32);
        AddSound("sfx.phoenixaspect", 3);
        LoadWithFlags("", {"PhoenixRose"});
        piece.Setup();
    }

    // The drops fall on their own from here on: no more are shed.
    void StartFading()
    {
        SetFlag(u"PhoenixRose");
        piece.state = PhoenixAspect::stateFading;
        piece.timer = 0;
    }

    // Overwrites a pool record with a live drop that stands alone. It counts itself as its one
    // contact, so its size sum begins at its own size. The values are given by position and must
    // keep to the order of the fields in Drop.
    PhoenixAspect::Drop& Place(std::int32_t index, Vector3 at, float size, Vector3 velocity = {})
    {
        PhoenixAspect::Drop& d = piece.drops[index];
        d = PhoenixAspect::Drop{at, velocity, {}, size, size, size, 1, 0, 10};
        return d;
    }
};

TEST_F(PhoenixAspectTest, TheRoseStartsTheSoundAtOnceAndTheSwellingAfterItsDelay)
{
    Step(piece);
    EXPECT_FALSE(Playing("sfx.phoenixaspect"));
    SetFlag(u"PhoenixRose");
    Step(piece);
    EXPECT_EQ(piece.state, PhoenixAspect::stateDelay);
    ASSERT_TRUE(Playing("sfx.phoenixaspect"));
    EXPECT_NEAR(StartTime("sfx.phoenixaspect"), -0.8f + EffectDriver::frameSeconds, 1e-3f);
    // The step that noticed the flag counts as the first frame, so the 48 frames of 0.8 s end at a
    // count of 49.
    int frames = 1;
    while (piece.state == PhoenixAspect::stateDelay && frames < 100) {
        EXPECT_EQ(piece.phoenix.scaleX, 0) << "frame " << frames;
        Step(piece);
        ++frames;
    }
    EXPECT_EQ(frames, 49) << "0.8 s at 60 frames a second";
    EXPECT_GT(piece.phoenix.scaleX, 0);

    bool pulsed = false;
    // The comparison relies on the states being numbered in the order they are played.
    while (piece.state < PhoenixAspect::stateShedding && frames < 400) {
        Step(piece);
        pulsed = pulsed || shader.GetTransform(2).m11 > 1;
        ++frames;
    }
    EXPECT_TRUE(pulsed);
    EXPECT_EQ(shader.GetTransform(2).m11, 1) << "the flash's last frame leaves the picture as it was";
    EXPECT_GT(piece.dropCount, 0);
}

TEST_F(PhoenixAspectTest, DropsMoveInFixedSubStepsCarryingTheRest)
{
    struct Case {
        float frame;
        int frames;
        float age; // of a drop after the frames
    };
    const Case cases[] = {
        {0.1f, 1, 2.0f / 30},          // two steps of 1/30 s, the rest carried
        {1.0f / 240, 1, 0},            // too short for a step
        {1.0f / 240, 2, 1.0f / 120},   // the carry makes one
        {1.0f / 60, 3, 3.0f / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        SetFlag(u"PhoenixRose", false);
        // Setup has to clear stepCarry between cases. The first case leaves about 0.033 s in it,
        // which would be enough to make a step in the second, where none is expected.
        piece.Setup();
        StartFading();
        Place(0, {100, 100, 0}, 16);
        for (int i = 0; i < c.frames; ++i)
            Step(piece, c.frame);
        EXPECT_NEAR(piece.drops[0].age, c.age, 1e-6f);
        // Age and carry together must equal the time played, so no part of a frame is lost or
        // counted twice.
        EXPECT_NEAR(piece.drops[0].age + piece.stepCarry, c.frame * static_cast<float>(c.frames), 1e-6f);
    }
}

TEST_F(PhoenixAspectTest, NeighboursPullTouchOrLeaveAlone)
{
    // Two drops of size 16: contact within 7.68 px, cohesion up to 8.96 px.
    struct Case {
        float gap;
        std::int32_t contacts;
        bool pulled;
    };
    // A drop counts itself, so 1 means no contact and 2 means the pair touches. At 0.5 px the pair
    // is left alone just as at 10 px: drops that almost coincide neither touch nor pull.
    const Case cases[] = {{0.5f, 1, false}, {2, 2, false}, {8.5f, 1, true}, {10, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        piece.Setup();
        Place(0, {100, 100, 0}, 16, {0, 50, 0});
        Place(1, {100 + c.gap, 100, 0}, 16, {50, 0, 0});
        // One call updates both drops of the pair, as the check of the second drop's contacts
        // shows.
        piece.AccumulateDropForces(0);
        const PhoenixAspect::Drop& a = piece.drops[0];
        EXPECT_EQ(a.contacts, c.contacts);
        EXPECT_EQ(piece.drops[1].contacts, c.contacts);
        EXPECT_EQ(a.sizeSum, 16.0f * static_cast<float>(c.contacts));
        EXPECT_EQ(a.force.x > 0, c.pulled) << "drawn toward the other";
        // With neither contact nor pull the force must be exactly zero. A touching pair is only
        // required not to be drawn together.
        if (c.contacts == 1 && !c.pulled) {
            EXPECT_EQ(a.force.x, 0);
        }
    }
}

TEST_F(PhoenixAspectTest, AFullPoolSpendsTheDropsOwed)
{
    SetFlag(u"PhoenixRose");
    piece.state = PhoenixAspect::stateShedding;
    // Every record is made live, so there is no free one for a new drop.
    for (std::int32_t i = 0; i < piece.drops.count; ++i)
        Place(i, {0, 0, 0}, 16);
    piece.emitCarry = 0.5f;
    Step(piece, 0.1f);
    // 0.5 + 10 = 10.5 drops are owed, the ten whole ones are discarded and the fraction stays. If
    // they were kept, they would pile up and come out together once records became free.
    EXPECT_NEAR(piece.emitCarry, 0.5f, 1e-5f) << "ten drops owed and dropped";
    EXPECT_EQ(piece.emitRate, 160);
    for (std::int32_t i = 0; i < piece.drops.count; ++i)
        ASSERT_EQ(piece.drops[i].life, 10) << "no record taken";
}

// The rose raises the phoenix: it swells, sheds its drops and fades, until the last drop is gone.
TEST_F(PhoenixAspectTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/cottagephoenix.draws", "PhoenixAspect");
    driver.course = &course;
    Step(piece);
    course.Note("phoenix rose");
    SetFlag(u"PhoenixRose");
    // Both conditions are needed, since having no drops is also the state of things before
    // shedding begins. The cap is 30 s of frames.
    for (int i = 0; i < 1800 && !(piece.state == PhoenixAspect::stateFading && piece.dropCount == 0); ++i)
        Step(piece);
    ASSERT_EQ(piece.state, PhoenixAspect::stateFading);
    ASSERT_EQ(piece.dropCount, 0);
    course.Check();
}

} // namespace
