/*
 * Drives the behaviour that puzzles inherit from IPuzzle through a small fixture puzzle placed in
 * a scene built from inline XML. Before each test the game state is moved to the scene Lever; most
 * tests then call Create, which gives the puzzle the panel and the layer list, and feed it pointer
 * positions, presses or updates. Results are read from the fixture's own counters, from the done
 * flags of the interactions and from the layer list. The saved-block tests meet the puzzle at the
 * private data that the game state keeps for the scene.
 */
#include "Game/puzzles/ipuzzle.h"

#include "Engine/layermanager.h"
#include "Game/gameui/panelinventory.h"
#include "Game/gameui/uipanel.h"
#include "Game/scenes/scenefixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// A puzzle of three saved bytes that counts the input it gets past the guard and
// answers drops as it is told.
class FixturePuzzle : public IPuzzle {
public:
    // -1 until Create sets it to 0; from 0 up the puzzle is active, and from 10 up it counts as
    // solved. Tests write it directly to move between these ranges.
    std::int32_t state = -1;
    // Three different defaults, so that a partly loaded block shows which bytes were kept.
    std::array<std::uint8_t, 3> saved{1, 2, 3};
    int ownInputs = 0;
    std::vector<std::u16string> offered;
    std::int32_t dropResult = dropNotTaken;

    bool IsActive() override { return state >= 0; }
    void Render() override {}
    bool IsBusy() override { return busyState >= 0; }
    void Create(UIPanel* panel, LayerManager* layerManager) override
    {
        IPuzzle::Create(panel, layerManager);
        state = 0;
        // Overwrites the defaults with the bytes stored for the scene, as far as there are any.
        LoadState(saved);
    }
    void HandleInput() override
    {
        // Counts every call the guard lets through, pressed or not, so a pointer at rest adds one
        // too.
        if (PassesInputGuard())
            ++ownInputs;
    }
    std::int32_t UseItem(const HeldItem& item) override
    {
        // Copies the characters by their count, so the record does not depend on the item living
        // on.
        offered.emplace_back(item.name.data, item.name.count);
        return dropResult;
    }
    void Skip() override {}
    bool IsSolved() override { return state >= 10; }
    bool WasSolvedByPlay() override { return false; }

    void Save() { SaveState(saved); }
    using IPuzzle::PlaySfxOnce;
};

// The lever puzzle of the throne room, with a sign shown at once, a plaque shown once
// an event is set, and a lever to click.
class IPuzzleTest : public SceneFixture {
protected:
    UIPanel panel;
    LayerManager layers;
    FixturePuzzle puzzle;

    void SetUp() override
    {
        // The zone of Pull covers x 580 to 700 and y 260 to 420, so presses at (600, 300) and
        // (640, 340) land in it and (10, 10) misses it.
        LoadScenes("<Throne type=\"nav\" path=\"Game/Nav/Throne\">"
                   "<Lever type=\"puzzle\" path=\"Game/Puzzle/Lever\">"
                   "<interaction name=\"Sign\" type=\"show\"/>"
                   "<interaction name=\"Plaque\" type=\"show\"><requires event=\"PlaqueOn\" lock=\"true\"/></interaction>"
                   "<interaction name=\"Pull\" type=\"click\"><zone x=\"580\" y=\"260\" width=\"120\" height=\"160\"/>"
                   "</interaction>"
                   "</Lever></Throne>");
        // The move must be committed before Create, because the puzzle takes its scene from the
        // current location.
        state.NextLocation(WideString(u"Lever"));
        state.CommitNavigation();
        panel.SetupInventory();
        panel.SetVisible(true);
        panel.SetShown(true);
    }

    void Create() { puzzle.Create(&panel, &layers); }

    // The layers in drawing order.
    std::vector<RenderLayer*> Listed() const
    {
        std::vector<RenderLayer*> listed;
        // The list is linked by index: it starts at head, follows next and ends at -1.
        for (std::int32_t i = layers.layers.head; i != -1; i = layers.layers.node(i).next)
            listed.push_back(layers.layers[i]);
        return listed;
    }

    // The lever scene's saved bytes.
    std::vector<std::uint8_t> SceneBytes()
    {
        const MemoryStream& data = state.FindScene(WideString(u"Lever"))->privateData;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.Bytes());
        return std::vector<std::uint8_t>(bytes, bytes + data.GetSize());
    }
    void StoreSceneBytes(const std::vector<std::uint8_t>& bytes)
    {
        // An empty vector writes no bytes, which gives the case of a scene with nothing stored.
        MemoryStream data(FilePath(""), 0, 0, streamReadable | streamWritable);
        data.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        state.StoreSceneData(WideString(u"Lever"), data);
    }

    void PanelFrame(int x, int y, bool press = false)
    {
        // One panel frame: the pointer is set first, then the input is read, then time passes.
        Point(x, y, press);
        panel.HandleInput();
        panel.Update(frameSeconds);
    }
    // The pointer rests on the lowered bar until it is up and picks up the first item.
    void HoldFirstItem()
    {
        for (int i = 0; i < 60; ++i)
            PanelFrame(344, 750);
        PanelFrame(344, 720, true);
        PanelFrame(344, 720);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_GE(panel.GetInventoryPanel()->heldEntry, 0);
    }
    // The held item goes down over the puzzle.
    void Drop(int x, int y)
    {
        Point(x, y, true);
        // The panel sees the press before the puzzle does. The item must still be in hand
        // afterwards, since the puzzle is to offer it to UseItem in this same frame.
        panel.HandleInput();
        ASSERT_NE(panel.GetInventoryPanel()->GetHeldItem(), nullptr);
        puzzle.HandleInput();
    }
};

