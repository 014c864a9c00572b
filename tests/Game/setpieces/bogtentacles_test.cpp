#include "Game/setpieces/bogtentacles.h"

#include "Game/core/inputblock.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "Strevan/Common/mathutil.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class BogTentaclesTest : public SetPieceFixture {
protected:
    BogTentacles piece;

    BogTentaclesTest()
    {
        AddTexture("nav.tentacle1", 1024, 512);
        for (const char* name : {"nav.tentacle2", "nav.tentacle3"})
            AddTexture(name, 1024, 512);
        AddTexture("fire6", 64, 64);
        AddMask("nav.mask.tentacle", 2, 2, {255, 0, 255, 255});
        LoadWithFlags("", {"BogTentaclesShown", "DeathOrbDropped", "BogTentacleTipDropped", "BogTentaclesRemoved"});
    }
    ~BogTentaclesTest() override
    {
        while (IsInputBlocked())
            CountDownInputBlock();
    }
};

// The tentacles waver slowly: every point's first wave turns at 0.056 pi to 0.08 pi a second
// and its second at 0.16 pi to 0.32 pi, and each whole turn of a wave (4 pi) draws its next
// rate from the same range. Played for 75 s, past the longest first turn of the slower wave.
TEST_F(BogTentaclesTest, TheWaverDrawsEveryRateFromItsSlowRanges)
{
    SetFlag(u"BogTentaclesShown");
    piece.Setup();
    const Distortion& waver = piece.waver;
    const auto count = static_cast<std::size_t>(waver.points.count);
    ASSERT_GT(count, 0u);
    const auto inRange = [](float rate, float low, float high) { return rate >= low - 1e-5f && rate <= high + 1e-5f; };
    std::vector<DistortionItem> before(count);
    std::vector<std::int32_t> turnsA(count), turnsB(count);
    for (std::size_t i = 0; i < count; ++i)
        before[i] = waver.points[static_cast<std::int32_t>(i)];
    constexpr float frame = 0.25f;
    for (float played = 0; played < 75; played += frame) {
        Step(piece, frame);
        for (std::size_t i = 0; i < count; ++i) {
            const DistortionItem& point = waver.points[static_cast<std::int32_t>(i)];
            ASSERT_TRUE(inRange(point.rateA, 0.056f * pi, 0.08f * pi)) << "point " << i << ": " << point.rateA;
            ASSERT_TRUE(inRange(point.rateB, 0.16f * pi, 0.32f * pi)) << "point " << i << ": " << point.rateB;
            turnsA[i] += point.phaseA < before[i].phaseA ? 1 : 0;
            turnsB[i] += point.phaseB < before[i].phaseB ? 1 : 0;
            before[i] = point;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_GE(turnsA[i], 1) << "point " << i;
        EXPECT_GE(turnsB[i], 2) << "point " << i;
    }
}

// Standing and dripping, wavering on into the second turn of the slowest wave (35.7 s at
// 0.056 pi a second), in frames of a twentieth of a second to keep those seconds short,
// then blackening and shrivelling once the orb drops.
TEST_F(BogTentaclesTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/bogtentacles.draws", "BogTentacles", 0.25f);
    driver.course = &course;
    SetFlag(u"BogTentaclesShown");
    piece.Setup();
    for (int i = 0; i < 60; ++i)
        Step(piece);
    course.PassUnseen(35, 1);
    Steps(piece, 39 * 20, 0.05f);
    course.PassUnseen(0, 0.25f);
    course.Note("set DeathOrbDropped");
    SetFlag(u"DeathOrbDropped");
    for (int i = 0; i < 15 * 60 && piece.state != BogTentacles::stateWithered; ++i)
        Step(piece);
    ASSERT_EQ(piece.state, BogTentacles::stateWithered);
    for (int i = 0; i < 60; ++i)
        Step(piece);
    course.Check();
}

} // namespace
