// What the puzzles' own effects show, read from their particles and draws: the way their
// particles travel, the order of their pictures in a frame and how they fade.
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/puzzles/alepoureffect.h"
#include "Game/puzzles/blacksmithplate.h"
#include "Game/puzzles/eggsparkle.h"
#include "Game/puzzles/iceshatter.h"
#include "Game/puzzles/nodelockeffect.h"
#include "particletravel.h"

#include <gtest/gtest.h>

#include <algorithm>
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

    static std::string Name(const RecordingShaderManager::Draw& draw)
    {
        const char* name = draw.texture ? draw.texture->GetName() : nullptr;
        return name ? name : "";
    }

    // The pictures the last frame drew, in order, a run of draws of one picture named once.
    std::vector<std::string> DrawnPictures() const
    {
        std::vector<std::string> names;
        for (const RecordingShaderManager::Draw& draw : driver.draws)
            if (names.empty() || names.back() != Name(draw))
                names.push_back(Name(draw));
        return names;
    }

    // The mean alpha of the picture's vertices in the last frame; negative when not drawn.
    float DrawnAlpha(const std::string& picture) const
    {
        double sum = 0;
        int vertices = 0;
        for (const RecordingShaderManager::Draw& draw : driver.draws) {
            if (Name(draw) != picture)
                continue;
            for (std::int32_t i = 0; i < draw.primitiveCount + 2; ++i) {
                sum += (shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + i).colour >> 24) / 255.0;
                ++vertices;
            }
        }
        return vertices ? static_cast<float>(sum / vertices) : -1;
    }
};

// Screen y grows downwards; a direction angle a points along (cos a, -sin a).
TEST_F(PuzzleEffectDrawingTest, ParticlesTravelTheirWay)
{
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
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.bring();
        const Vector3 way = Travel(row.effect, row.emitter, row.group, row.seconds);
        for (const auto& [sign, along, axis] : {std::tuple{row.right, way.x, "x"}, std::tuple{row.down, way.y, "y"}}) {
            if (sign == 0)
                EXPECT_NEAR(along, 0, 0.01f) << "still along " << axis;
            else
                EXPECT_GT(along * static_cast<float>(sign), 0.5f) << "along " << axis;
        }
    }
}

TEST_F(PuzzleEffectDrawingTest, EachEffectDrawsItsPicturesInItsOrder)
{
    const struct {
        const char* what;
        std::function<void()> bring;
        IEffect& effect;
        std::vector<std::string> pictures; // in the order of their first draws
    } rows[] = {
        {"the ale's stream lies under its splash and foam", [&]() { pour.Start(), Run(pour, 1); }, pour,
         {"puzzle.ale", "puzzle.ale_anim"}},
        {"a plate's glow lies under its embers", [&]() { lock.Setup(plate), Run(lock, 1); }, lock,
         {"puzzle.plates", "flare4"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.bring();
        std::vector<std::string> firsts;
        for (const std::string& name : DrawnPictures())
            if (std::find(row.pictures.begin(), row.pictures.end(), name) != row.pictures.end() &&
                std::find(firsts.begin(), firsts.end(), name) == firsts.end())
                firsts.push_back(name);
        EXPECT_EQ(firsts, row.pictures);
    }
}

TEST_F(PuzzleEffectDrawingTest, PicturesFadeAtTheirTimes)
{
    const struct {
        const char* what;
        std::function<void()> bring;
        std::function<float()> alpha;
        float expected; // negative: not drawn
    } rows[] = {
        // The stream fades in to 0.8 over 0.3 s, runs 4 s and fades out over 0.2 s.
        {"the stream, halfway in", [&]() { pour.Start(), Run(pour, 0.15f); },
         [&]() { return DrawnAlpha("puzzle.ale"); }, 0.4f},
        {"the stream, running", [&]() { Run(pour, 2); }, [&]() { return DrawnAlpha("puzzle.ale"); }, 0.8f},
        {"the stream, halfway out", [&]() { Run(pour, 2.25f); }, [&]() { return DrawnAlpha("puzzle.ale"); }, 0.4f},
        {"the stream, gone", [&]() { Run(pour, 0.15f); }, [&]() { return DrawnAlpha("puzzle.ale"); }, -1},
        // The glow of a plate: in over 0.4 s; released, out as (1 - t)^2 over a second.
        {"a plate's glow, halfway in", [&]() { lock.Setup(plate), Run(lock, 0.2f); },
         [&]() { return lock.sprite.GetAlpha(0); }, 0.5f},
        {"a plate's glow, in", [&]() { Run(lock, 1); }, [&]() { return lock.sprite.GetAlpha(0); }, 1},
        {"a plate's glow, half a second after its release", [&]() { lock.Release(), Run(lock, 0.5f); },
         [&]() { return lock.sprite.GetAlpha(0); }, 0.25f},
        {"a plate's glow, a second after its release", [&]() { Run(lock, 0.55f); },
         [&]() { return DrawnAlpha("puzzle.plates"); }, -1},
        // A sparkle waits out its delay unseen, fades in over 0.4 s, and out over 0.4 s.
        {"a sparkle, in its delay", [&]() { sparkle.Start(0xFFFF4020, 340, 492, 1, 0.5f, 7), Run(sparkle, 0.4f); },
         [&]() { return sparkle.emitter.GetGroupAlpha(1); }, 0},
        {"a sparkle, halfway in", [&]() { Run(sparkle, 0.3f); }, [&]() { return sparkle.emitter.GetGroupAlpha(1); },
         0.5f},
        {"a sparkle, halfway out", [&]() { Run(sparkle, 1), sparkle.FadeOut(), Run(sparkle, 0.2f); },
         [&]() { return sparkle.emitter.GetGroupAlpha(0); }, 0.5f},
        {"a sparkle, out", [&]() { Run(sparkle, 0.25f); }, [&]() { return DrawnAlpha("star2"); }, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.bring();
        EXPECT_NEAR(row.alpha(), row.expected, 0.03f);
    }
}

} // namespace
