/*
 * Plays mouse, keyboard and profile changes against one UIPanel, frame by frame, and checks its
 * bar state, input capture, tooltips, skip meter and draws. A test first lays the panel out
 * through CarryAnItem or SearchTwoClues, then moves the pointer or changes the profile, and calls
 * Step before looking at the outcome. Step runs the panel ahead of a small scene widget, so the
 * panel takes its input before the scene sends a dropped item home. The last two tests record a
 * whole course of draws and compare it with a record file.
 */
#include "Game/gameui/uipanel.h"

#include "Game/core/closeup.h"
#include "Game/core/hobsearch.h"
#include "Game/core/scenebuilder.h"
#include "Game/gameui/panellayout.h"
#include "support/searchobject.h"
#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Points of the panel on the screen.
constexpr int mirrorX = 197;
constexpr int mirrorY = 691;
constexpr int guideX = 1080; // the Guide button
constexpr int menuX = 196;   // the Menu button
constexpr int buttonY = 750;
constexpr int journalX = 1084; // the journal button
constexpr int journalY = 694;
constexpr int firstSlotX = 344; // of the raised inventory bar
constexpr int firstSlotY = 720;
constexpr int cornerX = 5; // left of everything the panel shows

// One panel, game state and profile serve the whole test, so a loop over rows carries them from
// one row to the next. Rows that change a held item, the hint timer or the journal counts have to
// set them again or put them back.
class UIPanelTest : public UITestBed {
protected:
    UIPanel panel;
    SceneBuilder builder;
    bool returnDrops = true; // the scene sends a dropped item home

    UIPanelTest()
    {
        AddTexture("ui_inventory", 1024, 1024);
        AddTexture("ui_crankanim", 256, 256);
        for (const char* name : {"font_talking", "font_panelui", "font_clue"})
            AddFont(name);
        AddFontOnItsOwnPicture("font_paneluiover");
        AddFontOnItsOwnPicture("font_cluehl");
        AddSounds({"sfx.hintclick", "sfx.mouseover", "sfx.mouseclick", "sfx.invpickup", "sfx.invreturn"});
        LoadStrings(u"[Hint_Panel_HintLocked] Locked\n[Hint_Panel_HintHob] Search hint\n"
                    u"[Hint_Panel_HintAvailable] Hint\n[Hint_Panel_HintCooldown] Recharging\n"
                    u"[Hint_Panel_JournalButton] Journal\n[Panel_Guide] Guide\n[Panel_Menu] Menu\n");
        // A timer of 0 means the hint is ready and a positive one that it is recharging; the
        // tooltip tests set it themselves.
        GetCurrentProfile()->SetHintTimer(0);
        // Known equal to read leaves no unread entry, so the journal button starts dark. Raising
        // known above read lights it.
        GetCurrentProfile()->SetJournalEntriesKnown(0); // every entry read
        GetCurrentProfile()->SetJournalEntriesRead(0);
    }

    // The panel as a scene drives it, and the scene after it sending a dropped item home.
    void Step(int count = 1, float seconds = frameSeconds)
    {
        UIWidget owner{[this] { panel.HandleInput(); }, [this](float s) { panel.Update(s); }, &panel};
        UIWidget scene{[this] {
                           // Tests carry an item over several steps and still expect heldEntry to
                           // be set, so this branch has to act on a dropped item and leave one
                           // that is merely carried alone.
                           PanelInventory& bar = *panel.GetInventoryPanel();
                           if (bar.GetHeldItem() && returnDrops)
                               bar.ReturnHeldItem(true);
                       },
                       [](float) {}, &nothing};
        for (int i = 0; i < count; ++i)
            Frame({owner, scene}, seconds);
    }

    // The demo's key carried once, with its picture; the bar laid out and open.
    void CarryAnItem()
    {
        LoadDefinition("<Yard type=\"nav\" path=\"Game/Nav/Yard\"/>", "<Key/>");
        // Loops call this helper again within one test; the check keeps the picture from being
        // added a second time.
        if (!Loader().Find("Key"))
            AddTexture("Key", 64, 64);
        state.AddItems(*state.FindItem(WideString(u"Key")), 1);
        panel.SetupInventory();
        // SetupInventory leaves the bar off, so without this the panel would neither draw nor take
        // the pointer.
        panel.SetShown(true);
    }

