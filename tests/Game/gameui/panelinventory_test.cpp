#include "Game/gameui/panelinventory.h"

#include "support/raisefilter.h"
#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws the bar layer, then the held item and its tooltip, as the panel does.
struct PanelLayers : RenderLayer {
    PanelInventory& panel;
    explicit PanelLayers(PanelInventory& owner) : panel(owner) {}
    void Render() override
    {
        panel.RenderBar();
        panel.Render();
    }
};

class PanelInventoryTest : public UITestBed {
protected:
    PanelInventory panel;
    PanelLayers layers{panel};
    std::vector<int> publishedFrames; // frame numbers in which the scene saw a drop
    bool returnOnDrop = true;
    bool useOnDrop = false; // the zone under a dropped item uses a piece before it is sent home
    bool overTarget = false; // what the scene says of the zone under a held item
    int frame = 0;

    PanelInventoryTest()
    {
        AddTexture("ui_inventory", 1024, 1024);
        AddTexture("ui_crankanim", 256, 256);
        // The counts and the tooltip, the label and its glow each on a picture of their own.
        AddFontOnItsOwnPicture("font_talking");
        AddFont("font_panelui");
        AddFontOnItsOwnPicture("font_paneluiover");
        AddSounds({"sfx.inventoryup", "sfx.inventorydown", "sfx.invpickup", "sfx.invreturn", "sfx.invfound",
                   "sfx.invcycle"});
    }

    // Items Item0 .. Item<n-1> with the max count, each held once with a picture and a mask
    // of one size. More item lists may follow in rest.
    void Hold(int n, int maxCount = 1, const std::string& rest = "")
    {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back("Item" + std::to_string(i));
        HoldNamed(names, maxCount, rest);
    }

    // The items of those names, the same way.
    void HoldNamed(const std::vector<std::string>& names, int maxCount = 1, const std::string& rest = "")
    {
        std::string items;
        for (const std::string& name : names)
            items += "<" + name + " maxCount=\"" + std::to_string(maxCount) + "\"/>";
        LoadDefinition("<Yard type=\"nav\" path=\"Game/Nav/Yard\"/>", items, rest);
        for (const std::string& name : names) {
            if (!Loader().Find(name.c_str())) {
                AddTexture(name.c_str(), 2, 2);
                AddMask(("mask." + name).c_str(), 2, 2, {255, 255, 255, 255});
            }
            state.AddItems(*Named(name), 1);
        }
        panel.Setup();
    }

    ItemInfo* Item(int i) { return Named("Item" + std::to_string(i)); }
    ItemInfo* Named(const std::string& name)
    {
        return state.FindItem(WideString(std::u16string(name.begin(), name.end()).c_str()));
    }

    // The panel in its order, and a scene after it that tries a dropped item on nothing.
    void Step(int count = 1)
    {
        UIWidget bar{[this] { panel.HandleInput(); }, [this](float seconds) { panel.Update(seconds); }, &layers};
        UIWidget scene{[this] {
                           if (panel.GetHeldItemInfo())
                               panel.SetHeldItemOverTarget(overTarget);
                           if (!panel.GetHeldItem())
                               return;
                           publishedFrames.push_back(frame);
                           if (useOnDrop)
                               state.ItemUsed(*panel.GetHeldItem());
                           if (returnOnDrop)
                               panel.ReturnHeldItem(true);
                       },
                       [](float) {}, &nothing};
        for (int i = 0; i < count; ++i, ++frame)
            Frame({bar, scene});
    }

    // The pointer rests over the lowered bar until it is up.
    void Raise()
    {
        MoveTo(344, 750);
        Step(60);
    }

private:
    struct Nothing : RenderLayer {
        void Render() override {}
    } nothing; // what the scene draws
};

TEST_F(PanelInventoryTest, SetupShowsTheLastNineItems)
{
    struct Row {
        int items, target;
        bool left, right;
        int firstShown;
    };
    for (const Row& row : {Row{12, -3, true, false, 3}, Row{9, 0, false, false, 0}}) {
        SCOPED_TRACE(row.items);
        Hold(row.items);
        MoveTo(0, 0);
        Step();
        EXPECT_EQ(panel.scrollTarget, row.target);
        EXPECT_EQ(panel.leftArrow.IsEnabled(), row.left);
        EXPECT_EQ(panel.rightArrow.IsEnabled(), row.right);
        EXPECT_FLOAT_EQ(panel.entries[row.firstShown].x, 344);
        EXPECT_NEAR(panel.entries[row.firstShown].y, 810, 0.01f);
        Raise();
        EXPECT_NEAR(panel.entries[row.firstShown].y, 720, 0.5f);
    }
}

