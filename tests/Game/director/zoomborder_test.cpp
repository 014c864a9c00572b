/*
 * Checks where ZoomBorder puts its edges, corners, close button and backdrop around a window
 * rectangle. Setup takes the rectangle, and Update is run before the quads are read back from the
 * shared vertex buffer, with no Render in between. The pieces are measured by the box around their
 * vertices.
 */
#include "Game/director/zoomborder.h"

#include "actionfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ZoomBorderTest : public testing::Test {
protected:
    RecordingShaderManager shader;
    ResourceLoader loader;
    MouseDevice mouse;
    ZoomBorder border;

    ZoomBorderTest()
    {
        ScreenSizes::SetScreen(1280, 768);
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 256, 1);
    }

    // The box around an instance's last quad.
    FRect QuadBox(Sprite& sprite, std::int32_t instance)
    {
        const std::int32_t first = sprite.instances[instance].firstVertex0;
        EXPECT_GE(first, 0);
        // The limits start inside out, so the first vertex replaces all four. Taking the least and
        // greatest over the corners makes the result independent of how the quad is turned.
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (std::int32_t corner = 0; corner < 4; ++corner) {
            const SpriteVertex vertex = shader.VertexAt<SpriteVertex>(sharedVertexKey, first + corner);
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
            top = std::min(top, vertex.y);
            bottom = std::max(bottom, vertex.y);
        }
        return FRect{left, top, right - left, bottom - top};
    }
};

TEST_F(ZoomBorderTest, EdgesFrameTheWindowAndTheCloseButtonSitsOnTheBottomEdge)
{
    const float x = 500, y = 200, w = 300, h = 250;
    border.Setup(FRect{x, y, w, h});
    EXPECT_EQ(border.state, ZoomBorder::closed);
    // For this window the button is at x (300 - 256) / 2 + 500 = 522 and y 200 + 250 - 61 = 389.
    EXPECT_EQ(border.closeButton.GetOffsetX(), (w - 256) / 2 + x);
    EXPECT_EQ(border.closeButton.GetOffsetY(), y + h - 61);
    // The border's own alpha scales the backdrop's, so half of it must give half of backdropAlpha.
    border.alpha = 0.5f;
    border.Update(0.1f);
    EXPECT_FLOAT_EQ(border.backdrop.GetAlpha(0), 0.5f * ZoomBorder::backdropAlpha);

    // Clockwise from the top. Each edge is 32 thick, 11 outside the window and 21 inside, and
    // stops 25 short of the corners: the top one is at (525, 189), 250 wide.
    const FRect expected[4] = {{x + 25, y - 11, w - 50, 32},
                               {x + w - 21, y + 25, 32, h - 50},
                               {x + 25, y + h - 21, w - 50, 32},
                               {x - 11, y + 25, 32, h - 50}};
    for (std::int32_t i = 0; i < 4; ++i) {
        const FRect box = QuadBox(border.edge, i);
        EXPECT_NEAR(box.x, expected[i].x, 1e-3) << "edge " << i;
        EXPECT_NEAR(box.y, expected[i].y, 1e-3) << "edge " << i;
        EXPECT_NEAR(box.width, expected[i].width, 1e-3) << "edge " << i;
        EXPECT_NEAR(box.height, expected[i].height, 1e-3) << "edge " << i;
    }
    // Each corner piece is turned about its anchor, which sits on the window's corner.
    const float cornerAt[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    // The anchor need not be the middle of the piece, so the test asks only that the window's
    // corner lies within the box and that turning kept the width at 64.
    for (std::int32_t i = 0; i < 4; ++i) {
        const FRect box = QuadBox(border.corner, i);
        EXPECT_TRUE(box.x <= cornerAt[i][0] && cornerAt[i][0] <= box.x + box.width) << "corner " << i;
        EXPECT_TRUE(box.y <= cornerAt[i][1] && cornerAt[i][1] <= box.y + box.height) << "corner " << i;
        EXPECT_NEAR(box.width, 64, 1e-3);
    }
}

} // namespace
