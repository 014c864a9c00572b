#include "Game/scenes/scenesteps.h"

#include "Game/gameui/panelinventory.h"
#include "Game/gameui/uipanel.h"
#include "scenefixture.h"

#include <gtest/gtest.h>

namespace {

// The yard's chest has a zone image whose opaque box is 40 x 60 at (10, 20) of it,
// placed at (100, 200), and gives the gem; its box is a plain 40 x 60 rectangle at
// (300, 400) and gives the coin; the well gives the key, which has no picture.
class TakePendingPickupsTest : public SceneFixture {
protected:
    UIPanel panel;
    MemObjPoolFixed<ItemPickup> pickups;

    void SetUp() override
    {
        for (const char* item : {"gem", "coin"}) {
            AddTexture(item, 32, 32);
            AddMask(("mask." + std::string(item)).c_str(), 2, 2, OpaqueAt(2, 2, {{0, 0}, {1, 1}}));
        }
        AddMask("zone.chest", 60, 100, OpaqueAt(60, 100, {{10, 20}, {49, 79}}));
        LoadScenes("<Yard type=\"nav\" path=\"Game/Nav/Yard\">"
                   "<interaction name=\"Chest\" type=\"click\">"
                   "<zone x=\"100\" y=\"200\" width=\"200\" height=\"200\" mask=\"zone.chest\"/>"
                   "<award inventory=\"gem\"/></interaction>"
                   "<interaction name=\"Box\" type=\"click\"><zone x=\"300\" y=\"400\" width=\"40\" height=\"60\"/>"
                   "<award inventory=\"coin\"/></interaction>"
                   "</Yard>");
        state.NextLocation(WideString(u"Yard"));
        state.CommitNavigation();
        panel.SetupInventory();
        panel.SetShown(true);
    }

    // The start of the flight that carries the item into the bar; null without one.
    const AcquireItemEffect* Flight(std::int32_t slot)
    {
        PanelInventory& bar = *panel.GetInventoryPanel();
        for (std::int32_t i = 0; i < bar.flights.count; ++i)
            if (bar.flights[i].state >= 0 && bar.flights[i].GetItemIndex() == slot)
                return &bar.flights[i];
        return nullptr;
    }
};

TEST_F(TakePendingPickupsTest, AnItemFliesFromTheMiddleOfItsZoneImageOrElseOfItsRectangle)
{
    struct Case {
        const char16_t* interaction;
        const char16_t* item;
        float x, y;
    };
    const Case cases[] = {
        {u"Chest", u"gem", 130, 250}, // 100 + 10 + 40 / 2, 200 + 20 + 60 / 2
        {u"Box", u"coin", 320, 430},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        state.InteractionComplete(WideString(u"Yard"), WideString(c.interaction));
        TakePendingPickups(panel, pickups);
        EXPECT_EQ(state.GetItemCount(WideString(c.item)), 1);
        const ItemInfo& item = *state.FindItem(WideString(c.item));
        const AcquireItemEffect* flight = Flight(item.inventorySlot);
        ASSERT_NE(flight, nullptr);
        EXPECT_FLOAT_EQ(flight->start.x, c.x);
        EXPECT_FLOAT_EQ(flight->start.y, c.y);
        TakePendingPickups(panel, pickups);
        EXPECT_EQ(state.GetItemCount(WideString(c.item)), 1) << "taken once";
    }
}

} // namespace