TEST_F(IPuzzleTest, CreateLoadsTheSceneAndLaysTheHelpTextOverTheZones)
{
    EXPECT_EQ(Text(puzzle.GetTypeName()), u"Puzzle");
    EXPECT_EQ(puzzle.layers, nullptr);
    Create();
    EXPECT_EQ(Text(puzzle.GetSceneName()), u"Lever");
    EXPECT_EQ(puzzle.owner, &panel);
    ASSERT_EQ(puzzle.layers, &layers);
    // One act for each interaction in the XML, including Sign and Plaque, which have no zone.
    ASSERT_EQ(puzzle.acts.count, 3);
    const std::vector<RenderLayer*> listed = Listed(); // drawn by depth: the zones first
    ASSERT_EQ(listed.size(), 4u);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(listed[static_cast<std::size_t>(i)], &puzzle.acts[i]);
        EXPECT_EQ(puzzle.acts[i].GetDepth(), IPuzzle::zoneDepth);
    }
    EXPECT_EQ(listed[3], &puzzle.helpText);
    EXPECT_EQ(puzzle.helpText.GetDepth(), IPuzzle::helpTextDepth);
}

TEST_F(IPuzzleTest, ASceneTheGameStateLacksLeavesThePuzzleWithoutZones)
{
    // No scene of this name is in the XML. The help text is then the one layer listed, and the
    // update at the end must cope with having no acts.
    state.NextLocation(WideString(u"Nowhere"));
    state.CommitNavigation();
    Create();
    EXPECT_EQ(puzzle.acts.count, 0);
    EXPECT_EQ(Listed().size(), 1u);
    puzzle.Update(frameSeconds);
}

TEST_F(IPuzzleTest, ShownInteractionsCompleteInTheFirstUpdateUnlessLocked)
{
    Create();
    // With zero time passed, completion cannot depend on a timer.
    puzzle.Update(0);
    EXPECT_TRUE(Interaction(u"Lever", u"Sign").done);
    EXPECT_FALSE(Interaction(u"Lever", u"Plaque").done) << "locked";
    EXPECT_FALSE(Interaction(u"Lever", u"Pull").done) << "a click waits for its click";
    state.SetEvent(WideString(u"PlaqueOn"), true);
    puzzle.Update(0);
    EXPECT_TRUE(Interaction(u"Lever", u"Plaque").done);
}

TEST_F(IPuzzleTest, NothingHappensBeforeCreate)
{
    puzzle.Update(frameSeconds);
    // The press lies inside the zone of Pull, so only the missing Create keeps it from counting.
    Point(600, 300, true);
    puzzle.HandleInput();
    EXPECT_FALSE(Interaction(u"Lever", u"Sign").done);
    EXPECT_EQ(puzzle.ownInputs, 0);
}