TEST_F(PanelInventoryTest, AClickBeforeTheFirstUpdateFindsNoArrowAtTheCorner)
{
    Hold(12);
    MoveTo(20, 20); // where the arrows' art would lie before they are placed
    Press();
    Step();
    EXPECT_FALSE(panel.IsBusy());
    EXPECT_FLOAT_EQ(panel.leftArrow.GetOffsetX(), 252);
    EXPECT_FLOAT_EQ(panel.leftArrow.GetOffsetY(), 786);
}

TEST_F(PanelInventoryTest, CountLabels)
{
    struct Row {
        int maxCount, count;
        const char16_t* label; // null: none shows
    };
    for (const Row& row : {Row{3, 1, u"1/3"}, Row{1, 2, u"2"}, Row{1, 1, nullptr}}) {
        SCOPED_TRACE(row.count);
        Hold(1, row.maxCount);
        state.AddItems(*Item(0), row.count - 1);
        Step();
        const TextBox8& box = panel.countBoxes[0];
        if (row.label) {
            EXPECT_TRUE(box.text.Equals(row.label));
            EXPECT_GT(box.GetAlpha(), 0);
        } else {
            EXPECT_EQ(box.GetAlpha(), 0);
        }
    }
}

TEST_F(PanelInventoryTest, EvidenceAndElementsNeverShow)
{
    Hold(0, 1, "<items type=\"evidence\"><Letter maxCount=\"3\"/></items>"
               "<items type=\"element\"><Fire maxCount=\"3\"/></items>");
    for (const char16_t* name : {u"Letter", u"Fire"})
        state.AddItems(*state.FindItem(WideString(name)), 2);
    Step();
    EXPECT_EQ(panel.entries[0].count, 0);
    EXPECT_EQ(panel.entries[1].count, 0);
    for (int i = 0; i < PanelInventory::drawnSlots; ++i) {
        EXPECT_EQ(panel.itemSprites[i].GetAlpha(0), 0);
        EXPECT_EQ(panel.countBoxes[i].GetAlpha(), 0);
    }
}

// A slot whose last pieces are used up draws nothing from then on: neither its picture nor
// its count lands anywhere on the screen, over whatever the frame has since put in the
// vertices they were last built in (a battle's instructions, say).
TEST_F(PanelInventoryTest, ASlotEmptiedByUseDrawsNothing)
{
    Hold(1, 3);
    state.AddItems(*Item(0), 1);
    Step();
    ASSERT_TRUE(panel.countBoxes[0].text.Equals(u"2/3"));
    for (int used = 0; used < 2; ++used)
        state.ItemUsed(Item(0)->name);
    Step(3);

    const ITexture* picture = dynamic_cast<TextureGrid*>(Loader().Find("Item0"))->slices[0].texture;
    const ITexture* digits = dynamic_cast<Font8*>(Loader().Find("font_talking"))->GetImage();
    for (const RecordingShaderManager::Draw& draw : draws) {
        EXPECT_NE(draw.texture, picture) << "the picture at vertex " << draw.firstVertex;
        if (draw.texture != digits)
            continue;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + k).colour >> 24, 0u)
                << "the count at vertex " << draw.firstVertex + k;
    }
}

TEST_F(PanelInventoryTest, AQuickClickPicksUpAndASecondClickDrops)
{
    Hold(3);
    Raise();
    Press();
    Step();
    Release();
    Step(5);
    EXPECT_EQ(panel.heldEntry, 0);
    EXPECT_TRUE(publishedFrames.empty());
    EXPECT_NE(panel.GetHeldItemInfo(), nullptr);

    Press();
    Step();
    const int drop = frame - 1;
    EXPECT_EQ(panel.returningEntry, 0);
    EXPECT_EQ(panel.heldEntry, -1);
    Release();
    Step(30);
    EXPECT_EQ(publishedFrames, std::vector<int>{drop});
}

