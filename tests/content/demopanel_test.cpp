// The in-game panel as the demo dresses it: its labels laid out in the baked fonts
// (DEMO_MEDIA_DIR) and the demo's strings, with the mirror's tooltip showing.
#include "content/demotestbed.h"
#include "Game/gameui/panellayout.h"
#include "Game/gameui/uipanel.h"

#include <gtest/gtest.h>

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
        PanelInventory::ResetPhysicsClock();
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