    // The pointer rests over the lowered bar until it is up.
    void RaiseTheBar()
    {
        // The pointer waits at y 750, while the first slot's y of 720 holds for the raised bar
        // alone. A click on the slot therefore has to come after these frames.
        MoveTo(firstSlotX, 750);
        Step(60);
    }

    // The current scene's search with two clues, the list laid out and open.
    void SearchTwoClues()
    {
        LoadDefinition("<Cottage type=\"hob\" path=\"Game/Hob/Cottage\"/>");
        // SetupSearch is handed just the builder, so the scene's name and the clue entries must be
        // in place before it is called.
        state.GetCurrentScene().Assign(u"Cottage");
        HobSearch& search = *state.FindHobSearch(WideString(u"Cottage"));
        for (const char16_t* name : {u"Apple", u"Pear"}) {
            ItemInfo& entry = *search.entries.Add();
            // Singular and plural get the same word, so the clue's text does not depend on which
            // form is chosen.
            entry.singular.Assign(name);
            entry.plural.Assign(name);
            entry.held = 1;
        }
        panel.SetupSearch(&builder);
        panel.SetShown(true);
    }

    // The press and the release each get a frame of their own, so the panel sees the button go
    // down in one input step and up in the next. The effect of the click can be checked as soon as
    // this returns.
    void Click(int x, int y)
    {
        MoveTo(x, y);
        Press();
        Step();
        Release();
        Step();
    }

    // An inactive tooltip gives an empty string whatever text it still holds, so comparing with an
    // empty string tests that no tooltip shows.
    std::u16string Tooltip()
    {
        const WideString& text = panel.helpText.GetText();
        return panel.helpText.IsActive() ? std::u16string(text.data, text.count) : std::u16string();
    }

    // The pictures of the panel's parts (glows, sparks, tooltips, the journal's pen, the
    // skip meter), so that a record shows them.
    void AddPartsArt()
    {
        for (const char* name : {"fire7", "flare4", "star9", "flare5", "dust2", "journalpen", "ash"})
            AddGrid(name, 32, 32);
        AddGrid("lightray", 64, 8);
        AddHelpTextFrame();
        AddGrid("ui_map", 1024, 1024);
        AddGrid("puzzle.skipchain", 256, 16);
        LoadStrings(u"[Panel_Inventory] Inventory\n[Panel_Clues] Find\n[Button_Skip] Skip\n");
    }

    // Whether the sprite's current instance was drawn in the last frame.
    bool Drawn(const Sprite& sprite) const
    {
        const SpriteInstance& instance = sprite.instances[sprite.current];
        return std::any_of(draws.begin(), draws.end(), [&](const RecordingShaderManager::Draw& draw) {
            return draw.key == instance.vertexKey && draw.firstVertex == instance.firstVertex0;
        });
    }

private:
    // The scene widget needs a render layer but must add no draws, or the checks that nothing was
    // drawn would no longer speak for the panel alone.
    struct Nothing : RenderLayer {
        void Render() override {}
    } nothing;
};

TEST_F(UIPanelTest, TheSetUpsLeaveTheBarOffUntilTheSceneShowsIt)
{
    for (bool search : {false, true}) {
        SCOPED_TRACE(search);
        if (search) {
            SearchTwoClues();
            // The helper has already shown the panel, so this second layout proves that laying out
            // turns a shown bar off again. The other branch does the same for the inventory.
            panel.SetupSearch(&builder);
        } else {
            CarryAnItem();
            panel.SetupInventory();
        }
        // This point lies in the bottom strip that belongs to a shown panel, so the missing
        // reaction below comes from the bar being off and not from where the pointer is.
        MoveTo(640, 765);
        Press();
        Step();
        EXPECT_EQ(panel.barState, UIPanel::barOff);
        EXPECT_TRUE(draws.empty());
        EXPECT_FALSE(panel.IsMouseOver());
        EXPECT_FALSE(panel.IsBusy());
        Release();
        Step();

        // The pointer has not moved since the first half; the same press now draws, counts as over
        // the panel and is captured.
        panel.SetShown(true);
        Press();
        Step();
        EXPECT_FALSE(draws.empty());
        EXPECT_TRUE(panel.IsMouseOver());
        EXPECT_EQ(panel.capture, UIPanel::capturePanel);
        Release();
        Step();
    }
}

