// Vines: their strips, their removal event and their fade.
#include "Game/ambient/vines.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

// The area and the event name go to Setup by address, so they are members that last as long as the
// fixture. The constructor adds no "vine" image; a test that depends on the texture's width adds
// its own.
class VinesTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    Vines vines;
    const WideString removal{u"VinesRemoved"};
    const FRect area{100, 100, 300, 200};

    VinesTest()
    {
        AddGrid("splatter", 1024, 512);
        LoadDefinition("<Garden type=\"nav\" path=\"Game/Nav/Garden\">"
                       "<interaction name=\"Shears\" type=\"click\"><award event=\"VinesRemoved\"/></interaction>"
                       "</Garden>");
    }

    void SetUpTwoVines()
    {
        vines.Setup(&area, 64, 2, &removal);
        const Vector3 from{100, 300, 0}, to{400, 150, 0};
        vines.AddVine(&from, &to, 24);
        const Vector3 low{120, 320, 0}, high{380, 120, 0};
        vines.AddVine(&low, &high, 16);
    }
};

TEST_F(VinesTest, RemovalEventSetAtSetUpShowsNothing)
{
    // The event is set before Setup, which must then leave the vines inactive and skip the
    // particles it pre-runs otherwise.
    state.SetEvent(removal, true);
    vines.Setup(&area, 64, 2, &removal);
    EXPECT_FALSE(vines.IsActive());
    EXPECT_EQ(vines.emitter.GetParticleCount(), 0);
    driver.Frame({&vines});
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(VinesTest, RemovalWhileShowingFadesOverTheFadeDurationThenStops)
{
    SetUpTwoVines();
    EXPECT_GT(vines.emitter.GetParticleCount(), 0) << "the cloud is pre-run";
    driver.Run(vines, 10, 0.05f);
    EXPECT_FALSE(driver.draws.empty());
    state.SetEvent(removal, true);
    driver.Frame({&vines}, {}, 0.05f);
    EXPECT_EQ(vines.state, Vines::withdrawing);
    std::int32_t frames = 0;
    float last = vines.alpha;
    // The frame that noticed the event is not counted. From there 2 s in steps of 0.05 s make 40
    // frames, and the tolerance below allows one more or less. The bound of 100 frames ends the
    // loop if the vines never stop.
    while (vines.IsActive() && frames < 100) {
        driver.Frame({&vines}, {}, 0.05f);
        ++frames;
        // The alpha is compared only while the vines are active, because the frame that completes
        // the fade also stops them.
        if (vines.IsActive()) {
            ASSERT_LT(vines.alpha, last);
            last = vines.alpha;
        }
    }
    EXPECT_NEAR(frames * 0.05f, 2, 0.051f);
    EXPECT_EQ(vines.vines.count, 0);
    driver.Frame({&vines});
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(VinesTest, StripsStartTransparentAndRepeatTheirTextureAlongTheirLength)
{
    // Width 0 leaves the image out, and the strips then reckon with a texture width of 32. The u
    // at the last row counts repeats: a length of 320 gives 10 at width 32 and 5 at width 64.
    for (const std::int32_t imageWidth : {0, 64}) {
        if (imageWidth)
            AddGrid("vine", imageWidth, 32);
        SetUpTwoVines();
        driver.Frame({&vines});
        for (std::int32_t i = 0; i < vines.vines.count; ++i) {
            Ribbon& strip = vines.vines[i].strip;
            ASSERT_EQ(strip.rows, Vines::rows);
            ASSERT_EQ(strip.columns, 2);
            for (std::int32_t row = 0; row < Vines::rows; ++row)
                for (std::int32_t k = 0; k < 2; ++k)
                    ASSERT_EQ(strip.GetVertex(row, k)->colour >> 24, row == 0 ? 0u : 255u) << row;
            const float width = imageWidth ? static_cast<float>(imageWidth) : 32;
            EXPECT_FLOAT_EQ(strip.GetVertex(Vines::rows - 1, 0)->u, vines.vines[i].length / width);
            EXPECT_EQ(strip.GetVertex(3, 1)->v, 1);
        }
    }
}

TEST_F(VinesTest, AVineBetweenEqualPointsHasNoArea)
{
    // Equal ends give the strip no direction to spread its width across. Every vertex must stay on
    // the point itself, through the waving of five frames as well.
    vines.Setup(&area, 64, 2, &removal);
    const Vector3 point{200, 200, 0};
    vines.AddVine(&point, &point, 24);
    driver.Run(vines, 5);
    Ribbon& strip = vines.vines[0].strip;
    for (std::int32_t row = 0; row < Vines::rows; ++row)
        for (std::int32_t k = 0; k < 2; ++k) {
            const RibbonVertex& v = *strip.GetVertex(row, k);
            ASSERT_EQ(v.x, 200);
            ASSERT_EQ(v.y, 200);
        }
}

// Two vines waving in their cloud through the slowest wave's whole turn (at most 9.1 s)
// until the removal event, then fading over 2 s.
TEST_F(VinesTest, DrawsItsCourse)
{
    AddGrid("vine", 256, 32);
    DrawCourse course(shader, "Game/ambient/records/vines.draws", "Vines", 0.25f);
    driver.course = &course;
    SetUpTwoVines();
    driver.Run(vines, 10 * 60);
    course.Note("vines removed");
    state.SetEvent(removal, true);
    // The bound of 240 frames only keeps a fade that never ends from hanging the test. The one
    // frame drawn afterwards puts the empty state into the course.
    for (std::int32_t frame = 0; frame < 4 * 60 && vines.IsActive(); ++frame)
        driver.Frame({&vines});
    ASSERT_FALSE(vines.IsActive()) << "gone within 3 s";
    driver.Frame({&vines});
    course.Check();
}

} // namespace
