// Effects placed at a point and stepped: each draws, and what it draws lies where its
// set-up put it.
#include "Engine/spritevertex.h"
#include "Game/ambient/fairydust.h"
#include "Game/ambient/fallingleaves.h"
#include "Game/ambient/fireflies.h"
#include "Game/ambient/lampglow.h"
#include "Game/ambient/shardbook.h"
#include "Game/effects/acquireitemeffect.h"
#include "Game/effects/missclickspot.h"
#include "Game/effects/puzzletransition.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/displaycanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The screen rectangle round every vertex of a frame's draws, and their mean.
struct DrawnArea {
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();
    float meanX = 0;
    float meanY = 0;
    std::int32_t vertices = 0;
};

std::int32_t VertexCount(const RecordingShaderManager::Draw& draw)
{
    return draw.primitiveType == 4 ? 3 * draw.primitiveCount : draw.primitiveCount + 2; // list, else strip or fan
}

struct Row4 {
    float x, y, z, w;
};

Row4 Times(const Row4& r, const Matrix4& m)
{
    return {r.x * m.m11 + r.y * m.m21 + r.z * m.m31 + r.w * m.m41, r.x * m.m12 + r.y * m.m22 + r.z * m.m32 + r.w * m.m42,
            r.x * m.m13 + r.y * m.m23 + r.z * m.m33 + r.w * m.m43, r.x * m.m14 + r.y * m.m24 + r.z * m.m34 + r.w * m.m44};
}

// Screen pixels, unless the effect drew through a camera of its own: then the vertex
// goes through the draw's view and projection.
Vector2 OnScreen(RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw, const SpriteVertex& v)
{
    if (std::memcmp(&draw.projection, &shader.GetTransform(1), sizeof(Matrix4)) == 0)
        return {v.x, v.y};
    const Row4 clip = Times(Times({v.x, v.y, v.z, 1}, draw.view), draw.projection);
    return {(clip.x / clip.w + 1) * 640, (1 - clip.y / clip.w) * 384};
}

// Of the draws with that texture, or of all without one.
DrawnArea AreaOf(RecordingShaderManager& shader, const std::vector<RecordingShaderManager::Draw>& draws,
                 const ITexture* texture)
{
    DrawnArea area;
    for (const RecordingShaderManager::Draw& draw : draws) {
        if (texture && draw.texture != texture)
            continue;
        for (std::int32_t i = 0; i < VertexCount(draw); ++i) {
            const Vector2 v = OnScreen(shader, draw, shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + i));
            area.left = std::min(area.left, v.x);
            area.top = std::min(area.top, v.y);
            area.right = std::max(area.right, v.x);
            area.bottom = std::max(area.bottom, v.y);
            area.meanX += v.x;
            area.meanY += v.y;
            ++area.vertices;
        }
    }
    if (area.vertices > 0) {
        area.meanX /= static_cast<float>(area.vertices);
        area.meanY /= static_cast<float>(area.vertices);
    }
    return area;
}

// The middle of a drawn quad, on the screen.
Vector2 QuadCentre(RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw)
{
    SpriteVertex middle;
    for (std::int32_t i = 0; i < 4; ++i) {
        const SpriteVertex corner = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + i);
        middle.x += corner.x / 4;
        middle.y += corner.y / 4;
        middle.z += corner.z / 4;
    }
    return OnScreen(shader, draw, middle);
}

// A quad cut down to a point, as a frame outside its picture is: it shows nothing.
bool Shrunk(RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw)
{
    const SpriteVertex first = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex);
    for (std::int32_t i = 1; i < 4; ++i) {
        const SpriteVertex corner = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + i);
        if (corner.x != first.x || corner.y != first.y || corner.z != first.z)
            return false;
    }
    return true;
}

// Each drawn quad is centred where its own record is seen through a camera of focal
// length 640 at the screen centre: the quads follow the records' order, skipping only
// records that are not drawn.
void ExpectQuadsOnRecords(RecordingShaderManager& shader, const std::vector<RecordingShaderManager::Draw>& draws,
                          const std::vector<Vector3>& records)
{
    ASSERT_FALSE(draws.empty());
    std::size_t next = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        ASSERT_EQ(draws[i].primitiveType, 5) << "one strip of two triangles a quad";
        if (Shrunk(shader, draws[i]))
            continue;
        const Vector2 centre = QuadCentre(shader, draws[i]);
        bool found = false;
        for (; next < records.size() && !found; ++next) {
            const Vector3& p = records[next];
            found = std::fabs(640 + 640 * p.x / p.z - centre.x) < 1.5f &&
                    std::fabs(384 + 640 * p.y / p.z - centre.y) < 1.5f;
        }
        ASSERT_TRUE(found) << "quad " << i << " of " << draws.size() << " at " << centre.x << ", " << centre.y;
    }
}

// The game's screen: its canvas, and the frame loop's view and projection at rest.
class DrawnEffectsTest : public EffectFixture {
protected:
    DisplayCanvas canvas;
    EffectDriver driver{shader};
    TextureGrid* picture = AddGrid("test.inv_key", 64, 48);
    MaskResource* mask = AddMask("mask.test.inv_key", 2, 1, {255, 255});
    const ITexture* pages = AddGrid("shardbookpages", 1024, 1024)->slices[0].texture;