// With twelve items the window shows the last nine; the item scrolled out just left of
// it, under the left arrow, cannot be picked up.
TEST_F(PanelInventoryTest, OnlyTheNineWindowSlotsPickUp)
{
    Hold(12);
    Raise();
    MoveTo(344, 720);
    Step();
    ASSERT_EQ(panel.hoverEntry, 3) << "the first window slot";
    MoveTo(344 - 74, 720);
    Press();
    Step();
    EXPECT_EQ(panel.heldEntry, -1);
}

TEST_F(PanelInventoryTest, AReleaseAfterALongPressDropsOnce)
{
    Hold(3);
    Raise();
    Press();
    Step(19);
    EXPECT_TRUE(publishedFrames.empty());
    Release();
    Step();
    EXPECT_EQ(publishedFrames, std::vector<int>{frame - 1});
}

TEST_F(PanelInventoryTest, ARightClickSendsTheItemHomeUnpublished)
{
    Hold(3);
    Raise();
    Press();
    Step();
    Release();
    Step();
    mouse.SetButton(MouseDevice::buttonRight, 1);
    Step();
    EXPECT_TRUE(publishedFrames.empty());
    EXPECT_EQ(panel.heldEntry, -1);
    EXPECT_EQ(panel.returningEntry, 0);
    EXPECT_EQ(Playing("sfx.invreturn"), 1);
}

