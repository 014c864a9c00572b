// What the story panels show, read from their draws: the order of their pictures in a
// frame, the way their particles travel, where the camera pans and when it shakes.
#include "Game/scenes/cutscenes/canopyframe1.h"
#include "Game/scenes/cutscenes/canopyframe5.h"
#include "Game/scenes/cutscenes/canopyframe8.h"
#include "Game/effects/support/particletravel.h"
#include "framefixture.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class FrameDrawingTest : public FrameFixture {
protected:
    std::unique_ptr<ICutsceneFrame> Make(const std::string& name)
    {
        for (const FrameMaker& maker : AllFrames())
            if (name == maker.name)
                return maker.make();
        ADD_FAILURE() << "no frame " << name;
        return nullptr;
    }

    // The frame loaded with the window and run from the story clock's 0 to t seconds
    // into its panel.
    void Bring(ICutsceneFrame& frame, float panelStart, float panelEnd, float t)
    {
        frame.Load(panelStart, panelEnd);
        clock = 0;
        RunFlushing(frame, panelStart + t);
    }
    // Updates until the clock passes the time, each after the last frame's flush, so that
    // the vertex buffers never fill.
    void RunFlushing(ICutsceneFrame& frame, float until)
    {
        while (clock < until - step / 2) {
            shader.Flush();
            Step(frame);
        }
    }
    // What the frame draws after its last update, before the flush that would discard
    // what the update wrote.
    std::vector<RecordingShaderManager::Draw> Drawn(ICutsceneFrame& frame)
    {
        shader.draws.clear();
        RenderKeepingTransforms(shader, frame);
        return shader.draws;
    }

    // The panel point that the screen transform of the frame's first draw puts at the
    // middle of the screen.
    Vector2 ShownCentre(ICutsceneFrame& frame)
    {
        const auto draws = Drawn(frame);
        EXPECT_FALSE(draws.empty());
        if (draws.empty())
            return {};
        const Matrix4& screen = draws.front().screen;
        return {(1 - screen.m41 / screen.m11) * 640, (1 + screen.m42 / screen.m22) * 384};
    }

    // The mean way the group's drawn particles travel over the seconds, of those that live
    // through them.
    Vector3 Travel(ICutsceneFrame& frame, const ParticleEmitter& emitter, std::int32_t group, float seconds)
    {
        return ParticleTravel(emitter, group, seconds, [&](float run) { RunFlushing(frame, clock + run); });
    }
};

