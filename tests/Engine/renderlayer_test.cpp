/*
 * Checks the state a fresh render layer starts with, and that depth, visibility and draw-once can
 * be changed.
 */
#include "Engine/ieffect.h"

#include <gtest/gtest.h>

namespace {

class CountingLayer : public RenderLayer {
public:
    int renders = 0;
    void Render() override { ++renders; }
};

TEST(RenderLayer, DefaultsAndDrawOnce)
{
    CountingLayer layer;
    EXPECT_EQ(layer.GetDepth(), 0);
    EXPECT_FALSE(layer.drawOnce);
    EXPECT_TRUE(layer.drawn);
    EXPECT_TRUE(layer.IsVisible());

    layer.SetDepth(5);
    layer.SetVisible(false);
    EXPECT_EQ(layer.GetDepth(), 5);
    EXPECT_FALSE(layer.IsVisible());

    layer.SetDrawOnce(true);
    EXPECT_TRUE(layer.drawOnce);
    EXPECT_FALSE(layer.drawn) << "a fresh layer switched to draw-once is drawn once";
    // Set by hand, so the last check shows that switching draw-once off clears the flag too.
    layer.drawn = true;
    layer.SetDrawOnce(false);
    EXPECT_FALSE(layer.drawn);
}

} // namespace