TEST_F(PanelInventoryTest, TheLastPieceInHandLeavesASilhouetteAndGlowsOverATarget)
{
    Hold(3);
    Raise();
    Press();
    Step();
    Release();
    Step();
    ASSERT_EQ(panel.heldEntry, 0);
    const Sprite& slot = panel.itemSprites[0];
    EXPECT_NEAR(slot.GetAlpha(0), 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(slot.GetAlpha(1), 1);
    EXPECT_EQ(panel.heldOutline.GetAlpha(), 0);

    overTarget = true;
    Step(30);
    EXPECT_NEAR(panel.heldOutline.GetAlpha(), 0.85f, 1e-4f);
    overTarget = false;
    Step(6); // a tenth of a second fades it by half
    EXPECT_NEAR(panel.heldOutline.GetAlpha(), 0.35f, 1e-3f);
}

TEST_F(PanelInventoryTest, TheTooltipNamesTheHoveredItemWhileNothingIsHeld)
{
    Hold(3);
    Item(1)->singular.Assign(u"Bead");
    Item(1)->plural.Assign(u"Beads");
    Raise();
    MoveTo(418, 720);
    Step();
    EXPECT_TRUE(panel.tooltip.text.Equals(u"Bead"));
    EXPECT_EQ(panel.tooltip.GetAlpha(), 1);
    state.AddItems(*Item(1), 1);
    Step();
    EXPECT_TRUE(panel.tooltip.text.Equals(u"Beads"));

    Press();
    Step();
    Release();
    Step();
    ASSERT_EQ(panel.heldEntry, 1);
    EXPECT_EQ(panel.tooltip.GetAlpha(), 0);
}

TEST_F(PanelInventoryTest, ReturnHeldItem)
{
    struct Row {
        bool usedUp, fly;
        int held, returning;
    };
    for (const Row& row : {Row{false, true, -1, 0}, Row{false, false, 0, -1}, Row{true, true, -1, -1}}) {
        SCOPED_TRACE(testing::Message() << row.usedUp << row.fly);
        Hold(3);
        returnOnDrop = false;
        Raise();
        Press();
        Step();
        Release();
        Step();
        if (row.usedUp)
            state.ItemUsed(Item(0)->name);
        panel.ReturnHeldItem(row.fly);
        EXPECT_EQ(panel.heldEntry, row.held);
        EXPECT_EQ(panel.returningEntry, row.returning);
    }
}

TEST_F(PanelInventoryTest, AcquiringScrollsTheWindowToTheSlotAndStopsTheOtherFlights)
{
    Hold(12);
    MoveTo(0, 0);
    Step();
    struct Row {
        int item, target, flights;
        float x, pan; // where it was found, and the found sound's pan
    };
    // Item 5 lies in the window of the last nine, item 0 left of it, and item 11 right of
    // the first nine; each move of the window stops the flight before, so one flies.
    for (const Row& row : {Row{5, -3, 1, 640, 0.5f}, Row{0, 0, 1, 0, 0.35f}, Row{11, -3, 1, 1280, 0.65f}}) {
        SCOPED_TRACE(row.item);
        PanelInventorySlot found;
        found.name = Item(row.item)->name;
        found.x = row.x;
        found.y = 300;
        panel.OnItemAcquired(found);
        EXPECT_EQ(panel.scrollTarget, row.target);
        int active = 0;
        for (int i = 0; i < PanelInventory::flightCount; ++i)
            active += panel.flights[i].IsActive() ? 1 : 0;
        EXPECT_EQ(active, row.flights);
        const auto plays = sound.Playing();
        ASSERT_FALSE(plays.empty());
        EXPECT_EQ(plays.back().name, "sfx.invfound");
        EXPECT_FLOAT_EQ(plays.back().volume, 0.7f);
        EXPECT_FLOAT_EQ(plays.back().pan, row.pan);
    }
}

TEST_F(PanelInventoryTest, ANewPieceStaysHiddenInItsSlotUntilItsFlightLands)
{
    Hold(3);
    MoveTo(0, 0);
    PanelInventorySlot found;
    found.name = Item(2)->name;
    found.x = 640;
    found.y = 300;
    panel.OnItemAcquired(found);
    Step();
    EXPECT_EQ(panel.itemSprites[2].GetAlpha(0), 0);
    EXPECT_GT(panel.itemSprites[1].GetAlpha(0), 0);
    Step(120);
    EXPECT_GT(panel.itemSprites[2].GetAlpha(0), 0);
}

TEST_F(PanelInventoryTest, TheBarRisesWhileAskedAndFallsAfterwards)
{
    Hold(3);
    MoveTo(0, 0);
    for (int i = 0; i < 60; ++i) {
        panel.KeepOpen();
        Step();
        if (i == 0) {
            ASSERT_EQ(Playing("sfx.inventoryup"), 1);
            EXPECT_FLOAT_EQ(sound.Playing().back().volume, 0.5f);
        }
    }
    EXPECT_NEAR(panel.position.y, 638, 0.5f);
    Step();
    EXPECT_EQ(Playing("sfx.inventorydown"), 1);
    Step(59);
    EXPECT_NEAR(panel.position.y, 728, 0.5f);
}

TEST_F(PanelInventoryTest, GetItemSlotPositionIsTheSlotOnTheRaisedBarWhileItIsDown)
{
    Hold(12); // the window shows the last nine: slot 0 lies three to the left of it
    MoveTo(0, 0);
    Step();
    ASSERT_TRUE(panel.down);
    struct Row {
        const char* what;
        const char16_t* name;
        float x, y;
    };
    for (const Row& row : {Row{"two right of the window's start", u"Item5", 344 + 2 * 74, 720},
                           Row{"first shown", u"Item3", 344, 720}, Row{"another case", u"item5", 0, 0},
                           Row{"not on the bar", u"Nothing", 0, 0}}) {
        SCOPED_TRACE(row.what);
        const Vector2 centre = panel.GetItemSlotPosition(WideString(row.name));
        EXPECT_FLOAT_EQ(centre.x, row.x);
        EXPECT_FLOAT_EQ(centre.y, row.y);
    }
}

TEST_F(PanelInventoryTest, TheArrowKeysScrollOnlyOverTheBar)
{
    Hold(12);
    MoveTo(0, 0);
    TapKey(VK_LEFT);
    Step();
    EXPECT_EQ(panel.scrollTarget, -3);
    MoveTo(344, 750);
    TapKey(VK_LEFT);
    Step();
    EXPECT_EQ(panel.scrollTarget, -2);
    TapKey(VK_RIGHT);
    Step();
    TapKey(VK_RIGHT);
    Step();
    EXPECT_EQ(panel.scrollTarget, -3);
}

TEST_F(PanelInventoryTest, TheHeldItemFollowsThePointerAfterItsSlotScrollsAway)
{
    Hold(12);
    Raise();
    MoveTo(static_cast<int>(panel.entries[11].x), 750);
    Press();
    Step();
    Release();
    Step();
    ASSERT_EQ(panel.heldEntry, 11);
    for (int i = 0; i < 3; ++i) {
        TapKey(VK_LEFT);
        Step();
    }
    Step(60);
    ASSERT_EQ(panel.scrollTarget, 0) << "the last item's slot is out of the window";
    MoveTo(400, 700);
    Step();
    EXPECT_FLOAT_EQ(panel.held.x, 400);
    EXPECT_FLOAT_EQ(panel.held.y, 700);
    EXPECT_FLOAT_EQ(panel.held.GetAlpha(0), 1);
    EXPECT_EQ(panel.held.image.texture, dynamic_cast<ITexture*>(Loader().Find("Item11")));
}

TEST_F(PanelInventoryTest, TheBarEndsAtTheSameHeightAtAnyFrameRate)
{
    Hold(3);
    MoveTo(344, 750);
    Frames({UIWidget{[this] { panel.HandleInput(); }, [this](float s) { panel.Update(s); }, &layers}}, 60);
    const float at60 = panel.position.y;
    Hold(3);
    PanelInventory::ResetPhysicsClock();
    for (int i = 0; i < 7; ++i)
        Frame({UIWidget{[this] { panel.HandleInput(); }, [this](float s) { panel.Update(s); }, &layers}}, 1.0f / 7);
    EXPECT_NEAR(panel.position.y, at60, 0.5f);
}

TEST_F(PanelInventoryTest, AnUnknownItemNameRaises)
{
    Hold(2);
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            panel.index.Clear();
            panel.Update(frameSeconds);
        },
        testing::ExitedWithCode(raisedExitCode), "PanelInventory > Invalid inventory item name.");
}

