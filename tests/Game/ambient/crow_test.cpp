/*
 * Checks a crow that blinks, hops about its perch and fades away for good once an event says the
 * crows are gone. A hop runs through the crow's state: 0 perched, 1 crouching, 2 in the air, 4
 * landing, then 0 again. Tests either write the timer, offset or state by hand to reach a moment
 * at once, or step frames until the crow gets there by itself. They then read its sprites and the
 * draws of the frame, or check the whole course against a record.
 */
#include "Game/ambient/crow.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class CrowTest : public EffectFixture {
protected:
    Crow crow;
    EffectDriver driver{shader};

    CrowTest()
    {
        AddGrid("nav.crow_anim", 256, 384);
        // Defines a field whose click interaction awards the CrowsRemoved event, the name that
        // RemoveCrows sets.
        LoadDefinition("<Field type=\"nav\" path=\"Game/Nav/Field\">"
                       "<interaction name=\"Scare\" type=\"click\"><award event=\"CrowsRemoved\"/></interaction>"
                       "</Field>");
    }

    // Sets the event straight in the game state, so no click has to be played.
    void RemoveCrows() { state.SetEvent(WideString(u"CrowsRemoved"), true); }
};

TEST_F(CrowTest, OnceTheCrowsAreRemovedOneFadesAndNoneComesBack)
{
    crow.Setup(300, 200, 1);
    ASSERT_TRUE(crow.IsActive());
    driver.Frame({&crow});
    EXPECT_EQ(driver.draws.size(), 2u) << "reflection and body";
    EXPECT_FLOAT_EQ(crow.reflection.GetAlpha(0), 0.3f);
    RemoveCrows();
    // Each frame of 0.05 s takes off a quarter, a fade of 0.2 s in all; the second 0 shows that
    // alpha doesn't fall below zero.
    const float alphas[] = {0.75f, 0.5f, 0.25f, 0, 0};
    for (float alpha : alphas) {
        driver.Frame({&crow}, {}, 0.05f);
        EXPECT_NEAR(crow.body.GetAlpha(0), alpha, 1e-5f);
    }
    EXPECT_TRUE(crow.IsActive()) << "stays, invisible";
    EXPECT_TRUE(driver.draws.empty());

    // The event is still set, so a new Setup must leave the crow idle instead of bringing it back.
    crow.Setup(300, 200, 1);
    EXPECT_FALSE(crow.IsActive());
    driver.Frame({&crow});
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(CrowTest, ItBlinksForAFewFramesAndRestsOneToFourSeconds)
{
    crow.Setup(300, 200, 0);
    // Puts the next hop far beyond the 30 s of this test, so that only blinking changes the body's
    // frame.
    crow.nextHop = 1000;
    std::vector<std::pair<std::int32_t, std::int32_t>> runs; // frame, length
    std::int32_t frame = crow.body.frame;
    std::int32_t length = 0;
    for (std::int32_t i = 0; i < 3000; ++i) {
        driver.Frame({&crow}, {}, 0.01f);
        if (crow.body.frame == frame) {
            ++length;
            continue;
        }
        runs.emplace_back(frame, length);
        frame = crow.body.frame;
        length = 1;
    }
    ASSERT_GT(runs.size(), 6u);
    // Skips the first run, which began at Setup and not at a change of frame. The last one is
    // never stored, as no change ended it.
    for (std::size_t i = 1; i < runs.size(); ++i) {
        if (runs[i].first == 1) {
            // In steps of 0.01 s a blink (frame 1) lasts 0.15 s and a rest 1 to 4 s; the upper
            // limits allow one step more for rounding.
            EXPECT_GE(runs[i].second, 15);
            EXPECT_LE(runs[i].second, 16);
        } else {
            EXPECT_GE(runs[i].second, 100);
            EXPECT_LE(runs[i].second, 401);
        }
    }
}

TEST_F(CrowTest, AHopAlwaysHeadsBackTowardsThePerch)
{
    for (float from : {10.0f, -10.0f, 0.0f}) {
        SCOPED_TRACE(from);
        crow.Setup(300, 200, 0);
        crow.hopOffset.x = from;
        // Due within the very next frame of 0.01 s, which must therefore start the crouch.
        crow.nextHop = 0.001f;
        driver.Frame({&crow}, {}, 0.01f);
        EXPECT_EQ(crow.state, 1) << "crouching first";
        for (std::int32_t i = 0; i < 60 && crow.state != 0; ++i)
            driver.Frame({&crow}, {}, 0.01f);
        EXPECT_EQ(crow.state, 0);
        const float moved = crow.hopOffset.x - from;
        EXPECT_NEAR(std::fabs(moved), crow.hopDistance, 1e-3f);
        // From 10 the crow hops left and from -10 right; from the perch itself, at 0, it goes
        // right.
        EXPECT_EQ(moved < 0, from > 0);
        EXPECT_NEAR(crow.hopOffset.y, 0, 1e-3f) << "lands at the perch's height";
        EXPECT_GE(crow.nextHop, 3);
    }
}

// A hop longer than 16 px turns the crow round past its middle; it lands facing the
// new way. A shorter hop keeps it facing as it was.
TEST_F(CrowTest, ALongHopTurnsTheCrowRoundPastItsMiddle)
{
    const struct {
        float distance;
        bool turns;
    } cases[] = {{24, true}, {16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        crow.Setup(300, 200, 0);
        // Starts in the air, skipping the crouch, with a chosen distance. Facing is matched to the
        // sprite first, since the turn is judged against it.
        crow.facing = crow.body.flipX;
        const bool before = crow.facing;
        crow.state = 2;
        crow.timer = 0;
        crow.hopDistance = c.distance;
        for (std::int32_t i = 0; i < 9; ++i) // to 0.09 s of 0.2
            driver.Frame({&crow}, {}, 0.01f);
        EXPECT_EQ(crow.body.flipX, before) << "before the middle";
        // Two frames go from 0.09 s to 0.11 s, so neither check falls right on the middle at 0.1
        // s.
        driver.Frame({&crow}, {}, 0.01f);
        driver.Frame({&crow}, {}, 0.01f);
        // The comparison flips the expected side only when the case turns; 16 is the limit itself
        // and must not turn.
        EXPECT_EQ(crow.body.flipX, before != c.turns) << "past the middle";
        for (std::int32_t i = 0; i < 20 && crow.state == 2; ++i)
            driver.Frame({&crow}, {}, 0.01f);
        EXPECT_EQ(crow.state, 4);
        EXPECT_EQ(crow.facing, before != c.turns);
    }
}

// Perched and blinking until its second hop has landed (the first 3 to 8 s after set-up,
// the second 3 to 8 s after the first has landed), then the crows are removed and it
// fades away.
TEST_F(CrowTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/crow.draws", "Crow");
    driver.course = &course;
    crow.Setup(300, 200, 1);
    std::int32_t landed = 0;
    for (std::int32_t frame = 0; frame < 20 * 60 && landed < 2; ++frame) {
        const std::int32_t before = crow.state;
        driver.Frame({&crow});
        // Counts a landing where state 4 gives way to 0, so the crow is perched again when the
        // loop ends.
        landed += before == 4 && crow.state == 0 ? 1 : 0;
    }
    ASSERT_EQ(landed, 2) << "two hops within 17 s";
    driver.Run(crow, 30);
    course.Note("crows removed");
    RemoveCrows();
    // Half a second, longer than the 0.2 s fade, so the course also covers the invisible crow.
    driver.Run(crow, 30);
    course.Check();
}

// Two hops in a row: off the perch to the right, then back to the left towards it; each
// crouches, leaps with its reflection dipping below and lands with a squash.
TEST_F(CrowTest, DrawsItsCourseHoppingThereAndBack)
{
    DrawCourse course(shader, "Game/ambient/records/crowhops.draws", "Crow", 0.05f);
    driver.course = &course;
    crow.Setup(300, 200, 1);
    for (const char* hop : {"hop due in 0.2 s", "hop back due in 0.2 s"}) {
        course.Note(hop);
        crow.nextHop = 0.2f;
        bool left = false;
        // The crow is in state 0 before the hop as well as after it, so the loop ends only once it
        // has left that state and come back.
        for (std::int32_t frame = 0; frame < 60 && !(left && crow.state == 0); ++frame) {
            driver.Frame({&crow});
            left = left || crow.state != 0;
        }
        ASSERT_TRUE(left && crow.state == 0) << hop;
    }
    driver.Run(crow, 12);
    course.Check();
}

} // namespace
