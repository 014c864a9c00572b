// What the puzzles' own effects show, read from their particles and draws: the way their
// particles travel, the order of their pictures in a frame and how they fade.
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/particletravel.h"
#include "Game/puzzles/alepoureffect.h"
#include "Game/puzzles/blacksmithplate.h"
#include "Game/puzzles/eggsparkle.h"
#include "Game/puzzles/iceshatter.h"
#include "Game/puzzles/nodelockeffect.h"
#include "Game/puzzles/rotateui.h"
#include "Game/puzzles/runebeam.h"
#include "Game/puzzles/tilesparkle.h"
#include "Game/puzzles/toyeffect.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

class PuzzleEffectDrawingTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    AlePourEffect pour;
    EggSparkle sparkle;
    IceShatter shatter;
    NodeLockEffect lock;
    RotateUI arrow;
    RuneBeam beam;
    TileSparkle tile;
    ToyEffect toy;
    const BlacksmithPlate plate{524, 318, BlacksmithPlate::used, 5, {2, 4, 6, 8}};

    PuzzleEffectDrawingTest()
    {
        AddTexture("puzzle.ale", 64, 128);
        AddTexture("puzzle.ale_anim", 256, 192);
        AddTexture("cloud6", 32, 32);
        AddTexture("sliver", 32, 32);
        AddTexture("star2", 32, 32);
        AddTexture("puzzle.shards", 512, 256);
        AddTexture("puzzle.plates", 1024, 1024);
        AddTexture("flare4", 16, 16);
        AddTexture("ui_inventory", 1024, 512);
        AddTexture("lampglow", 32, 32);
        AddTexture("cloud4", 32, 32);
        AddTexture("star11", 32, 32);
    }

    void Run(IEffect& effect, float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / EffectDriver::frameSeconds));
        for (int i = 0; i < frames; ++i)
            driver.Frame({&effect});
    }

    Vector3 Travel(IEffect& effect, const ParticleEmitter& emitter, std::int32_t group, float seconds)
    {
        return ParticleTravel(emitter, group, seconds, [&](float run) { Run(effect, run); });
    }

    // The pictures among those named in the order of their first draws in the last frame.
    std::vector<std::string> FirstDrawn(const std::vector<std::string>& pictures) const
    {
        return FirstDrawnPictures(driver.draws, pictures);
    }

    // The last frame's draws as picture and render state ("picture:state", no picture for
    // an untextured draw), a run of equal ones named once.
    std::vector<std::string> DrawnLayers() const
    {
        std::vector<std::string> layers;
        for (const RecordingShaderManager::Draw& draw : driver.draws) {
            const std::string layer = PictureOf(draw) + ":" + std::to_string(draw.state);
            if (layers.empty() || layers.back() != layer)
                layers.push_back(layer);
        }
        return layers;
    }

    // The mean alpha of the picture's vertices in the last frame; negative when not drawn.
    float DrawnAlpha(const std::string& picture) const
    {
        const std::vector<DrawnQuad> quads = DrawnQuads(shader, driver.draws, picture);
        float sum = 0;
        for (const DrawnQuad& quad : quads)
            sum += quad.Mean();
        return quads.empty() ? -1 : sum / static_cast<float>(quads.size());
    }
};

constexpr int any = 2; // a way not looked at

