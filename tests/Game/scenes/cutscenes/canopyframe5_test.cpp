#include "Game/scenes/cutscenes/canopyframe5.h"

#include "Strevan/Common/mathutil.h"
#include "framefixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CanopyFrame5Test : public FrameFixture {
protected:
    CanopyFrame5 frame;

    CanopyFrame5Test()
    {
        frame.Load(1, 11);
        RunUntil(frame, 1.01f); // running from here
    }

    std::vector<bool> BusyBolts()
    {
        std::vector<bool> busy;
        for (std::int32_t i = 0; i < frame.bolts.elements.count; ++i)
            busy.push_back(frame.bolts.elements[i]->IsActive());
        return busy;
    }
};

TEST_F(CanopyFrame5Test, ThrowsAboutThirtyBoltsASecond)
{
    const std::int32_t before = frame.boltCount;
    RunUntil(frame, 3.01f);
    EXPECT_NEAR(frame.boltCount - before, 60, 1);
    EXPECT_GE(frame.boltAccumulator, 0);
    EXPECT_LT(frame.boltAccumulator, 1);
}

TEST_F(CanopyFrame5Test, DropsTheDueBoltsWhenEveryLightningIsBusy)
{
    const Vector3 from{0, 0, 40000};
    const Vector3 to{100, 0, 40000};
    for (std::int32_t i = 0; i < frame.bolts.elements.count; ++i)
        frame.bolts.elements[i]->Build(&from, &to, 0xFFFFFFFF, 0xFFFFFFFF, 0.4f, 1, 1, 0, 0, false); // held
    const std::int32_t before = frame.boltCount;
    const std::int32_t sparks = frame.sparks.GetParticleCount();
    frame.boltAccumulator = 0;
    Step(frame, 0.1f); // three bolts due
    EXPECT_EQ(frame.boltCount, before);
    EXPECT_EQ(frame.sparks.GetParticleCount(), sparks) << "no sparks without a bolt";
    EXPECT_LT(frame.boltAccumulator, 1);
}

TEST_F(CanopyFrame5Test, BoltsLeaveHerHandsInTurnAcrossUpdates)
{
    const FrameSprite& enchantress = frame.sprites[1];
    const float left = -240 * enchantress.scaleX;
    const float right = 192 * enchantress.scaleX;
    std::int32_t thrown = 0;
    for (std::int32_t update = 0; update < 8; ++update) {
        const std::vector<bool> before = BusyBolts();
        const std::int32_t counter = frame.boltCount;
        Step(frame, 0.05f); // one or two bolts an update
        std::int32_t fresh = 0;
        for (std::int32_t i = 0; i < frame.bolts.elements.count; ++i) {
            Lightning& bolt = *frame.bolts.elements[i];
            if (before[i] || !bolt.IsActive())
                continue;
            Vector3 first;
            bolt.bolts[0].shape.GetPointPosition(&first, 0);
            const float handX = first.x - enchantress.position.x;
            EXPECT_NEAR(handX, (counter + fresh) % 2 == 0 ? left : right, 1) << "bolt " << counter + fresh;
            ++fresh;
        }
        EXPECT_EQ(fresh, frame.boltCount - counter);
        thrown += fresh;
    }
    EXPECT_GE(thrown, 10);
}

TEST_F(CanopyFrame5Test, FlashesLightBothFiguresAtOnceAndFadeBetween)
{
    RunUntil(frame, 1.5f);
    frame.flashTimer = 100; // no flash in the next update
    frame.sprites[1].alpha1 = 0.9f;
    frame.sprites[2].alpha1 = 0.6f;
    Step(frame);
    EXPECT_NEAR(frame.sprites[1].alpha1, 0.9f * (1 - 40 * step), 1e-5f);
    EXPECT_NEAR(frame.sprites[2].alpha1, 0.6f * (1 - 40 * step), 1e-5f);
    EXPECT_EQ(frame.sprites[0].alpha1, 0) << "the panel never flashes";

    frame.flashTimer = 0;
    Step(frame);
    const float flash = frame.sprites[1].alpha1;
    EXPECT_GE(flash, 0.5f);
    EXPECT_LE(flash, 1);
    EXPECT_EQ(frame.sprites[2].alpha1, flash);
    EXPECT_GE(frame.flashTimer, 0.01f);
    EXPECT_LE(frame.flashTimer, 0.1f);
}

TEST_F(CanopyFrame5Test, TheVeilFollowsTheEnchantressAlpha)
{
    RunUntil(frame, 1.5f);
    ASSERT_EQ(frame.sprites[1].alpha0, 1);
    Ribbon& veil = frame.ribbons[0];
    ASSERT_EQ(veil.columns, 12);
    bool exact = false;
    for (std::int32_t j = 0; j < veil.columns; ++j)
        for (std::int32_t row = 0; row < 2; ++row) {
            const std::uint32_t alpha = veil.GetVertex(row, j)->colour >> 24;
            EXPECT_GE(alpha, 101u); // the blend may round down
            EXPECT_LE(alpha, 102u);
            exact = exact || alpha == 102;
        }
    EXPECT_TRUE(exact);
    EXPECT_EQ(frame.ribbons[1].columns, 0) << "the second ribbon stays empty";
}

TEST_F(CanopyFrame5Test, ThePrinceIsDrivenBackAndTurned)
{
    const Vector3 start = frame.sprites[2].position;
    RunUntil(frame, 11);
    Vector3 end;
    frame.Unproject(360, 128, 40000, end);
    EXPECT_NEAR(frame.sprites[2].position.x, end.x, 1);
    EXPECT_NEAR(frame.sprites[2].position.y, end.y, 1);
    EXPECT_LT(end.x, start.x);
    EXPECT_NEAR(frame.sprites[2].rotation, DegToRad(12), 1e-4f);
    EXPECT_NEAR(frame.sprites[1].rotation, DegToRad(-8), 1e-4f);
}

// The storm from its start: bolts from her hands in turn, sparks where they strike, the
// flashes, the veil and the prince driven back under the shake.
TEST_F(CanopyFrame5Test, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/canopyframe5.draws", "CanopyFrame5", 0.25f);
    PlayCourse<CanopyFrame5>(course, 17, 20);
}

} // namespace
