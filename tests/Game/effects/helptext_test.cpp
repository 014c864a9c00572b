#include "Game/effects/helptext.h"

#include "Engine/spritevertex.h"
#include "Strevan/Graphics/fontfixture.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/alphasurface.h"
#include "support/recordingshadermanager.h"
#include "support/screensizes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HelpTextTest : public testing::Test {
protected:
    RecordingShaderManager shader;
    ResourceLoader loader;
    HelpText help;

    HelpTextTest() { ScreenSizes::SetScreen(1280, 768); }
};

TEST_F(HelpTextTest, StaysWhileThePointerIsOverItsAnchorAndFollowsItOnScreen)
{
    help.Show(FRect{100, 100, 50, 50}, u"A text", 7);
    EXPECT_TRUE(help.IsActive());
    EXPECT_EQ(help.GetTag(), 7);
    EXPECT_TRUE(help.GetText().Equals(u"A text"));
    help.UpdateHover(120, 130);
    EXPECT_TRUE(help.IsActive());
    EXPECT_EQ(help.box.GetX(), 120 + HelpText::pointerOffsetX);
    EXPECT_EQ(help.box.GetY(), 130 + HelpText::pointerOffsetY);

    help.Show(FRect{1200, 740, 80, 28}, u"Near the corner", 0);
    help.UpdateHover(1279, 767);
    EXPECT_LE(help.box.GetX(), 1280);
    EXPECT_LE(help.box.GetY(), 768);
    EXPECT_LT(help.box.GetX(), 1279 + HelpText::pointerOffsetX) << "kept on the screen";

    help.UpdateHover(10, 10);
    EXPECT_FALSE(help.IsActive()) << "the pointer left";
}

TEST_F(HelpTextTest, AnchorImageDecidesByItsAlpha)
{
    const std::vector<std::uint8_t> alphas = {255, 0};
    MaskResource mask("mask");
    mask.Build(AlphaSurface(2, 1, alphas).get(), 0, 0, 2, 1);
    help.Show(FRect{0, 0, 100, 100}, u"Text", 0);
    help.SetAnchorImage(&mask, 11, 10.5f); // the mask's centre: pixels at x 10 and 11
    help.UpdateHover(10.5f, 10.5f);
    EXPECT_TRUE(help.IsActive());
    help.UpdateHover(11.5f, 10.5f);
    EXPECT_FALSE(help.IsActive()) << "a transparent pixel, though inside the first anchor";
}

TEST_F(HelpTextTest, WritesItsTextInTheUpdateAndOnlyDrawsInTheRender)
{
    shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 256, 1);
    loader.AddResource(LoadFont(FontContents({GlyphRecord(u'H'), GlyphRecord(u'i')}), "font_talking").release());
    help.Show(FRect{100, 100, 50, 50}, u"Hi", 0);
    help.UpdateHover(120, 130);
    // As a frame runs: the update with the vertex buffers open, the render after.
    shader.LockVertexBuffers();
    help.Update(0.1f);
    shader.UnlockVertexBuffers();
    help.Render();
    EXPECT_EQ(shader.unlockedWrites, 0);
    EXPECT_FALSE(shader.draws.empty());
}

} // namespace
