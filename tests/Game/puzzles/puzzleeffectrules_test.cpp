// The rules the later puzzles' own effects draw by, read from their particles and draws:
// the way their particles travel, the order of their pictures in a frame and how they
// fade.
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/puzzles/rotateui.h"
#include "Game/puzzles/runebeam.h"
#include "Game/puzzles/tilesparkle.h"
#include "Game/puzzles/toyeffect.h"
#include "particletravel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class PuzzleEffectRulesTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    RotateUI arrow;
    RuneBeam beam;
    TileSparkle sparkle;
    ToyEffect toy;

    PuzzleEffectRulesTest()
    {
        AddTexture("ui_inventory", 1024, 512);
        AddTexture("lampglow", 32, 32);
        AddTexture("sliver", 32, 32);
        AddTexture("star2", 32, 32);
        AddTexture("cloud4", 32, 32);
        AddTexture("star11", 32, 32);
    }

    void Run(IEffect& effect, float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / EffectDriver::frameSeconds));
        for (int i = 0; i < frames; ++i)
            driver.Frame({&effect});
    }
    std::function<void(float)> Runner(IEffect& effect)
    {
        return [this, &effect](float seconds) { Run(effect, seconds); };
    }

    // The last frame's draws as picture and render state, a run of equal ones named once.
    std::vector<std::pair<std::string, std::int32_t>> DrawnLayers() const
    {
        std::vector<std::pair<std::string, std::int32_t>> layers;
        for (const RecordingShaderManager::Draw& draw : driver.draws) {
            const char* name = draw.texture ? draw.texture->GetName() : nullptr;
            const std::pair<std::string, std::int32_t> layer{name ? name : "", draw.state};
            if (layers.empty() || layers.back() != layer)
                layers.push_back(layer);
        }
        return layers;
    }
};

constexpr int any = 2; // a way not looked at

// Screen y grows downwards.
TEST_F(PuzzleEffectRulesTest, ParticlesTravelTheirWay)
{
    const Vector2 endA{300, 400};
    const Vector2 endB{900, 400};
    const struct {
        const char* what;
        std::function<void()> bring;
        IEffect& effect;
        const ParticleEmitter& emitter;
        std::int32_t group;
        int right, down; // 1 or -1 along x and y, 0 for not at all
    } rows[] = {
        // Riders run along the strands from each end to the middle, 64 to 100 px/s.
        {"a beam's riders from its first end run towards the middle",
         [&]() { beam.Start(0xFFFF2020, 0xFF2020FF), beam.SetEnds(&endA, &endB), Run(beam, 1); }, beam,
         beam.emitter, 0, 1, any},
        {"a beam's riders from its second end run towards the middle", [&]() {}, beam, beam.emitter, 1, -1, any},
        // Slivers leave at pi / 2 at 40 px/s; stars start still and are pulled up by 50.
        {"a tile's slivers rise", [&]() { sparkle.Start(640, 400, 1, 0), Run(sparkle, 0.5f); }, sparkle,
         sparkle.emitter, 0, 0, -1},
        {"a tile's stars rise", [&]() {}, sparkle, sparkle.emitter, 1, 0, -1},
        // Clouds have no motion; stars are flung out at 40 to 150 px/s and pulled down by
        // 20 to 100.
        {"a toy's clouds stay where they are born", [&]() { toy.Start(640, 400, 0), Run(toy, 0.6f); }, toy,
         toy.emitter, 0, 0, 0},
        {"a toy's stars fall", [&]() {}, toy, toy.emitter, 1, any, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.bring();
        const Vector3 way = ParticleTravel(row.emitter, row.group, 0.2f, Runner(row.effect));
        for (const auto& [sign, along, axis] : {std::tuple{row.right, way.x, "x"}, std::tuple{row.down, way.y, "y"}}) {
            if (sign == any)
                continue;
            if (sign == 0)
                EXPECT_NEAR(along, 0, 0.01f) << "still along " << axis;
            else
                EXPECT_GT(along * static_cast<float>(sign), 0.5f) << "along " << axis;
        }
    }
}

TEST_F(PuzzleEffectRulesTest, AToysStarsAreFlungAwayFromIt)
{
    toy.Start(640, 400, 0);
    Run(toy, 0.3f);
    EXPECT_GT(ParticleSpread(toy.emitter, 1, 0.2f, 640, 400, Runner(toy)), 5);
}

TEST_F(PuzzleEffectRulesTest, EachEffectDrawsItsLayersInItsOrder)
{
    using Layers = std::vector<std::pair<std::string, std::int32_t>>;
    const Vector2 endA{300, 400};
    const Vector2 endB{900, 400};
    const struct {
        const char* what;
        std::function<void()> bring;
        Layers layers;
    } rows[] = {
        // The strip (untextured, preset 9), then the riders (preset 7).
        {"a beam's riders lie over its strip",
         [&]() { beam.Start(0xFFFF2020, 0xFF2020FF), beam.SetEnds(&endA, &endB), Run(beam, 1); },
         {{"", 9}, {"lampglow", 7}}},
        // The arrow's first pass (preset 3), then its glow (preset 4).
        {"an arrow's glow lies over it",
         [&]() {
             arrow.Setup(), arrow.SetPivot(400, 300), arrow.Place(-88, 88, 120), arrow.Show(),
                 arrow.SetHighlight(true), Run(arrow, 0.2f);
         },
         {{"ui_inventory", 3}, {"ui_inventory", 4}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        driver.draws.clear();
        row.bring();
        EXPECT_EQ(DrawnLayers(), row.layers);
    }
}

TEST_F(PuzzleEffectRulesTest, PicturesFadeAtTheirTimes)
{
    const struct {
        const char* what;
        std::function<void()> bring;
        float expected; // of both groups
    } rows[] = {
        // A tile's glow waits out its delay, fades in over 0.2 s; released, it fades out
        // over 1.5 s.
        {"a tile's glow, in its delay", [&]() { sparkle.Start(640, 400, 1, 0.1f), Run(sparkle, 0.05f); }, 0},
        {"a tile's glow, halfway in", [&]() { Run(sparkle, 0.15f); }, 0.5f},
        {"a tile's glow, in", [&]() { Run(sparkle, 0.2f); }, 1},
        {"a tile's glow, halfway out", [&]() { sparkle.Release(0), Run(sparkle, 0.75f); }, 0.5f},
        {"a tile's glow, out", [&]() { Run(sparkle, 0.75f); }, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.bring();
        for (std::int32_t group = 0; group < 2; ++group)
            EXPECT_NEAR(sparkle.emitter.GetGroupAlpha(group), row.expected, 0.03f) << "group " << group;
    }
}

} // namespace
