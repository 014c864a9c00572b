#include "Game/setpieces/owlflight.h"

#include "Engine/spritevertex.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class OwlFlightTest : public SetPieceFixture {
protected:
    OwlFlight piece;

    OwlFlightTest()
    {
        // A grid, as the loader makes pictures, so that the quads carry the frames' corners.
        AddTexture("nav.owlanim", 512, 512);
        AddTexture("nav.owlcruft", 128, 128);
        LoadWithFlags("", {"OwlFlight", "OwlFlown"});
    }

    struct Shown {
        int frame;
        float alpha;
    };
    // The frame of the 2 x 2 sheet the owl's instance drew, read from its quad, and its
    // alpha; frame -1 for an instance that drew nothing.
    Shown Instance(std::int32_t i)
    {
        const std::int32_t first = piece.owl.instances[i].firstVertex0;
        if (first < 0)
            return {-1, 0}; // not drawn
        float u = 1, v = 1;
        SpriteVertex corner;
        for (std::int32_t k = 0; k < 4; ++k) {
            corner = shader.VertexAt<SpriteVertex>(sharedVertexKey, first + k);
            u = std::min(u, corner.u);
            v = std::min(v, corner.v);
        }
        return {(v > 0.25f ? 2 : 0) + (u > 0.25f ? 1 : 0), static_cast<float>(corner.colour >> 24) / 255};
    }
};

TEST_F(OwlFlightTest, FlownBeforeEntryTheOwlIsNeverShown)
{
    SetFlag(u"OwlFlight");
    SetFlag(u"OwlFlown");
    piece.Setup();
    EXPECT_FALSE(piece.IsActive());
}

TEST_F(OwlFlightTest, TheOwlShowsSitsTwoSecondsAndFliesThroughItsFourFrames)
{
    piece.Setup();
    Step(piece);
    EXPECT_EQ(Instance(0).alpha, 0);
    SetFlag(u"OwlFlight");
    int frames = 0;
    while (Instance(0).alpha < 1 && frames < 60) {
        Step(piece);
        ++frames;
    }
    EXPECT_NEAR(frames, 6, 1) << "shown 0.1 s after the flag";
    while (!IsFlagSet(u"OwlFlown") && frames < 300) {
        EXPECT_EQ(Instance(0).frame, 0);
        Step(piece);
        ++frames;
    }
    EXPECT_NEAR(frames, 121, 1) << "set as the flight starts, 2 s after the flag";
    EXPECT_EQ(piece.emitter.GetParticleCount(), 20);

    // Through the flight in fifths of a second: one frame per 0.4 s, cross-faded.
    const struct {
        int frame;
        int next;
        float alpha;
        float nextAlpha;
    } flight[] = {{0, 1, 1, 0.5f}, {1, 2, 1, 0.5f}, {2, 3, 1, 0.5f}, {3, 3, 0.5f, 0}};
    for (const auto& f : flight) {
        SCOPED_TRACE(f.frame);
        Step(piece, 0.2f);
        EXPECT_EQ(Instance(0).frame, f.frame);
        if (f.nextAlpha > 0) {
            EXPECT_EQ(Instance(1).frame, f.next);
        }
        EXPECT_NEAR(Instance(0).alpha, f.alpha, 0.01f);
        EXPECT_NEAR(Instance(1).alpha, f.nextAlpha, 0.01f);
        Step(piece, 0.2f);
    }
    EXPECT_NEAR(Instance(0).alpha, 0, 0.01f) << "gone at the end of the flight";
    frames = 0;
    while (piece.IsActive() && frames < 60) {
        Step(piece);
        ++frames;
    }
    EXPECT_FALSE(piece.IsActive()) << "once the debris is gone";
}

// The owl shows, sits and flies off, until its debris is gone.
TEST_F(OwlFlightTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/owlflight.draws", "OwlFlight");
    driver.course = &course;
    piece.Setup();
    Step(piece);
    course.Note("owl flight");
    SetFlag(u"OwlFlight");
    for (int i = 0; i < 600 && piece.IsActive(); ++i)
        Step(piece);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