TEST_F(UIPanelTest, AHiddenBarOpensByItselfOnlyInASearch)
{
    SearchTwoClues();
    panel.SetShown(false);
    MoveTo(cornerX, 10);
    // A frame of zero length must not start the opening. The next ordinary frame does, and 13 more
    // finish it.
    Step(1, 0);
    EXPECT_EQ(panel.barState, UIPanel::barHidden) << "no time has passed";
    Step();
    EXPECT_EQ(panel.barState, UIPanel::barOpening);
    Step(13);
    EXPECT_EQ(panel.barState, UIPanel::barOpen);

    CarryAnItem();
    panel.SetShown(false);
    // In a search the bar was fully open after 14 timed frames; here 30 pass and it is still
    // hidden, because the inventory waits for the pointer to reach the hot zone.
    Step(30);
    EXPECT_EQ(panel.barState, UIPanel::barHidden);
    MoveTo(640, 740); // into the hot zone
    Step();
    EXPECT_EQ(panel.barState, UIPanel::barOpening);
}

// No frame runs in this test, so each row checks the immediate effect of Show. SetShown(true)
// leaves the bar open, and Show(false) turns that into closing unless an item is held or the panel
// is laid out for a search.
TEST_F(UIPanelTest, ShowFalseIsIgnoredWhileTheBarIsInUse)
{
    struct Row {
        const char* what;
        bool search;
        bool holding;
        std::int32_t after;
    };
    for (const Row& row : {Row{"idle inventory", false, false, UIPanel::barClosing},
                           Row{"an item held", false, true, UIPanel::barOpen},
                           Row{"a search", true, false, UIPanel::barOpen}}) {
        SCOPED_TRACE(row.what);
        if (row.search)
            SearchTwoClues();
        else
            CarryAnItem();
        // The entry index is written directly to spare playing a pick-up: 0 is the first entry and
        // -1 means nothing is held. It is set back to -1 below so that the next row starts
        // empty-handed.
        panel.inventoryPanel.heldEntry = row.holding ? 0 : -1;
        panel.Show(false);
        EXPECT_EQ(panel.barState, row.after);
        panel.inventoryPanel.heldEntry = -1;
    }
}

TEST_F(UIPanelTest, TheBottomStripIsThePanelsInEveryBarState)
{
    CarryAnItem();
    for (std::int32_t barState : {UIPanel::barHidden, UIPanel::barOpening, UIPanel::barOpen, UIPanel::barClosing}) {
        // The strip starts below 760: a pointer at y 760 is outside it, while 761 and 767 are
        // inside.
        for (int y : {760, 761, 767}) {
            SCOPED_TRACE(std::to_string(barState) + " at " + std::to_string(y));
            // The state is written again before each step, because a frame may move it on, for
            // example from opening to open.
            panel.barState = barState;
            MoveTo(cornerX, y);
            Step();
            EXPECT_EQ(panel.IsMouseOver(), y > 760);
        }
    }
    // The pointer rested in the strip for several frames, yet far to the left of the bar's
    // contents, and that must not raise the bar.
    EXPECT_TRUE(panel.GetInventoryPanel()->down) << "the bar stayed down";
}

TEST_F(UIPanelTest, TheSkipPenaltyIsChargedOnceAndTheRequestLastsUntilTheNextLayout)
{
    CarryAnItem();
    panel.ShowSkipMeter(true);
    panel.SetSkipMeterCharge(1);
    Step(240); // full, risen and enabled
    // Taken after the long wait, so that the difference measured below holds what the click added
    // and nothing from before it.
    const float before = GetCurrentProfile()->GetStats()->scoredPlayTime;
    Click(640, 690);
    ASSERT_TRUE(panel.WasButtonClicked(UIPanel::skipButton));
    // The request still stands during these 100 frames. If the penalty were charged in each frame
    // in which the request is set, the difference would be about a hundred penalties instead of
    // one.
    Step(100);
    EXPECT_TRUE(panel.WasButtonClicked(UIPanel::skipButton));
    EXPECT_FLOAT_EQ(GetCurrentProfile()->GetStats()->scoredPlayTime - before, UIPanel::skipPenaltySeconds);

    // A new layout clears the request without touching the play time, so the difference must still
    // be exactly one penalty ten frames later.
    panel.SetupInventory();
    panel.SetShown(true);
    EXPECT_FALSE(panel.WasButtonClicked(UIPanel::skipButton));
    Step(10);
    EXPECT_FLOAT_EQ(GetCurrentProfile()->GetStats()->scoredPlayTime - before, UIPanel::skipPenaltySeconds);
}

