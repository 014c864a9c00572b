// The in-game panel as the demo dresses it: its labels laid out in the baked fonts
// (DEMO_MEDIA_DIR) and the demo's strings, with the mirror's tooltip showing.
#include "content/demotestbed.h"
#include "Game/gameui/panellayout.h"
#include "Game/gameui/uipanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

class DemoPanel : public DemoTestBed {
protected:
    UIPanel panel;

    DemoPanel()
    {
        AddTexture("ui_inventory", 1024, 1024);
        AddTexture("ui_crankanim", 256, 256);
        AddTexture("Item0", 64, 64);
        AddDemoFonts({"font_talking", "font_panelui", "font_paneluiover"});
        AddSounds({"sfx.hintclick", "sfx.mouseover", "sfx.mouseclick"});
        LoadDemoStrings();
        GetCurrentProfile()->SetHintTimer(0);
        LoadDefinition("<Yard type=\"nav\" path=\"Game/Nav/Yard\"/>", "<Item0/>");
        state.AddItems(*state.FindItem(WideString(u"Item0")), 1);
        panel.SetupInventory();
        panel.SetShown(true);
    }

    void Step(int count)
    {
        const UIWidget owner{[this] { panel.HandleInput(); }, [this](float s) { panel.Update(s); }, &panel};
        for (int i = 0; i < count; ++i)
            Frame({owner});
    }
};

} // namespace

// The lowered bar pulses its label while it holds an item, and the pointer rests on the
// mirror: the label's glow lies on the label's own letters, so "Inventory" reads once, and
// the tooltip covers none of the labels.
TEST_F(DemoPanel, TheLabelsReadOnceAndClearOfTheMirrorsTooltip)
{
    MoveTo(197, 691);
    Step(45);
    PanelInventory& bar = *panel.GetInventoryPanel();
    ASSERT_GT(bar.labelGlow.GetAlpha(), 0) << "the label pulses";
    ASSERT_TRUE(panel.helpText.IsActive()) << "the mirror's tooltip shows";

    const std::optional<Extent> label = DrawnExtent(bar.label);
    const std::optional<Extent> glow = DrawnExtent(bar.labelGlow);
    ASSERT_TRUE(label && glow);
    EXPECT_NEAR(glow->left, label->left, 0.5f) << *glow << " over " << *label;
    EXPECT_NEAR(glow->right, label->right, 0.5f) << *glow << " over " << *label;

    const std::optional<Extent> tooltip = DrawnExtent(panel.helpText);
    ASSERT_TRUE(tooltip);
    std::vector<std::pair<const char*, Extent>> labels{{"Inventory", *label}};
    for (const auto& [name, index] : {std::pair{"Guide", 0}, std::pair{"Menu", 1}}) {
        const std::optional<Extent> text = DrawnExtent(panel.buttons[index].elements[ButtonView::stateNormal].text);
        ASSERT_TRUE(text) << name;
        labels.emplace_back(name, *text);
    }
    for (const auto& [name, extent] : labels)
        EXPECT_FALSE(tooltip->Overlaps(extent)) << "the tooltip " << *tooltip << " over " << name << " " << extent;
}

// A picture drawn turned, scaled or shifted by fractions of a pixel is sampled up to half
// a pixel past its edge, blended with its neighbour on the panel's sheet: each such cut
// keeps a clear ring of pixels on both sides of its edge, or a faint outline of the cut
// shows round it.
TEST(DemoPanelArt, TurnedAndScaledCutsKeepAClearBorder)
{
    const struct {
        const char* name;
        int x, y, size;
    } cuts[] = {
        {"mirror frame (turns)", 224, 128, 110},
        {"mirror glint (wobbles)", 444, 128, 110},
        {"shard 0 (turns, grows, flies off)", 928, 256, 32},
        {"shard 1", 960, 256, 32},
        {"shard 2", 992, 256, 32},
        {"shard 3", 928, 288, 32},
        {"shard 4", 960, 288, 32},
        {"shard 5", 992, 288, 32},
        {"even gear (turns, drawn at 32)", 0, 40, 40},
        {"odd gear (turns, drawn at 26)", 0, 0, 40},
        {"puzzle emblem (spins, drawn at 0.85)", 256, 384, 128},
    };
    for (const auto& cut : cuts) {
        // The two rows or columns either side of each edge, clipped to the sheet.
        const int far = cut.x + cut.size, foot = cut.y + cut.size;
        const struct {
            const char* side;
            int x, y, width, height;
        } rings[] = {{"top", cut.x - 1, cut.y - 1, cut.size + 2, 2},
                     {"bottom", cut.x - 1, foot - 1, cut.size + 2, 2},
                     {"left", cut.x - 1, cut.y - 1, 2, cut.size + 2},
                     {"right", far - 1, cut.y - 1, 2, cut.size + 2}};
        for (const auto& ring : rings) {
            const std::vector<double> opacities = OpacitiesOf("ui/inventory.png", ring.x, ring.y, ring.width, ring.height);
            ASSERT_FALSE(opacities.empty()) << cut.name;
            EXPECT_EQ(*std::max_element(opacities.begin(), opacities.end()), 0)
                << cut.name << ": its " << ring.side << " edge";
        }
    }
}