    DrawnEffectsTest()
    {
        for (const char* name : {"lampglow", "firefly", "fireflyglow", "flare5", "leaves", "dust2", "hint_slash",
                                 "cloud7", "star6", "shardbook", "shardbookglow", "fire7"})
            AddGrid(name, 64, 64);
        SetFrameTransforms(shader);
    }
};

TEST_F(DrawnEffectsTest, EachDrawsWhereItIsPlaced)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<IEffect>()> place;
        float seconds; // stepped in frames of 1/60 s
        FRect within;  // every vertex
        float meanX, meanY, meanReach; // wide enough for the emitters' own random draws
        const ITexture* texture = nullptr; // only its draws
    };
    const Case cases[] = {
        // Glows born on a 32-pixel ring drift out slowly round the lamp.
        {"LampGlow",
         [] {
             auto glow = std::make_unique<LampGlow>();
             glow->Setup(400, 300, 32, 0.65f, 1, 10, 0xFFFFD660);
             return glow;
         },
         3, {310, 210, 180, 180}, 400, 300, 15},
        // Flies born in their area, circling a little.
        {"Fireflies",
         [] {
             auto flies = std::make_unique<Fireflies>();
             flies->Setup({300, 200, 200, 100}, 5000, 20000, 4);
             return flies;
         },
         2, {260, 160, 280, 180}, 400, 250, 50},
        // Without a source the leaves stay where they are born, in their strip.
        {"FallingLeaves",
         [] {
             auto leaves = std::make_unique<FallingLeaves>();
             const FRect area{600, 100, 100, 5};
             const Vector2 depths{5000, 7000};
             const Vector2 lives{6, 7};
             leaves->Setup(&area, &depths, &lives, 2, true);
             return leaves;
         },
         1, {560, 60, 180, 85}, 650, 102.5f, 15},
        // Motes fill the screen.
        {"FairyDust",
         [] {
             auto dust = std::make_unique<FairyDust>();
             dust->Setup(50, 0xFF3E545E);
             return dust;
         },
         1, {-40, -40, 1360, 848}, 640, 384, 60},
        // Two small slashes at the click.
        {"MissClickSpot",
         [] {
             auto spot = std::make_unique<MissClickSpot>();
             spot->Start(500, 400, 0);
             return spot;
         },
         0.3f, {480, 380, 40, 40}, 500, 400, 5},
        // Puffs on ellipses round the screen centre, out to 1.25 times the screen.
        {"PuzzleTransition",
         [] {
             auto clouds = std::make_unique<PuzzleTransition>();
             clouds->Start(0);
             return clouds;
         },
         0.2f, {-400, -300, 2080, 1368}, 640, 384, 70},
        // The item pops up where it was picked up.
        {"AcquireItemEffect",
         [this] {
             auto flight = std::make_unique<AcquireItemEffect>();
             flight->Start(picture, mask, 300, 500, 900, 700, 0.5f, false, 0);
             return flight;
         },
         0.1f, {200, 400, 200, 200}, 300, 500, 5},
        // The book opening: its page at the screen centre less (392, 236), 358 x 438.
        {"ShardBook",
         [] {
             auto book = std::make_unique<ShardBook>();
             const WideString scene(u"find15_hansel");
             book->Open(&scene);
             return book;
         },
         0.1f, {248, 148, 358, 438}, 248 + 179, 148 + 219, 1, pages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IEffect> effect = c.place();
        ASSERT_TRUE(effect->IsActive());
        for (float t = 0; t < c.seconds - 1e-4f; t += EffectDriver::frameSeconds)
            driver.Frame({effect.get()});
        const DrawnArea area = AreaOf(shader, driver.draws, c.texture);
        ASSERT_GT(area.vertices, 0);
        EXPECT_GE(area.left, c.within.x);
        EXPECT_GE(area.top, c.within.y);
        EXPECT_LE(area.right, c.within.x + c.within.width);
        EXPECT_LE(area.bottom, c.within.y + c.within.height);
        EXPECT_NEAR(area.meanX, c.meanX, c.meanReach);
        EXPECT_NEAR(area.meanY, c.meanY, c.meanReach);
    }
}

TEST_F(DrawnEffectsTest, DustAndLeavesDrawEachQuadOnItsOwnRecord)
{
    FairyDust dust;
    dust.Setup(50, 0xFF3E545E);
    driver.Frame({&dust});
    std::vector<Vector3> motes;
    for (std::int32_t i = 0; i < dust.motes.count; ++i)
        if (dust.motes[i].alive && dust.motes[i].age >= 0)
            motes.push_back(dust.motes[i].position);
    {
        SCOPED_TRACE("FairyDust");
        ExpectQuadsOnRecords(shader, driver.draws, motes);
    }
    dust.Stop();

    FallingLeaves leaves;
    const FRect area{300, 100, 600, 50};
    const Vector2 depths{1500, 4000};
    const Vector2 lives{6, 7};
    const Vector3 wind{-300, 200, 100};
    leaves.Setup(&area, &depths, &lives, 20, true);
    leaves.SetSource(&wind, 0.3f, 1);
    for (int frame = 0; frame < 30; ++frame)
        driver.Frame({&leaves});
    std::vector<Vector3> fallen;
    for (std::int32_t i = 0; i < leaves.leaves.count; ++i)
        if (leaves.leaves[i].alive && leaves.leaves[i].age >= 0)
            fallen.push_back(leaves.leaves[i].position);
    SCOPED_TRACE("FallingLeaves");
    EXPECT_GT(fallen.size(), 50u);
    ExpectQuadsOnRecords(shader, driver.draws, fallen);
}

} // namespace