TEST_F(UIPanelTest, TheSkipMeterChargeIsOnlyTheActiveMeters)
{
    CarryAnItem();
    // With no meter showing the charge is dropped and reads back as 0. A caller has to show the
    // meter first and set its charge afterwards.
    panel.SetSkipMeterCharge(0.5f);
    EXPECT_EQ(panel.GetSkipMeterCharge(), 0);
    panel.ShowSkipMeter(true);
    // Charges above 1 are clamped: 1.5 reads back as 1.
    panel.SetSkipMeterCharge(1.5f);
    EXPECT_EQ(panel.GetSkipMeterCharge(), 1);
    panel.ShowSkipMeter(false);
    EXPECT_EQ(panel.GetSkipMeterCharge(), 0);
}

TEST_F(UIPanelTest, WhileTheSkipMeterShowsTheBarTakesNoInputAndIsNotDrawn)
{
    // Both passes make the same moves. The pass without the meter shows that the press really
    // would pick the item up, which gives the first pass its meaning.
    for (bool meter : {false, true}) {
        SCOPED_TRACE(meter);
        // This is a static call, so the clock belongs to the class and not to this panel.
        // Resetting it starts each pass from the same point.
        PanelInventory::ResetPhysicsClock();
        CarryAnItem();
        panel.ShowSkipMeter(meter);
        RaiseTheBar();
        EXPECT_EQ(Drawn(panel.inventoryPanel.itemSprites[0]), !meter);
        MoveTo(firstSlotX, firstSlotY);
        Press();
        Step();
        Release();
        Step();
        EXPECT_EQ(panel.inventoryPanel.heldEntry >= 0, !meter);
        panel.inventoryPanel.ReturnHeldItem(false);
    }
}