// The mirror draws its shards and then its turning frame over them, then its glass: the
// frame is open where the glass and the returning shards lie (each shard's cell at the
// mirror's centre + (16, 16) + its offset, centred), so that they show in it.
TEST(DemoPanelArt, TheMirrorsFrameLeavesItsGlassAndShardsInView)
{
    constexpr int frameX = 224, frameY = 128, frameSize = 110;
    const struct {
        const char* name;
        int x, y, size;
        int left, top; // of the cell, from the mirror's centre
    } under[] = {
        {"glass", 928, 320, 64, -32, -32},
        {"shard 0", 928, 256, 32, -8, -31},
        {"shard 1", 960, 256, 32, -1, -22},
        {"shard 2", 992, 256, 32, -2, 0},
        {"shard 3", 928, 288, 32, -25, 0},
        {"shard 4", 960, 288, 32, -32, -9},
        {"shard 5", 992, 288, 32, -31, -31},
    };
    const std::vector<double> frame = OpacitiesOf("ui/inventory.png", frameX, frameY, frameSize, frameSize);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(frameSize * frameSize));
    for (const auto& cut : under) {
        const std::vector<double> art = OpacitiesOf("ui/inventory.png", cut.x, cut.y, cut.size, cut.size);
        ASSERT_EQ(art.size(), static_cast<std::size_t>(cut.size * cut.size)) << cut.name;
        int shown = 0, hidden = 0;
        for (int v = 0; v < cut.size; ++v)
            for (int u = 0; u < cut.size; ++u) {
                if (art[static_cast<std::size_t>(v * cut.size + u)] == 0)
                    continue;
                const int fx = frameSize / 2 + cut.left + u, fy = frameSize / 2 + cut.top + v;
                (frame[static_cast<std::size_t>(fy * frameSize + fx)] > 0 ? hidden : shown)++;
            }
        EXPECT_GT(shown, 0) << cut.name;
        EXPECT_EQ(hidden, 0) << cut.name << ": under the frame, of " << shown + hidden << " pixels";
    }
}

// The plate under the journal button is drawn 6 pixels above the right end's top: those
// rows stay clear, so no box of it stands above the panel over the scene.
TEST(DemoPanelArt, TheJournalsPlateKeepsBelowTheRightEndsTop)
{
    const std::vector<double> above = OpacitiesOf("ui/inventory.png", 840, 256, 88, 640 - 634);
    ASSERT_FALSE(above.empty());
    EXPECT_EQ(*std::max_element(above.begin(), above.end()), 0);
}

// The mirror's glint wobbles up to 2 pixels about the mirror's centre over its glass, a
// disc of radius 30 in the middle of its 64-pixel cell: it is a soft sheen and a bright
// sparkle, not a film as plain as the glass under it, and all of its light stays on the
// glass.
TEST(DemoPanelArt, TheMirrorsGlintIsASparkleOnItsGlass)
{
    constexpr int size = 110, glassRadius = 30, wobble = 2;
    const std::vector<double> glint = OpacitiesOf("ui/inventory.png", 444, 128, size, size);
    ASSERT_EQ(glint.size(), static_cast<std::size_t>(size * size));
    const double faint = 8.0 / 255, bright = 0.75;
    int lit = 0, sparkle = 0, offGlass = 0;
    for (int v = 0; v < size; ++v)
        for (int u = 0; u < size; ++u) {
            const double opacity = glint[static_cast<std::size_t>(v * size + u)];
            if (opacity < faint)
                continue;
            ++lit;
            sparkle += opacity >= bright;
            const double fromMiddle = std::hypot(u + 0.5 - size / 2.0, v + 0.5 - size / 2.0);
            offGlass += fromMiddle + wobble > glassRadius;
        }
    EXPECT_GT(sparkle, 0) << "a bright sparkle";
    EXPECT_LT(sparkle, lit / 10) << "the sparkle is a point of its light, of " << lit << " lit pixels";
    EXPECT_EQ(offGlass, 0) << "of " << lit << " lit pixels";
}