TEST_F(FrameDrawingTest, EachFrameDrawsItsPicturesInItsOrder)
{
    const struct {
        const char* frame;
        float t; // into a panel from 0 to 12
        std::vector<std::string> order;
    } rows[] = {
        // The panel under the flames' fronts under the enchantress and the prince.
        {"CanopyFrame1", 3.2f, {"cs.canopy.panel1", "cs.canopy.enchantress1", "cs.canopy.prince1", "fire6"}},
        {"CanopyFrame2", 1, {"cs.canopy.panel1", "cs.canopy.enchantress2"}},
        // The heroine drifts behind the enchantress.
        {"CanopyFrame3", 5, {"cs.canopy.panel1", "cs.canopy.sorel3", "cs.canopy.enchantress3"}},
        // The splatter over both figures, the swarm in depth over all.
        {"CanopyFrame4", 2, {"cs.canopy.panel1", "cs.canopy.prince4", "cs.canopy.enchantress4", "splatter", "g"}},
        // The prince behind the enchantress, the bolts over both, the sparks over the bolts.
        {"CanopyFrame5", 1, {"cs.canopy.panel1", "cs.canopy.prince5", "cs.canopy.enchantress5", "lightning3", "lava"}},
        {"CanopyFrame6", 1, {"cs.canopy.panel6", "lightningorb"}},
        // The shards, their glow and their ribbons, the enchantress over all of them.
        {"CanopyFrame7", 2, {"cs.canopy.panel6", "cs.canopy.soulshard", "glow", "hint_ribbon", "cs.canopy.enchantress7"}},
        // Snow and stars behind the shard, the strands over it, the enchantress in front.
        {"CanopyFrame8", 2,
         {"cs.canopy.panel6", "snow", "star5", "cs.canopy.soulshard", "hint_ribbon", "cs.canopy.enchantress8"}},
        // The storm clouds over the panel and under the castle.
        {"GameIntroFrame1", 1, {"cs.intro.panel1", "clouds", "cs.intro.castle"}},
        {"GameIntroFrame2", 1, {"cs.intro.panel2", "leaves"}},
        // The figures in the water in their order over the panel, the ripples in front.
        {"GameIntroFrame3", 10.5f,
         {"cs.intro.panel3", "cs.intro.sorel", "cs.intro.enchantress0", "cs.intro.enchantress1", "cs.intro.ripples"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame);
        std::unique_ptr<ICutsceneFrame> frame = Make(row.frame);
        ASSERT_TRUE(frame);
        globalRng.Seed(seed);
        Bring(*frame, 1, 13, row.t);
        EXPECT_EQ(FirstDrawnPictures(Drawn(*frame), row.order), row.order);
    }
}

// Screen y grows downward; the particles of the depth layers are seen by a camera that
// stays at the origin, so their world directions are the screen's.
TEST_F(FrameDrawingTest, ParticlesTravelTheirWay)
{
    CanopyFrame1 flames;
    CanopyFrame5 storm;
    CanopyFrame8 shard;
    const struct {
        const char* what;
        ICutsceneFrame& frame;
        const ParticleEmitter& emitter;
        std::int32_t group;
        float t, seconds;
        int right, down; // 1, -1, or 0 for either
    } rows[] = {
        {"the dark flames rise and lean left", flames, flames.flames, 0, 3, 0.5f, -1, -1},
        {"so do the thin ones", flames, flames.flames, 1, 3, 0.5f, -1, -1},
        {"the sparks fall where the bolts strike", storm, storm.sparks, 0, 1, 0.3f, 0, 1},
        {"the stars rise", shard, shard.drift, 1, 2, 1, 0, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        globalRng.Seed(seed);
        Bring(row.frame, 1, 13, row.t);
        const Vector3 travel = Travel(row.frame, row.emitter, row.group, row.seconds);
        if (row.right != 0) {
            EXPECT_GT(travel.x * static_cast<float>(row.right), 1) << travel.x;
        }
        if (row.down != 0) {
            EXPECT_GT(travel.y * static_cast<float>(row.down), 1) << travel.y;
        }
    }
}

// The point at the middle of the screen moves towards the panel's subject; right and down
// are the way it moves between the two times, 0 where it stays.
TEST_F(FrameDrawingTest, TheCameraPansTowardsTheSubject)
{
    const struct {
        const char* frame;
        float from, to; // seconds into a panel of ten
        int right, down;
    } rows[] = {
        {"BonusIntroFrame1", 1, 9, -1, 1},  // to (630, 400)
        {"CanopyFrame1", 0.5f, 2.5f, -1, 1}, // from (912, 278) back to the middle
        {"CanopyFrame2", 1, 9, 1, 1},        // from (600, 264) back to the middle
        {"CanopyFrame3", 1, 9, 1, 1},
        {"CanopyFrame4", 1, 9, 1, -1},       // to (700, 274)
        {"CanopyFrame5", 1, 9, -1, -1},      // to (540, 128)
        {"CanopyFrame6", 1, 9, 0, 0},        // held on (360, 240)
        {"CanopyFrame7", 1, 9, -1, -1},      // to (600, 344)
        {"CanopyFrame8", 1, 9, 1, -1},       // from (640, 344) to (790, 124)
        {"GameIntroFrame1", 1, 9, 1, -1},    // to (700, 260)
        {"GameIntroFrame2", 1, 9, 1, -1},    // to (740, 300)
        {"GameIntroFrame3", 1, 9, 0, -1},    // to (640, 340)
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame);
        std::unique_ptr<ICutsceneFrame> frame = Make(row.frame);
        ASSERT_TRUE(frame);
        Bring(*frame, 1, 11, row.from);
        const Vector2 before = ShownCentre(*frame);
        RunFlushing(*frame, 1 + row.to);
        const Vector2 after = ShownCentre(*frame);
        const float ways[2][2] = {{after.x - before.x, static_cast<float>(row.right)},
                                  {after.y - before.y, static_cast<float>(row.down)}};
        for (const auto& [moved, way] : ways) {
            if (way == 0)
                EXPECT_NEAR(moved, 0, 2);
            else
                EXPECT_GT(moved * way, 5) << moved;
        }
    }
}

// How much the picture is shaken: the largest difference between the screen's two scales
// over a tenth of a second, which only a shake makes.
TEST_F(FrameDrawingTest, ShakesActWhileTheirPanelsSayAndNoOtherPanelShakes)
{
    const struct {
        const char* frame;
        float t;   // seconds into a panel of six
        float min; // of the shake; max is min x 10 or, for 0, none
    } rows[] = {
        {"BonusIntroFrame1", 3, 0},
        {"CanopyFrame1", 3, 0},
        {"CanopyFrame2", 3, 0},
        {"CanopyFrame3", 3, 0},
        {"CanopyFrame4", 0.3f, 0.00001f}, // growing with the square of the progress
        {"CanopyFrame4", 5.5f, 0.005f},
        {"CanopyFrame5", 0.5f, 0.002f},   // steady
        {"CanopyFrame5", 5.5f, 0.002f},
        {"CanopyFrame6", 0.3f, 0.003f},   // dying over five seconds
        {"CanopyFrame6", 5.5f, 0},
        {"CanopyFrame7", 3, 0},
        {"CanopyFrame8", 3, 0},
        {"GameIntroFrame1", 3, 0},
        {"GameIntroFrame2", 3, 0},
        {"GameIntroFrame3", 3, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.frame << " at " << row.t);
        std::unique_ptr<ICutsceneFrame> frame = Make(row.frame);
        ASSERT_TRUE(frame);
        Bring(*frame, 1, 7, row.t);
        float shake = 0;
        for (int i = 0; i < 6; ++i) {
            shader.Flush();
            Step(*frame);
            const auto draws = Drawn(*frame);
            ASSERT_FALSE(draws.empty());
            shake = std::max(shake, std::fabs(draws.front().screen.m11 - draws.front().screen.m22));
        }
        if (row.min == 0) {
            EXPECT_EQ(shake, 0);
        } else {
            EXPECT_GE(shake, row.min);
            EXPECT_LE(shake, row.min * 10);
        }
    }
}

} // namespace