// The press that drops an item is used up by the bar. The buttons and the mirror under the pointer
// must not take it as a press of their own, or dropping an item there would also set them off.
TEST_F(UIPanelTest, TheFrameOfADropEndsTheInputAfterTheBar)
{
    struct Row {
        const char* what;
        int x, y;
        // The lambdas in the table capture nothing, so they convert to plain function pointers and
        // each row can ask a different part whether it is pressed.
        bool (*reacted)(UIPanel&);
    };
    const Row rows[] = {
        {"the Guide button", guideX, buttonY, [](UIPanel& p) { return p.buttons[UIPanel::guideButton].IsHeld(); }},
        {"the journal button", journalX, journalY, [](UIPanel& p) { return p.journalButton.IsHeld(); }},
        {"the mirror", mirrorX, mirrorY, [](UIPanel& p) { return p.mirror.IsPressed(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (bool holding : {true, false}) {
            PanelInventory::ResetPhysicsClock();
            CarryAnItem();
            RaiseTheBar();
            if (holding) {
                // The item stays held after this click is released, so the next press is the one
                // that drops it.
                Click(firstSlotX, firstSlotY);
                ASSERT_GE(panel.inventoryPanel.heldEntry, 0);
            }
            MoveTo(row.x, row.y);
            // This frame brings the pointer onto the target with the button up, so that the press
            // that follows starts there.
            Step();
            Press(); // drops the item there, if one is held
            Step();
            EXPECT_EQ(row.reacted(panel), !holding) << (holding ? "dropping" : "empty-handed");
            MoveTo(cornerX, 10); // released off the button: no click
            Release();
            Step();
        }
    }
}

TEST_F(UIPanelTest, ABookClosingInTheUpdateTakesTheInputAgain)
{
    LoadSettings("<Settings><Map/></Settings>");
    CarryAnItem();
    panel.map.Open();
    // The bottom strip would count as the panel's if no book were open, so a false answer here can
    // come only from the map holding the input.
    MoveTo(cornerX, 765);
    Step(30);
    ASSERT_EQ(panel.map.state, Map::stateOpen);
    EXPECT_FALSE(panel.IsMouseOver()) << "the open map has the input";
    TapKey(VK_ESCAPE);
    int frames = 0;
    // The loop ends in the very frame in which the map goes inactive, so the check below looks at
    // that frame and not a later one. The limit of 60 keeps a map that does not close from hanging
    // the test.
    while (panel.map.IsActive() && frames < 60) {
        Step();
        ++frames;
    }
    ASSERT_FALSE(panel.map.IsActive());
    EXPECT_TRUE(panel.IsMouseOver()) << "in the frame the map closed";
}

TEST_F(UIPanelTest, TheMirrorsTooltipTellsTheHintsState)
{
    struct Row {
        const char* what;
        bool closeUp;
        float hintTimer;
        bool search;
        const char16_t* text;
    };
    // The first row is also a search with the timer at 0, so its text shows that an open close-up
    // takes precedence over a ready search hint.
    for (const Row& row : {Row{"a close-up is open", true, 0, true, u"Locked"},
                           Row{"ready in a search", false, 0, true, u"Search hint"},
                           Row{"ready", false, 0, false, u"Hint"},
                           Row{"recharging", false, 30, false, u"Recharging"}}) {
        SCOPED_TRACE(row.what);
        if (row.search)
            SearchTwoClues();
        else
            CarryAnItem();
        SetCloseUpOpen(row.closeUp);
        GetCurrentProfile()->SetHintTimer(row.hintTimer);
        MoveTo(mirrorX, mirrorY);
        // Two frames are allowed for a tooltip to come up from nothing; changing one that already
        // shows is expected to take a single frame.
        Step(2);
        EXPECT_EQ(Tooltip(), row.text);
        // Owner 0 is the mirror and owner 1 the journal button.
        EXPECT_EQ(panel.tooltipOwner, 0);
        EXPECT_TRUE(panel.IsMouseOver());
        // The tip keeps above the raised bar: clear of the clue list and the panel's labels.
        FRect bounds;
        panel.helpText.GetBounds(bounds);
        // Screen y grows downwards, so y plus height is the tooltip's lower edge, and it may at
        // most touch the top of the raised panel.
        EXPECT_LE(bounds.y + bounds.height, panelRaisedY);
        MoveTo(cornerX, 10);
        Step();
        EXPECT_EQ(Tooltip(), u"");
    }
}

TEST_F(UIPanelTest, ADifferentTooltipReplacesTheOneShowingAtOnce)
{
    CarryAnItem();
    GetCurrentProfile()->SetHintTimer(1);
    MoveTo(mirrorX, mirrorY);
    Step(2);
    ASSERT_EQ(Tooltip(), u"Recharging");
    // The pointer stays on the mirror, so the owner does not change and the new text alone has to
    // cause the replacement. The move to the journal button further down changes the owner as
    // well.
    GetCurrentProfile()->SetHintTimer(0);
    Step();
    EXPECT_EQ(Tooltip(), u"Hint") << "the hint turned ready under the pointer";
    MoveTo(journalX, journalY);
    Step();
    EXPECT_EQ(Tooltip(), u"Journal") << "straight from the mirror to the journal button";
    EXPECT_EQ(panel.tooltipOwner, 1);
}

TEST_F(UIPanelTest, CaptureCodesAndTheirClearing)
{
    struct Row {
        const char* what;
        bool search;
        int x, y;
        std::int32_t capture;
    };
    // The two button rows hold the capture codes as plain numbers, so renumbering the codes means
    // changing 5 and 6 here too.
    for (const Row& row : {Row{"the Guide button held", false, guideX, buttonY, 5},
                           Row{"the Menu button held", false, menuX, buttonY, 6},
                           Row{"a press over the open panel", false, cornerX, 765, UIPanel::capturePanel},
                           Row{"a clue pressed", true, 0, 0, UIPanel::captureClue}}) {
        SCOPED_TRACE(row.what);
        int x = row.x;
        int y = row.y;
        if (row.search) {
            SearchTwoClues();
            Step();
            // A clue's place is known only once the list is laid out, so the zeros in its row are
            // replaced by a point 5 pixels inside the first line.
            const TextBox8& line = panel.searchPanel.clueLines[0];
            x = static_cast<int>(line.GetX()) + 5;
            y = static_cast<int>(line.GetY()) + 5;
        } else {
            CarryAnItem();
        }
        MoveTo(x, y);
        Step();
        Press();
        Step();
        EXPECT_EQ(panel.capture, row.capture);
        EXPECT_TRUE(panel.IsBusy());
        // The capture belongs to whatever took the press, so moving off the panel must not end it
        // or hand it over. Releasing the button does.
        MoveTo(640, 300); // held down away from the panel
        Step();
        EXPECT_EQ(panel.capture, row.capture);
        Release();
        Step();
        EXPECT_EQ(panel.capture, UIPanel::captureNone);
        EXPECT_FALSE(panel.IsBusy());
    }
}

TEST_F(UIPanelTest, AHeldItemCapturesUntilTheBarIsFreeEvenWithTheButtonDown)
{
    CarryAnItem();
    RaiseTheBar();
    MoveTo(firstSlotX, firstSlotY);
    Press();
    Step(3); // picked up and dragged
    ASSERT_GE(panel.inventoryPanel.heldEntry, 0);
    EXPECT_EQ(panel.capture, UIPanel::captureInventory);
    // The left button stays down from the pick-up until after the last check. The capture has to
    // end because the bar no longer holds the item, not because of a release.
    mouse.SetButton(MouseDevice::buttonRight, 1); // sends it home
    Step();
    mouse.SetButton(MouseDevice::buttonRight, 0);
    Step();
    EXPECT_EQ(panel.inventoryPanel.heldEntry, -1);
    EXPECT_EQ(panel.capture, UIPanel::captureNone) << "the left button is still down";
    Release();
    Step();
}

TEST_F(UIPanelTest, RenderDrawsInCanvasPixelsAndLeavesTheTransformsAsFound)
{
    CarryAnItem();
    Matrix4 view;
    // An uncommon offset, so that a view reset to some default by the panel would not pass for the
    // one set here.
    view.m41 = 12;
    view.m42 = -7;
    shader.SetTransform(0, view, false);
    shader.SetScreenTransform(30, 40, 1.5f, 1.5f);
    const Matrix4 screen = shader.GetTransform(2);
    Step();
    ASSERT_FALSE(draws.empty());
    // Minus half of the 1280 by 768 canvas: the point 640,384 moves to 0,0, which puts the canvas
    // centre at the origin.
    EXPECT_FLOAT_EQ(draws[0].view.m41, -640);
    EXPECT_FLOAT_EQ(draws[0].view.m42, -384);
    const Matrix4 viewAfter = shader.GetTransform(0);
    const Matrix4 screenAfter = shader.GetTransform(2);
    // Comparing the bytes demands exactly the matrices from before, with no rounding tolerance.
    EXPECT_EQ(std::memcmp(&viewAfter, &view, sizeof view), 0);
    EXPECT_EQ(std::memcmp(&screenAfter, &screen, sizeof screen), 0);
}

TEST_F(UIPanelTest, TheGearsTurnAtAThirdOfTheirSpeedWhileTheJournalButtonIsDark)
{
    struct Row {
        const char* what;
        bool unread;
        int x, y;
        float speedFactor;
    };
    for (const Row& row : {Row{"dark", false, cornerX, 10, 0.3f}, Row{"an unread entry", true, cornerX, 10, 1},
                           Row{"hovered", false, journalX, journalY, 1}}) {
        SCOPED_TRACE(row.what);
        // Two known and two read means nothing is unread, so each row starts dark, and the
        // assertion on 0.3 proves it. A row then either raises known to 3, leaving one unread
        // entry, or moves the pointer onto the button.
        GetCurrentProfile()->SetJournalEntriesKnown(2);
        GetCurrentProfile()->SetJournalEntriesRead(2);
        CarryAnItem();
        MoveTo(cornerX, 10);
        Step();
        ASSERT_FLOAT_EQ(panel.gears.speedFactor, 0.3f);
        GetCurrentProfile()->SetJournalEntriesKnown(row.unread ? 3 : 2);
        MoveTo(row.x, row.y);
        Step(10); // the button lights up in 0.15 s
        EXPECT_FLOAT_EQ(panel.gears.speedFactor, row.speedFactor);
        // Hovering speeds the gears up too, but the glow is highlighted for an unread entry alone.
        EXPECT_EQ(panel.journalGlow.IsHighlighted(), row.unread);
    }
}

// Laid out for a place and off, shown, the bar raised, the mirror's and the journal button's
// tooltips, the Guide button hovered, the Menu button clicked, a note written on the journal,
// and the skip meter shown in the bar's stead and put away.
TEST_F(UIPanelTest, LaidOutForAPlaceAsDrawn)
{
    AddPartsArt();
    // Each note labels the frames that follow it, so it is written before the change it describes.
    // Check does the comparison and has to come after the last step.
    DrawCourse record(shader, "Game/gameui/records/uipanel.draws",
                      "UIPanel PanelInventory UIMirror PanelGears SkipPuzzleMeter", 0.2f);
    course = &record;
    MoveTo(640, 300);
    record.Note("laid out for a place: off");
    CarryAnItem();
    // CarryAnItem has already shown the bar; laying it out again turns it off, so the first
    // stretch records the off state.
    panel.SetupInventory();
    Step(12);
    record.Note("shown");
    panel.SetShown(true);
    Step(24);
    record.Note("pointer on the bar at 640,750");
    MoveTo(640, 750);
    Step(48);
    record.Note("pointer on the mirror");
    MoveTo(mirrorX, mirrorY);
    Step(36);
    record.Note("pointer on the journal button");
    MoveTo(journalX, journalY);
    Step(36);
    record.Note("pointer on the Guide button");
    MoveTo(guideX, buttonY);
    Step(24);
    record.Note("click on the Menu button");
    MoveTo(menuX, buttonY);
    Press();
    Step(12);
    Release();
    Step(12);
    record.Note("an unread journal entry, a note written on the journal; pointer away");
    MoveTo(640, 300);
    GetCurrentProfile()->SetJournalEntriesKnown(1);
    GetCurrentProfile()->SetJournalEntriesRead(0);
    panel.ShowJournalNote();
    Step(72);
    record.Note("skip meter shown, full");
    panel.ShowSkipMeter(true);
    // Set after the meter is shown, since a charge given to a hidden meter is lost.
    panel.SetSkipMeterCharge(1);
    Step(48);
    record.Note("skip meter put away");
    panel.ShowSkipMeter(false);
    Step(24);
    record.Check();
}

// Laid out for a search, hidden and opening by itself with the list; a clue hovered, its
// unfound object shown in the mirror, and fading out of it once the pointer leaves.
TEST_F(UIPanelTest, LaidOutForASearchAsDrawn)
{
    AddPartsArt();
    AddGrid("hint_slash", 256, 32);
    AddGrid("star5", 32, 32);
    DrawCourse record(shader, "Game/gameui/records/uipanel_search.draws", "UIPanel PanelSearch UIMirror PanelGears",
                      0.2f);
    course = &record;
    MoveTo(640, 300);
    record.Note("laid out for a search, hidden, told to open");
    GetCurrentProfile()->SetDifficulty(1); // Normal: the mirror previews a hovered clue
    SearchTwoClues();
    // Index 0 is the Apple entry added by SearchTwoClues, whose line the pointer visits below. The
    // entries must therefore exist before the object is attached.
    AddSearchObject(builder, *state.FindHobSearch(WideString(u"Cottage")), 0, AddGrid("test.apple", 64, 32), 1, 300,
                    200);
    // SearchTwoClues leaves the bar open, so it is hidden first to record the opening from its
    // start.
    panel.SetShown(false);
    panel.Show(true);
    Step(36);
    const TextBox8& clue = panel.searchPanel.clueLines[0];
    record.Note("pointer on the first clue");
    MoveTo(static_cast<int>(clue.GetX()) + 5, static_cast<int>(clue.GetY()) + 5);
    Step(36);
    record.Note("pointer away");
    MoveTo(640, 300);
    Step(48);
    record.Check();
}

} // namespace