// Three demo items, the coin held twice: the bar down with its label pulsing, rising, an
// item hovered, picked up, glowing over a target, dropped and flying home, picked up again
// and used up, and the bar going down.
TEST_F(PanelInventoryTest, AnItemCarriedReturnedAndUsedAsDrawn)
{
    LoadStrings(u"[Panel_Inventory] Inventory\n");
    HoldNamed({"Key", "Coin", "Bead1"});
    state.AddItems(*Named("Coin"), 1);
    Named("Bead1")->singular.Assign(u"Bead");
    DrawCourse record(shader, "Game/gameui/records/panelinventory.draws", "PanelInventory");
    course = &record;
    MoveTo(640, 300);
    record.Note("three items, the bar down");
    Step(30);
    record.Note("pointer on the third slot at 492,750");
    MoveTo(492, 750);
    Step(60);
    record.Note("click: picked up");
    Press();
    Step();
    Release();
    Step();
    record.Note("carried to 640,400");
    MoveTo(640, 400);
    Step(18);
    record.Note("over a target");
    overTarget = true;
    Step(24);
    record.Note("click: dropped, sent home");
    overTarget = false;
    Press();
    Step();
    Release();
    Step(47);
    record.Note("pointer back on the third slot");
    MoveTo(492, 750);
    Step(48);
    record.Note("picked up again");
    Press();
    Step();
    Release();
    Step(5);
    record.Note("dropped at 640,400 and used up");
    MoveTo(640, 400);
    Step(6);
    useOnDrop = true;
    Press();
    Step();
    Release();
    Step(11);
    useOnDrop = false;
    record.Note("pointer away");
    MoveTo(640, 300);
    Step(60);
    record.Check();
}

// Ten demo items: the window scrolled by its left arrow, the items fading at its ends, and a
// key acquired beyond the window scrolling it back and flying into its slot.
TEST_F(PanelInventoryTest, TheWindowScrolledAndAnItemFlyingInAsDrawn)
{
    LoadStrings(u"[Panel_Inventory] Inventory\n");
    HoldNamed({"Key", "Coin", "Bead1", "Bead2", "Bead3", "Bead4", "Bead5", "Bead6", "Bead7", "Bead8"});
    DrawCourse record(shader, "Game/gameui/records/panelinventory_scroll.draws", "PanelInventory", 0.2f);
    course = &record;
    record.Note("ten items, the last nine show; pointer over the bar");
    MoveTo(640, 750);
    Step(48);
    record.Note("click on the left arrow");
    MoveTo(static_cast<int>(panel.leftArrow.GetOffsetX()) + 32, static_cast<int>(panel.leftArrow.GetOffsetY()) + 20);
    Press();
    Step();
    Release();
    Step(47);
    record.Note("a bead acquired at 640,300");
    PanelInventorySlot found;
    found.name = Named("Bead8")->name;
    found.x = 640;
    found.y = 300;
    state.AddItems(*Named("Bead8"), 1);
    panel.OnItemAcquired(found);
    MoveTo(640, 300);
    Step(144);
    record.Check();
}

} // namespace