// Screen y grows downwards; a direction angle a points along (cos a, -sin a).
TEST_F(PuzzleEffectDrawingTest, ParticlesTravelTheirWay)
{
    const Vector2 endA{300, 400};
    const Vector2 endB{900, 400};
    const struct {
        const char* what;
        std::function<void()> bring;
        IEffect& effect;
        const ParticleEmitter& emitter;
        std::int32_t group;
        float seconds;
        int right, down; // the way along x and y: 1 or -1, 0 for not at all
    } rows[] = {
        // The splash falls at 300 px/s at -0.55 pi: down and a little left.
        {"the ale splashes down into the mug", [&]() { pour.Start(), Run(pour, 0.5f); }, pour, pour.emitter, 0, 0.1f,
         -1, 1},
        // The foam leaves at pi / 2, 30 to 50 px/s.
        {"the foam rises from the mug", [&]() { Run(pour, 0.5f); }, pour, pour.emitter, 1, 0.2f, 0, -1},
        // Slivers at pi / 2, 40 px/s; stars from rest with a vertical acceleration of -50.
        {"slivers rise from the pedestal", [&]() { sparkle.Start(0xFFFF4020, 340, 492, 1, 0, 7), Run(sparkle, 0.5f); },
         sparkle, sparkle.emitter, 0, 0.2f, 0, -1},
        {"stars rise from the pedestal", [&]() { Run(sparkle, 0.1f); }, sparkle, sparkle.emitter, 1, 0.2f, 0, -1},
        // Away from a point right of, below and behind the ice (+1800, +5000, +2500), then
        // pulled down by 8000 to 12000.
        {"the shards burst up and left", [&]() { shatter.Start(), Run(shatter, 0.05f); }, shatter, shatter.emitter, 0,
         0.05f, -1, -1},
        {"the shards fall", [&]() { Run(shatter, 0.8f); }, shatter, shatter.emitter, 0, 0.2f, -1, 1},
        // No speed and no acceleration: the embers glow where they are born.
        {"a plate's embers stay where they are born", [&]() { lock.Setup(plate), Run(lock, 1); }, lock, lock.emitter, 0,
         0.5f, 0, 0},
        // Riders run along the strands from each end to the middle, 64 to 100 px/s.
        {"a beam's riders from its first end run towards the middle",
         [&]() { beam.Start(0xFFFF2020, 0xFF2020FF), beam.SetEnds(&endA, &endB), Run(beam, 1); }, beam,
         beam.emitter, 0, 0.2f, 1, any},
        {"a beam's riders from its second end run towards the middle", [&]() {}, beam, beam.emitter, 1, 0.2f, -1, any},
        // Slivers leave at pi / 2 at 40 px/s; stars start still and are pulled up by 50.
        {"a tile's slivers rise", [&]() { tile.Start(640, 400, 1, 0), Run(tile, 0.5f); }, tile,
         tile.emitter, 0, 0.2f, 0, -1},
        {"a tile's stars rise", [&]() {}, tile, tile.emitter, 1, 0.2f, 0, -1},
        // Clouds have no motion; stars are flung out at 40 to 150 px/s and pulled down by
        // 20 to 100.
        {"a toy's clouds stay where they are born", [&]() { toy.Start(640, 400, 0), Run(toy, 0.6f); }, toy,
         toy.emitter, 0, 0.2f, 0, 0},
        {"a toy's stars fall", [&]() {}, toy, toy.emitter, 1, 0.2f, any, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.bring();
        const Vector3 way = Travel(row.effect, row.emitter, row.group, row.seconds);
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

TEST_F(PuzzleEffectDrawingTest, AToysStarsAreFlungAwayFromIt)
{
    toy.Start(640, 400, 0);
    Run(toy, 0.3f);
    EXPECT_GT(ParticleSpread(toy.emitter, 1, 0.2f, 640, 400, [&](float run) { Run(toy, run); }), 5);
}

TEST_F(PuzzleEffectDrawingTest, EachEffectDrawsItsPicturesInItsOrder)
{
    const Vector2 endA{300, 400};
    const Vector2 endB{900, 400};
    const struct {
        const char* what;
        std::function<void()> bring;
        std::function<std::vector<std::string>()> drawn;
        std::vector<std::string> order;
    } rows[] = {
        {"the ale's stream lies under its splash and foam", [&]() { pour.Start(), Run(pour, 1); },
         [&]() { return FirstDrawn({"puzzle.ale", "puzzle.ale_anim"}); }, {"puzzle.ale", "puzzle.ale_anim"}},
        {"a plate's glow lies under its embers", [&]() { lock.Setup(plate), Run(lock, 1); },
         [&]() { return FirstDrawn({"puzzle.plates", "flare4"}); }, {"puzzle.plates", "flare4"}},
        // The strip (untextured, preset 9), then the riders (preset 7).
        {"a beam's riders lie over its strip",
         [&]() { beam.Start(0xFFFF2020, 0xFF2020FF), beam.SetEnds(&endA, &endB), Run(beam, 1); },
         [&]() { return DrawnLayers(); }, {":9", "lampglow:7"}},
        // The arrow's first pass (preset 3), then its glow (preset 4).
        {"an arrow's glow lies over it",
         [&]() {
             arrow.Setup(), arrow.SetPivot(400, 300), arrow.Place(-88, 88, 120), arrow.Show(),
                 arrow.SetHighlight(true), Run(arrow, 0.2f);
         },
         [&]() { return DrawnLayers(); }, {"ui_inventory:3", "ui_inventory:4"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        driver.draws.clear();
        row.bring();
        EXPECT_EQ(row.drawn(), row.order);
    }
}

TEST_F(PuzzleEffectDrawingTest, PicturesFadeAtTheirTimes)
{
    const std::vector<std::function<float()>> tileGlow = {[&]() { return tile.emitter.GetGroupAlpha(0); },
                                                          [&]() { return tile.emitter.GetGroupAlpha(1); }};
    const struct {
        const char* what;
        std::function<void()> bring;
        std::vector<std::function<float()>> alphas;
        float expected; // of each alpha; negative: not drawn
    } rows[] = {
        // The stream fades in to 0.8 over 0.3 s, runs 4 s and fades out over 0.2 s.
        {"the stream, halfway in", [&]() { pour.Start(), Run(pour, 0.15f); },
         {[&]() { return DrawnAlpha("puzzle.ale"); }}, 0.4f},
        {"the stream, running", [&]() { Run(pour, 2); }, {[&]() { return DrawnAlpha("puzzle.ale"); }}, 0.8f},
        {"the stream, halfway out", [&]() { Run(pour, 2.25f); }, {[&]() { return DrawnAlpha("puzzle.ale"); }}, 0.4f},
        {"the stream, gone", [&]() { Run(pour, 0.15f); }, {[&]() { return DrawnAlpha("puzzle.ale"); }}, -1},
        // The glow of a plate: in over 0.4 s; released, out as (1 - t)^2 over a second.
        {"a plate's glow, halfway in", [&]() { lock.Setup(plate), Run(lock, 0.2f); },
         {[&]() { return lock.sprite.GetAlpha(0); }}, 0.5f},
        {"a plate's glow, in", [&]() { Run(lock, 1); }, {[&]() { return lock.sprite.GetAlpha(0); }}, 1},
        {"a plate's glow, half a second after its release", [&]() { lock.Release(), Run(lock, 0.5f); },
         {[&]() { return lock.sprite.GetAlpha(0); }}, 0.25f},
        {"a plate's glow, a second after its release", [&]() { Run(lock, 0.55f); },
         {[&]() { return DrawnAlpha("puzzle.plates"); }}, -1},
        // A sparkle waits out its delay unseen, fades in over 0.4 s, and out over 0.4 s.
        {"a sparkle, in its delay", [&]() { sparkle.Start(0xFFFF4020, 340, 492, 1, 0.5f, 7), Run(sparkle, 0.4f); },
         {[&]() { return sparkle.emitter.GetGroupAlpha(1); }}, 0},
        {"a sparkle, halfway in", [&]() { Run(sparkle, 0.3f); }, {[&]() { return sparkle.emitter.GetGroupAlpha(1); }},
         0.5f},
        {"a sparkle, halfway out", [&]() { Run(sparkle, 1), sparkle.FadeOut(), Run(sparkle, 0.2f); },
         {[&]() { return sparkle.emitter.GetGroupAlpha(0); }}, 0.5f},
        {"a sparkle, out", [&]() { Run(sparkle, 0.25f); }, {[&]() { return DrawnAlpha("star2"); }}, -1},
        // A tile's glow waits out its delay, fades in over 0.2 s; released, it fades out
        // over 1.5 s.
        {"a tile's glow, in its delay", [&]() { tile.Start(640, 400, 1, 0.1f), Run(tile, 0.05f); }, tileGlow, 0},
        {"a tile's glow, halfway in", [&]() { Run(tile, 0.15f); }, tileGlow, 0.5f},
        {"a tile's glow, in", [&]() { Run(tile, 0.2f); }, tileGlow, 1},
        {"a tile's glow, halfway out", [&]() { tile.Release(0), Run(tile, 0.75f); }, tileGlow, 0.5f},
        {"a tile's glow, out", [&]() { Run(tile, 0.75f); }, tileGlow, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.bring();
        for (std::size_t i = 0; i < row.alphas.size(); ++i)
            EXPECT_NEAR(row.alphas[i](), row.expected, 0.03f) << "alpha " << i;
    }
}

} // namespace
