#include "Game/effects/actionhl.h"

#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/maskresource.h"
#include "support/alphasurface.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ActionHL, EndFrameKeepsTheCountAndRestartsIt)
{
    ActionHL::updatedThisFrame = 3;
    ActionHL::EndFrame();
    EXPECT_EQ(ActionHL::updatedLastFrame, 3);
    EXPECT_EQ(ActionHL::updatedThisFrame, 0);
    ActionHL::EndFrame();
    EXPECT_EQ(ActionHL::updatedLastFrame, 0);
}

TEST(ActionHL, IdleSparkleFirstWaits)
{
    RecordingShaderManager shader;
    globalRng.Seed(7);
    struct Case {
        bool quick;
        float low, high;
    };
    for (const Case c : {Case{true, 2, 4}, Case{false, 5, 9}}) {
        for (int i = 0; i < 50; ++i) {
            ActionHL highlight;
            highlight.SetRect(FRect{0, 0, 10, 10}, 0.3f);
            highlight.StartIdleSparkle(c.quick);
            EXPECT_EQ(highlight.state, 0) << "arming leaves the state";
            const float wait = -highlight.sparkleClock;
            EXPECT_GE(wait, c.low);
            EXPECT_LE(wait, c.high);
            highlight.Update(wait - 0.01f);
            EXPECT_EQ(highlight.sparkleCount, 0);
            highlight.Update(0.02f);
            EXPECT_EQ(highlight.sparkleCount, 1);
            EXPECT_LE(-highlight.sparkleClock, c.high) << "and again";
        }
    }
}

TEST(ActionHL, WritesItsBoxInTheUpdateAndOnlyDrawsInTheRender)
{
    RecordingShaderManager shader;
    shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 64, 1);
    const std::vector<std::uint8_t> alphas = {0, 0, 0, 0, //
                                              0, 255, 255, 0, //
                                              0, 0, 0, 0};
    MaskResource mask("mask");
    mask.Build(AlphaSurface(4, 3, alphas).get(), 0, 0, 4, 3);
    ActionHL highlight;
    highlight.SetImage(&mask, 102, 51.5f, 1, 0.3f); // the mask's centre
    EXPECT_FLOAT_EQ(highlight.zone.x, 101);
    EXPECT_FLOAT_EQ(highlight.zone.y, 51);
    EXPECT_FLOAT_EQ(highlight.zone.width, 2);
    EXPECT_FLOAT_EQ(highlight.zone.height, 1);
    const float origin[2] = {10, 20};
    highlight.SetOffset(origin);
    // As a frame runs: the update with the vertex buffers open, the render after.
    shader.LockVertexBuffers();
    highlight.Update(0.15f);
    shader.UnlockVertexBuffers();
    EXPECT_FLOAT_EQ(highlight.GetFade(), 0.5f);
    highlight.Render();
    EXPECT_EQ(shader.unlockedWrites, 0);
    ASSERT_EQ(shader.draws.size(), 1u);
    EXPECT_FLOAT_EQ(highlight.box.x, 111);
    EXPECT_FLOAT_EQ(highlight.box.y, 71);
    EXPECT_FLOAT_EQ(highlight.box.GetAlpha(0), ActionHL::boxAlpha * 0.5f);

    highlight.Stop();
    shader.Flush();
    highlight.Render();
    EXPECT_TRUE(shader.draws.empty());
    EXPECT_FALSE(highlight.IsActive());
}
