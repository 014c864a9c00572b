// Every set piece that draws in a 3-D view of its own draws through the screen projection
// at its focal length, near divisor 100 and its far plane.
#include "Game/core/screenmapping.h"
#include "Game/setpieces/cottagedoor.h"
#include "Game/setpieces/hedgetrim.h"
#include "Game/setpieces/kegexplosion.h"
#include "Game/setpieces/support/setpiecefixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

class SetScreenProjectionTest : public SetPieceFixture {
protected:
    SetScreenProjectionTest()
    {
        for (const char* name : {"cloud4", "nav.woodshards", "soot", "nav.hedgebits", "snow"})
            AddTexture(name, 128, 128);
        // The flags are named at load; each row below raises its own later, once its piece is set
        // up.
        LoadWithFlags("", {"CottageEnchantressShown", "GardenDoorSmashed", "RoseHedgeTrimmed", "KegSmash1"});
    }
};

struct ViewRow {
    const char* piece;
    float focalLength;
    float farPlane;
    // Makes the piece, sets it up and brings it to where it draws.
    std::function<std::unique_ptr<IEffect>(SetPieceFixture&)> start;
};

TEST_F(SetScreenProjectionTest, EveryThreeDimensionalPieceDrawsThroughItsOwnProjection)
{
    const ViewRow rows[] = {
        {"CottageDoor", 800, 800000,
         [](SetPieceFixture&) {
             // Setup runs while this piece's flag is still down, so the flag goes up during play
             // and the updates that follow are what meet it.
             auto door = std::make_unique<CottageDoor>();
             door->Setup();
             GetGameState()->SetEvent(WideString(u"CottageEnchantressShown"), true);
             return door;
         }},
        {"HedgeTrim", 800, 800000,
         [](SetPieceFixture&) {
             auto hedge = std::make_unique<HedgeTrim>();
             const Vector3 point{715, 455, 16000};
             hedge->Setup(&point, 60);
             GetGameState()->SetEvent(WideString(u"RoseHedgeTrimmed"), true);
             return hedge;
         }},
        {"KegExplosion", 800, 800000,
         [](SetPieceFixture&) {
             auto keg = std::make_unique<KegExplosion>();
             const Vector3 point{870, 510, 14000};
             keg->Setup(&point, 50);
             GetGameState()->SetEvent(WideString(u"KegSmash1"), true);
             return keg;
         }},
    };
    // Nothing here lowers a flag again, so later rows run with the earlier rows' flags still up.
    // Each row therefore waits on a flag of its own.
    for (const ViewRow& row : rows) {
        SCOPED_TRACE(row.piece);
        std::unique_ptr<IEffect> piece = row.start(*this);
        Matrix4 expected;
        // The expected matrix comes from the same function the pieces should use, so this checks
        // the numbers passed to it, not the projection maths.
        SetScreenProjection(row.focalLength, 100, row.farPlane, expected);
        std::int32_t draws = 0;
        // 180 updates per piece, checking the draws after each one, so a piece that starts drawing
        // late is still covered.
        for (int frame = 0; frame < 3 * 60; ++frame) {
            Step(*piece);
            for (const RecordingShaderManager::Draw& draw : driver.draws) {
                ++draws;
                // The comparison is bit for bit with no tolerance, so even a rounding difference
                // fails. A mismatch ends the whole test, leaving later rows unrun; the trace names
                // the piece.
                ASSERT_EQ(std::memcmp(&draw.projection, &expected, sizeof(Matrix4)), 0) << "frame " << frame;
            }
        }
        // Without this count, a piece that never drew would pass, since the loop above would have
        // compared nothing.
        EXPECT_GT(draws, 0);
    }
}

} // namespace
