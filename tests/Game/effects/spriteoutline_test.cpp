/*
 * Checks the outline, four tinted copies of a sprite set around its centre. Setup takes the
 * sprite, radius, colour and blend and leaves the alpha at 0; the owner then sets centre, scale
 * and alpha, and Layout writes the copies that Render draws. The tests read the written corners
 * back from the shader's buffer.
 */
#include "Game/effects/spriteoutline.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class SpriteOutlineTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    Sprite source;
    SpriteOutline outline;

    // With the anchor in the middle, the position is the sprite's centre, which the outline takes
    // over as its own.
    SpriteOutlineTest()
    {
        source.SetImage(AddGrid("test.item", 40, 20), true);
        source.SetAnchor(0.5f, 0.5f);
        source.SetPosition(300, 200, 0);
    }

    // The drawn centre of each copy.
    std::vector<std::pair<float, float>> LayOutAndDraw()
    {
        driver.Write([&] { outline.Layout(); });
        RenderKeepingTransforms(shader, outline);
        std::vector<std::pair<float, float>> centres;
        for (const auto& draw : shader.draws) {
            // The first and last of a copy's four vertices are opposite corners, so their mean is
            // its centre, whatever the scale.
            const auto topLeft = shader.VertexAt<SpriteVertex>(sharedVertexKey, draw.firstVertex);
            const auto bottomRight = shader.VertexAt<SpriteVertex>(sharedVertexKey, draw.firstVertex + 3);
            centres.emplace_back((topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2);
        }
        // Starts a new batch, so that the next call finds only its own draws.
        shader.Flush();
        return centres;
    }
};

TEST_F(SpriteOutlineTest, DrawsNothingUntilItsAlphaRises)
{
    outline.Setup(&source, 3, 0xFF102030, 4);
    EXPECT_EQ(outline.copies, 4);
    EXPECT_EQ(outline.GetAlpha(), 0);
    // At alpha 0 Layout and Render leave the copies out altogether instead of drawing them
    // transparent.
    EXPECT_TRUE(LayOutAndDraw().empty());
    outline.SetAlpha(0.5f);
    const auto centres = LayOutAndDraw();
    ASSERT_EQ(centres.size(), 4u);
    for (const auto& draw : shader.draws)
        EXPECT_EQ(draw.state, 4);
    EXPECT_EQ(shader.unlockedWrites, 0);
}

TEST_F(SpriteOutlineTest, CopiesLieOneRadiusRightAboveLeftAndBelow)
{
    struct Case {
        float radius;
        float dx[4], dy[4];
    };
    // Around (100, 50) a radius of 3 gives centres at (103, 50), (100, 47), (97, 50) and (100,
    // 53). With radius 0 the four copies still exist and lie on one another.
    for (const Case c : {Case{3, {3, 0, -3, 0}, {0, -3, 0, 3}}, Case{0, {0, 0, 0, 0}, {0, 0, 0, 0}}}) {
        SCOPED_TRACE("radius " + std::to_string(c.radius));
        outline.Setup(&source, c.radius, 0xFFFFFFFF, 7);
        outline.SetAlpha(1);
        outline.SetCentre(100, 50);
        const auto centres = LayOutAndDraw();
        ASSERT_EQ(centres.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(centres[static_cast<std::size_t>(i)].first, 100 + c.dx[i], 1e-4) << i;
            EXPECT_NEAR(centres[static_cast<std::size_t>(i)].second, 50 + c.dy[i], 1e-4) << i;
        }
    }
}

TEST_F(SpriteOutlineTest, StartsAtTheSourceSpriteAndTakesItsColour)
{
    outline.Setup(&source, 2, 0xFF804020, 4);
    EXPECT_EQ(outline.centreX, 300);
    EXPECT_EQ(outline.centreY, 200);
    outline.SetAlpha(1);
    outline.SetScale(2, 2);
    LayOutAndDraw();
    const auto corner = shader.VertexAt<SpriteVertex>(sharedVertexKey, 0);
    EXPECT_EQ(corner.colour, 0xFF804020u);
    // The 40 pixel wide picture is 80 wide at scale 2. The first copy's centre is at 300 + 2, so
    // its left edge lies at 302 - 40 = 262; the radius itself isn't scaled.
    EXPECT_FLOAT_EQ(corner.x, 302 - 40) << "scaled about its centre, one radius to the right";
}

// A flying item's dark rim as its owner lays it out each frame: it comes up over a tenth
// of a second while the item moves right and shrinks.
TEST_F(SpriteOutlineTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/effects/records/spriteoutline.draws", "SpriteOutline");
    driver.course = &course;
    outline.Setup(&source, 1.6f, 0xFF000000, 6);
    for (std::int32_t i = 0; i <= 60; ++i) {
        const float t = static_cast<float>(i) / 60;
        // Layout comes last, so that the copies it writes have this frame's centre, scale and
        // alpha.
        driver.Write([&] {
            outline.SetCentre(300 + 400 * t, 200);
            outline.SetScale(1 - 0.5f * t, 1 - 0.5f * t);
            // The alpha reaches 1 at t = 0.1, which is frame 6, and is held there.
            outline.SetAlpha(std::min(t / 0.1f, 1.0f));
            outline.Layout();
        });
        driver.Frame({}, {&outline});
    }
    course.Check();
}

} // namespace