TEST_F(IPuzzleTest, ADroppedItemGoesHomeUnlessTheDropKeepsItInHand)
{
    struct Case {
        std::int32_t result;
        bool home;
    };
    const Case cases[] = {{dropNotTaken, true}, {dropRejected, true}, {dropAccepted, true}, {dropKeptInHand, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Loads the scene again for each case, so that a Pull completed in one case could not
        // carry over to the next. The layers are cleared because Create fills the list anew.
        SetUp();
        layers.Clear();
        Buy(u"Gem");
        Create();
        puzzle.offered.clear();
        puzzle.dropResult = c.result;
        HoldFirstItem();
        Drop(640, 340);
        // Bought as "Gem", the item is offered under its lower-case name.
        ASSERT_EQ(puzzle.offered, std::vector<std::u16string>{u"gem"});
        PanelInventory& bar = *panel.GetInventoryPanel();
        // Exactly one of the two entries is set: a kept item stays in heldEntry, any other answer
        // moves it to returningEntry.
        EXPECT_EQ(bar.heldEntry >= 0, !c.home);
        EXPECT_EQ(bar.returningEntry >= 0, c.home);
        EXPECT_FALSE(Interaction(u"Lever", u"Pull").done) << "the drop frame clicks nothing";
        panel.Stop();
    }
}

TEST_F(IPuzzleTest, AMirrorClickTakenByAReadyHintNeverReachesThePieces)
{
    Create();
    struct Case {
        float hintTimer;
        bool mirrorClicked;
        int ownInputs;
    };
    // Only a timer at 0 together with a mirror click swallows the input. With 30 left the hint is
    // not ready, so the same click passes and is counted once.
    const Case cases[] = {{0, true, 0}, {30, true, 1}, {0, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hint timer " << c.hintTimer << ", mirror " << c.mirrorClicked);
        puzzle.ownInputs = 0;
        GetCurrentProfile()->SetHintTimer(c.hintTimer);
        panel.mirror.clicked = c.mirrorClicked;
        Point(10, 10);
        puzzle.HandleInput();
        EXPECT_EQ(puzzle.ownInputs, c.ownInputs);
    }
}

TEST_F(IPuzzleTest, TheGuardKeepsASolvedPuzzleFromItsInput)
{
    Create();
    puzzle.state = 10;
    Point(600, 300, true);
    puzzle.HandleInput();
    EXPECT_EQ(puzzle.ownInputs, 0);
    EXPECT_FALSE(Interaction(u"Lever", u"Pull").done);
    // The pointer is not set again: the same press that was held back at state 10 now passes,
    // because 1 is active and unsolved.
    puzzle.state = 1;
    puzzle.HandleInput();
    EXPECT_EQ(puzzle.ownInputs, 1);
    EXPECT_TRUE(Interaction(u"Lever", u"Pull").done) << "the click goes to the zones";
}

TEST_F(IPuzzleTest, AnUnclaimedCursorIsResetBeforeTheZonesAskForTheirs)
{
    Create();
    Point(10, 10);
    // Writing the fields directly leaves a cursor that nobody asked for in this frame. SetCursor
    // further down makes a real request, and that one survives.
    mouse.cursorType = 7;
    mouse.cursorPriority = 5;
    puzzle.HandleInput();
    EXPECT_EQ(mouse.cursorType, 0);
    EXPECT_EQ(mouse.cursorPriority, 0);
    Point(10, 10);
    mouse.SetCursor(7, 5);
    puzzle.HandleInput();
    EXPECT_EQ(mouse.cursorType, 7) << "asked for in this frame";
}

TEST_F(IPuzzleTest, TheSavedBlockLoadsWhatThereIsAndKeepsTheDefaultsForTheRest)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stored;
        std::array<std::uint8_t, 3> loaded;
    };
    // A short block replaces only the front, so {7, 8} leaves the default 3 in place; a long one
    // is cut after three bytes.
    const Case cases[] = {
        {"nothing stored", {}, {1, 2, 3}},
        {"two bytes", {7, 8}, {7, 8, 3}},
        {"five bytes", {7, 8, 9, 10, 11}, {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreSceneBytes(c.stored);
        layers.Clear();
        // A new puzzle for each case brings the defaults back before loading.
        FixturePuzzle fresh;
        fresh.Create(&panel, &layers);
        EXPECT_EQ(fresh.saved, c.loaded);
    }
}

TEST_F(IPuzzleTest, TheSavedBlockSurvivesTheProfilesSaveAndReload)
{
    // Four bytes, one more than the puzzle saves, so a leftover 9 would show if the save only
    // wrote over the front.
    StoreSceneBytes({9, 9, 9, 9});
    Create();
    puzzle.saved = {4, 0, 255};
    puzzle.Save();
    EXPECT_EQ(SceneBytes(), (std::vector<std::uint8_t>{4, 0, 255})) << "the whole block replaces the old bytes";

    SaveAndReloadPlayers();
    state.NextLocation(WideString(u"Lever")); // the way back in
    state.CommitNavigation();
    layers.Clear();
    // A new puzzle starts at {1, 2, 3}, so the expected bytes can only come from the reloaded
    // profile.
    FixturePuzzle again;
    again.Create(&panel, &layers);
    EXPECT_EQ(again.saved, (std::array<std::uint8_t, 3>{4, 0, 255}));
}

TEST_F(IPuzzleTest, AGuardedSoundPlaysOnlyWhenNoChannelStartedItRecently)
{
    AddSound("sfx.select");
    // The second argument is the volume, the third the time that must have passed since the last
    // start. With 0.1 a repeat is refused at 0 and at 0.05 seconds and plays at 0.15.
    EXPECT_TRUE(FixturePuzzle::PlaySfxOnce("sfx.select", 0.5f, 0.1f));
    EXPECT_FALSE(FixturePuzzle::PlaySfxOnce("sfx.select", 0.5f, 0.1f));
    sound.Step(0.05f);
    EXPECT_FALSE(FixturePuzzle::PlaySfxOnce("sfx.select", 0.5f, 0.1f));
    sound.Step(0.1f);
    EXPECT_TRUE(FixturePuzzle::PlaySfxOnce("sfx.select", 0.5f, 0.1f));
    // Two starts out of four calls: a refused call adds no channel.
    ASSERT_EQ(sound.Playing().size(), 2u);
    EXPECT_FLOAT_EQ(sound.Playing()[1].volume, 0.5f);
}

} // namespace
