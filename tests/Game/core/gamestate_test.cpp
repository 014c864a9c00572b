/*
 * Tests the rules of play on a game state loaded from the runtime fixture: locks, events, items,
 * pickups, navigation, the journal, and stored scene data and search history. The tests complete
 * interactions or set events, and the refresh this causes carries the effects on to scenes, awards
 * and journal pages, which the fixture's helpers read back as plain strings. Items take two steps,
 * since a completed interaction leaves a pickup that must be collected and acquired. Navigation
 * also takes two, a request and a commit. Checks that raise end the process, so they run as death
 * tests.
 */
#include "definitionfixture.h"

#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringconversion.h"
#include "support/narrowtext.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The runtime fixture loaded into the active game state (navigation goes through it),
// reset as a new game.
class GameStateTest : public testing::Test {
protected:
    DefinitionHost host;
    GameState& state = GetGameStateOfMode(0);

    void SetUp() override
    {
        // The state is shared between tests, so it is loaded and reset before each. A failed load
        // stops here and the test body does not run.
        host.Load(state, ReadFixture("runtime.xml"), "runtime");
        ASSERT_TRUE(state.IsLoaded());
        state.Reset();
    }

    // The lookup result is dereferenced unchecked, so the name must exist in the fixture; the same
    // holds for Interaction and Item.
    SceneInfo& Scene(const char16_t* name) { return *state.FindScene(WideString(name)); }
    InteractionInfo& Interaction(const char16_t* scene, const char16_t* name)
    {
        return *state.FindInteraction(WideString(scene), WideString(name));
    }
    // Leaves any item award waiting as a pickup; CompleteAndCollect goes on to acquire it.
    void Complete(const char16_t* scene, const char16_t* name)
    {
        state.InteractionComplete(WideString(scene), WideString(name));
    }
    // Completes the interaction and hands every pickup waiting in the scene to the state.
    void CompleteAndCollect(const char16_t* scene, const char16_t* name)
    {
        Complete(scene, name);
        MemObjPoolFixed<ItemPickup> pickups;
        state.CollectPendingPickups(WideString(scene), pickups);
        for (std::int32_t i = 0; i < pickups.count; ++i)
            state.AcquireItem(pickups[i]);
    }
    ItemInfo& Item(const char16_t* name) { return *state.FindItem(WideString(name)); }
    // Returns the item names in inventory order and checks on the way that each item's slot equals
    // its position, so every use also tests that the slots have no gaps.
    std::vector<std::string> Inventory()
    {
        MemPodPool<ItemInfo*> list;
        state.GetInventory(list);
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < list.count; ++i) {
            names.push_back(Narrow(list[i]->name));
            EXPECT_EQ(list[i]->inventorySlot, i);
        }
        return names;
    }
    // Returns the unlocked pages in journal order, oldest first.
    std::vector<std::string> Journal()
    {
        MemObjPoolFixed<WideString> list;
        state.GetJournalEntries(list);
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < list.count; ++i)
            names.push_back(Narrow(list[i]));
        return names;
    }
};

using Strings = std::vector<std::string>;

TEST_F(GameStateTest, LevelsOpenLowestFirst)
{
    // Looks the interactions up again on each call, so the same lambda shows the locks before and
    // after a completion.
    auto locks = [&] {
        return std::vector<bool>{Interaction(u"Levels", u"A").locked, Interaction(u"Levels", u"B").locked,
                                 Interaction(u"Levels", u"C").locked};
    };
    EXPECT_EQ(locks(), (std::vector<bool>{false, false, true}));
    Complete(u"Levels", u"A");
    // A stays locked as done; B stays open at a done level; C waits for B.
    EXPECT_EQ(locks(), (std::vector<bool>{true, false, true}));
    Complete(u"Levels", u"B");
    EXPECT_FALSE(Interaction(u"Levels", u"C").locked);
}

TEST_F(GameStateTest, LastInteractionCompletesTheScene)
{
    // Two of three interactions leave the scene open and its award event unset; the third
    // completes the scene, sets the event and requests the gate as the next location.
    for (const char16_t* name : {u"A", u"B"})
        Complete(u"Levels", name);
    EXPECT_FALSE(Scene(u"Levels").complete);
    EXPECT_FALSE(state.IsEventSet(WideString(u"LevelsDone")));
    Complete(u"Levels", u"C");
    const SceneInfo& levels = Scene(u"Levels");
    EXPECT_TRUE(levels.complete);
    EXPECT_TRUE(levels.locked); // an action scene stays locked once complete
    EXPECT_TRUE(state.IsEventSet(WideString(u"LevelsDone")));
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNavigation);
    EXPECT_EQ(Narrow(GetRequestedSceneRef().path), "Resources/Game/Nav/Gate");
    EXPECT_EQ(Narrow(state.GetPendingLocation()), "Gate");
    // Refreshing again keeps it locked even though it has no requirements.
    state.Refresh();
    EXPECT_TRUE(Scene(u"Levels").locked);
}

TEST_F(GameStateTest, EventInteractionCompletesInTheRefreshAfterItsEvent)
{
    EXPECT_TRUE(Scene(u"Gate").locked);
    EXPECT_EQ(Journal(), (Strings{"PageStart", "PageGhost"}));
    // A single call carries the whole chain: the interaction waiting for the event is done, its
    // scene completes, the awarded events are set, and the gate and a journal page that depend on
    // them open.
    state.SetEvent(WideString(u"DoorOpen"), true);
    EXPECT_TRUE(Interaction(u"Door", u"Open").done);
    EXPECT_TRUE(state.IsEventSet(WideString(u"DoorFocus")));
    EXPECT_TRUE(state.IsEventSet(WideString(u"DoorAward")));
    EXPECT_TRUE(Scene(u"Door").complete);
    EXPECT_FALSE(Scene(u"Gate").locked);
    EXPECT_EQ(Journal(), (Strings{"PageStart", "PageGhost", "PageDoor"}));
    // Clearing the event again locks the gate but keeps what was done.
    state.SetEvent(WideString(u"DoorOpen"), false);
    EXPECT_TRUE(Scene(u"Gate").locked);
    EXPECT_TRUE(Scene(u"Door").complete);
    EXPECT_EQ(Journal().size(), 3u);
}

TEST_F(GameStateTest, SetEventRefreshesOnlyOnAChange)
{
    // The flag serves as a probe. A refresh would lock the gate again because its event is unset,
    // so a flag that stays false shows that no refresh ran.
    SceneInfo& gate = Scene(u"Gate");
    gate.locked = false; // stale until the next refresh
    state.SetEvent(WideString(u"NoSuchEvent"), true);
    state.SetEvent(WideString(u"LevelsDone"), false); // unset already
    EXPECT_FALSE(gate.locked);
    EXPECT_FALSE(state.IsEventSet(WideString(u"NoSuchEvent")));
    // This event does change, so the refresh runs and corrects the stale flag.
    state.SetEvent(WideString(u"LevelsDone"), true);
    EXPECT_TRUE(gate.locked);
}

TEST_F(GameStateTest, ChapterRequirementComparesWithTheFirstChapter)
{
    EXPECT_FALSE(Scene(u"ChapterOne").locked);
    EXPECT_TRUE(Scene(u"ChapterTwo").locked);
}

// Held counts items, not uses: with three uses per key it stays 1 for 3, 2 and 1 remaining uses
// and drops to 0 with the last one, when the slot becomes -1.
TEST_F(GameStateTest, ItemOfThreeUsesHoldsOneUntilAllAreUsed)
{
    CompleteAndCollect(u"Yard", u"TakeKey");
    ItemInfo& key = Item(u"key");
    EXPECT_EQ(key.held, 1);
    EXPECT_EQ(key.remainingUses, 3);
    EXPECT_EQ(key.acquired, 1);
    EXPECT_EQ(Inventory(), (Strings{"key"}));
    for (int used = 1; used <= 2; ++used) {
        state.ItemUsed(WideString(u"key"));
        EXPECT_EQ(state.GetItemCount(WideString(u"key")), 1) << used;
    }
    state.ItemUsed(WideString(u"key"));
    EXPECT_EQ(key.held, 0);
    EXPECT_EQ(key.inventorySlot, -1);
    EXPECT_EQ(Inventory(), Strings{});
    // Nothing is left to use: nothing changes.
    state.ItemUsed(WideString(u"key"));
    EXPECT_EQ(key.remainingUses, 0);
    EXPECT_EQ(key.held, 0);
}

TEST_F(GameStateTest, DropConsumesItsCount)
{
    CompleteAndCollect(u"Yard", u"TakeKey");
    // The drop takes two of the three uses at once, which leaves one, so the key stays held.
    Complete(u"Chest", u"Unlock");
    EXPECT_EQ(Item(u"key").remainingUses, 1);
    EXPECT_EQ(Item(u"key").held, 1);
}

TEST_F(GameStateTest, AcquiringTwiceHoldsTwoInOneInventoryEntry)
{
    // The key comes first and gets slot 0, the coin slot 1. The second coin raises the count but
    // adds no second entry.
    CompleteAndCollect(u"Yard", u"TakeKey");
    CompleteAndCollect(u"Yard", u"CoinA");
    CompleteAndCollect(u"Yard", u"CoinB");
    EXPECT_EQ(Item(u"coin").held, 2);
    EXPECT_EQ(Item(u"coin").acquired, 2);
    EXPECT_EQ(Inventory(), (Strings{"key", "coin"}));
    EXPECT_EQ(Journal().back(), "PageCoins");
    // Using one coin keeps it in the inventory; using the key up moves the coin down.
    state.ItemUsed(WideString(u"coin"));
    // Three uses empty the key and free slot 0; Inventory then checks that the coin moved from
    // slot 1 to 0.
    for (int i = 0; i < 3; ++i)
        state.ItemUsed(WideString(u"key"));
    EXPECT_EQ(Inventory(), (Strings{"coin"}));
}

TEST_F(GameStateTest, AwardsArePickedUpOnce)
{
    Complete(u"Yard", u"TakeKey");
    MemObjPoolFixed<ItemPickup> pickups;
    state.CollectPendingPickups(WideString(u"Yard"), pickups);
    ASSERT_EQ(pickups.count, 1);
    state.AcquireItem(pickups[0]);
    // The same pickup is handed in twice on purpose. The award is marked as taken the first time,
    // so the second call adds nothing and a new collection finds nothing.
    state.AcquireItem(pickups[0]);
    EXPECT_EQ(Item(u"key").acquired, 1);
    pickups.Clear();
    state.CollectPendingPickups(WideString(u"Yard"), pickups);
    EXPECT_EQ(pickups.count, 0);
}

TEST_F(GameStateTest, PickupsOfLinkedScenesStartAtTheirZone)
{
    // Fractions and a negative coordinate make the rounding visible: truncating -3.9 gives -3,
    // where rounding down would give -4.
    const float origin[2] = {100.7f, -3.9f};
    state.SetInteractionOrigin(WideString(u"Window"), origin);
    Complete(u"Window", u"Sill");
    // Completing the scene itself leaves a pickup with no interaction name, which sets it apart
    // from the award of an interaction.
    state.SceneComplete(WideString(u"Vault"));
    MemObjPoolFixed<ItemPickup> pickups;
    // Both awards belong to scenes linked from the yard, and collecting there finds them without
    // entering those scenes.
    state.CollectPendingPickups(WideString(u"Yard"), pickups);
    ASSERT_EQ(pickups.count, 2);
    // The completed hidden-object scene's own award comes first, in link order.
    EXPECT_EQ(Narrow(pickups[0].scene), "Vault");
    EXPECT_EQ(Narrow(pickups[0].interaction), "");
    EXPECT_EQ(Narrow(pickups[0].mask), "mask.vault");
    EXPECT_EQ(pickups[0].zone.x, 1);
    EXPECT_EQ(pickups[0].zone.height, 4);
    // The zoom window's pickup is moved by the window's origin, truncated.
    EXPECT_EQ(Narrow(pickups[1].scene), "Window");
    EXPECT_EQ(Narrow(pickups[1].interaction), "Sill");
    EXPECT_EQ(Narrow(pickups[1].item), "gem");
    EXPECT_EQ(Narrow(pickups[1].mask), "mask.sill");
    EXPECT_EQ(pickups[1].zone.x, 110);
    EXPECT_EQ(pickups[1].zone.y, 17);
    EXPECT_EQ(pickups[1].zone.width, 5);
    EXPECT_EQ(pickups[1].zone.height, 6);
    // Both pickups award the same item, so acquiring them holds two.
    for (std::int32_t i = 0; i < pickups.count; ++i)
        state.AcquireItem(pickups[i]);
    EXPECT_EQ(Item(u"gem").held, 2);
}

TEST_F(GameStateTest, CollectInteractionsFollowsLinksOtherThanNavigation)
{
    MemPodPool<InteractionInfo*> list;
    // The yard's own interactions come first, followed by those of the linked zoom window.
    state.CollectInteractions(WideString(u"Yard"), list);
    Strings names;
    for (std::int32_t i = 0; i < list.count; ++i)
        names.push_back(Narrow(list[i]->scene->name) + "/" + Narrow(list[i]->name));
    EXPECT_EQ(names, (Strings{"Yard/TakeKey", "Yard/CoinA", "Yard/CoinB", "Yard/TakeNote", "Window/Sill"}));
    EXPECT_TRUE(state.InteractionAwardsItem(WideString(u"Yard"), WideString(u"CoinA")));
    EXPECT_FALSE(state.InteractionAwardsItem(WideString(u"Levels"), WideString(u"A")));
    // An unknown scene gives false here, whereas InteractionComplete raises for one.
    EXPECT_FALSE(state.InteractionAwardsItem(WideString(u"Nowhere"), WideString(u"A")));
}

TEST_F(GameStateTest, NavigationPostsAndCommits)
{
    // The request posts the scene to open and records the pending location; the current scene
    // changes at the commit. A second request before the commit would raise.
    RequestNavigation(WideString(u"Yard"));
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNavigation);
    EXPECT_EQ(Narrow(GetRequestedSceneRef().path), "Resources/Game/Nav/Yard");
    EXPECT_EQ(Narrow(state.GetPendingLocation()), "Yard");
    state.CommitNavigation();
    state.CountVisit(WideString(u"Yard"));
    EXPECT_EQ(Narrow(state.GetCurrentScene()), "Yard");
    EXPECT_EQ(Narrow(state.GetNavLocation()), "Yard");
    EXPECT_EQ(Scene(u"Yard").visits, 1);

    // Into a hidden-object scene: the location stays on the navigation scene.
    RequestNavigation(WideString(u"Vault"));
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneHiddenObject);
    state.CommitNavigation();
    // The current scene and the navigation location part here: the scene is the vault, while the
    // location remains the yard from which it was entered.
    EXPECT_EQ(Narrow(state.GetCurrentScene()), "Vault");
    EXPECT_EQ(Narrow(state.GetNavLocation()), "Yard");
    EXPECT_EQ(state.GetCurrentSceneInfo(), &Scene(u"Vault"));
}

TEST_F(GameStateTest, TitleScreenNeedsNoScene)
{
    // A destination is already pending, yet the title screen can be requested without the raise
    // for multiple destinations, and the pending location is kept.
    state.NextLocation(WideString(u"Gate"));
    RequestNavigation(WideString(u"TitleScreen"));
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneTitle);
    EXPECT_EQ(Narrow(GetRequestedSceneRef().path), "Resources/Title");
    EXPECT_EQ(Narrow(state.GetPendingLocation()), "Gate");
}

TEST_F(GameStateTest, UnknownTargetThrows)
{
    try {
        // An unknown scene throws an ordinary C++ exception that a caller can catch, unlike the
        // state checks below, which raise and end the process.
        RequestNavigation(WideString(u"Atlantis"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.message, "Navigation Error > Null scene <Atlantis>");
    }
    // The failed request leaves no destination pending, so a later request can still go through.
    EXPECT_EQ(state.GetPendingLocation().count, 0);
}

// Prints the raised message and the requested scene, then exits like the raise filter.
LONG PrintRaiseAndRequest(EXCEPTION_POINTERS* info)
{
    // The first argument of the raised record holds the address of the exception object, whose
    // message is printed.
    const auto* record = reinterpret_cast<const Exception*>(info->ExceptionRecord->ExceptionInformation[0]);
    std::fprintf(stderr, "raised %s requested %d <%s>\n", record->message, GetRequestedSceneRef().scene,
                 Narrow(GetRequestedSceneRef().path).c_str());
    // _Exit runs no destructors or exit handlers and may not flush streams, so the output the
    // death test matches is flushed first.
    std::fflush(stderr);
    std::_Exit(raisedExitCode);
}

TEST_F(GameStateTest, SecondDestinationRaisesBeforePosting)
{
    // Runs in a child process, so the raise ends that process and the test goes on. An empty
    // request is posted between the two navigations; the output "requested 0 <>" therefore shows
    // that the gate was refused before anything was posted for it.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaiseAndRequest);
            RequestNavigation(WideString(u"Yard"));
            PostSceneRequest(SceneRef());
            RequestNavigation(WideString(u"Gate"));
        },
        testing::ExitedWithCode(raisedExitCode), "raised GameState::NextLocation > Multiple destinations requested 0 <>");
}

TEST_F(GameStateTest, RaisesOfTheStateChecks)
{
    // Pairs a call with the message it must raise. The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    const struct {
        void (*call)(GameState&);
        const char* expected;
    } cases[] = {
        {[](GameState& s) {
             // The destination is set but not committed, so the state is between two scenes and
             // has no navigation location to give.
             s.NextLocation(WideString(u"Yard"));
             s.GetNavLocation();
         },
         "GameState::GetNavLocation > Called in a scene transition @ Source/Game/gamedata:2678"},
        {[](GameState& s) { s.InteractionComplete(WideString(u"Nowhere"), WideString(u"A")); },
         "GameState::InteractionComplete > invalid scene @ Source/Game/gamedata:2733"},
        {[](GameState& s) { s.InteractionComplete(WideString(u"Levels"), WideString(u"Z")); },
         "GameState::InteractionComplete > invalid interaction @ Source/Game/gamedata:2748"},
        {[](GameState& s) { s.SceneComplete(WideString(u"Nowhere")); },
         "GameState::SceneComplete > invalid scene @ Source/Game/gamedata:2812"},
        {[](GameState& s) { s.ItemUsed(WideString(u"nothing")); },
         "GameState::ItemUsed > invalid item @ Source/Game/gamedata:3111"},
        // Evidence never enters the inventory, so using it up finds no slot.
        {[](GameState& s) {
             s.InteractionComplete(WideString(u"Yard"), WideString(u"TakeNote"));
             MemObjPoolFixed<ItemPickup> pickups;
             s.CollectPendingPickups(WideString(u"Yard"), pickups);
             s.AcquireItem(pickups[0]);
             s.ItemUsed(WideString(u"note"));
         },
         "GameState::ItemUsed > inventory is out of sync. @ Source/Game/gamedata:3121"},
    };
    // Each case runs in its own child process from the state that SetUp left, so what one case
    // completes or acquires does not reach the next.
    for (const auto& c : cases)
        EXPECT_EXIT(
            {
                SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
                c.call(state);
            },
            testing::ExitedWithCode(raisedExitCode), std::string("raised 0xE0000001 ") + c.expected);
}

TEST_F(GameStateTest, JournalFollowsTheStateBeingRefreshed)
{
    // A second state with the same definition, so that any mix-up between the two would show in
    // the page counts.
    GameState& other = GetGameStateOfMode(1);
    host.Load(other, ReadFixture("runtime.xml"), "runtime");
    other.Reset();
    // The active state's events unlock nothing in the other one, and the other way round.
    state.SetEvent(WideString(u"DoorOpen"), true);
    other.Refresh();
    EXPECT_EQ(other.GetJournalEntryCount(), 2);
    EXPECT_EQ(state.GetJournalEntryCount(), 3);
    state.SetEvent(WideString(u"DoorOpen"), false);
    // With the journal emptied and the event cleared, a refresh brings back the two starting
    // pages. A third page would mean that the event set in the other state had leaked in.
    state.journal.Clear();
    other.SetEvent(WideString(u"DoorOpen"), true);
    state.Refresh();
    EXPECT_EQ(other.GetJournalEntryCount(), 3);
    EXPECT_EQ(state.GetJournalEntryCount(), 2);
}

TEST_F(GameStateTest, SceneDataIsCopiedWhole)
{
    MemoryStream data(FilePath(""), 0, 0, streamReadable | streamWritable);
    data.Write("puzzle", 6);
    state.StoreSceneData(WideString(u"Door"), data); // the position is at the end
    // Empties the stream for a shorter second store; getting back "xy" without a rest of "puzzle"
    // shows that a store replaces the earlier data.
    data.SetSize(0);
    data.Write("xy", 2);
    state.StoreSceneData(WideString(u"Door"), data);
    MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
    // The byte written beforehand shows that loading adds the data at the stream's position and
    // does not clear what is there.
    out.Write(">", 1);
    state.LoadSceneData(WideString(u"Door"), out);
    EXPECT_EQ(std::string(out.Bytes(), static_cast<std::size_t>(out.GetSize())), ">xy");

    MemoryStream empty(FilePath(""), 0, 0, streamReadable | streamWritable);
    // Storing an empty stream drops the old data, so the load adds nothing and the size stays 3.
    state.StoreSceneData(WideString(u"Door"), empty);
    state.LoadSceneData(WideString(u"Door"), out);
    EXPECT_EQ(out.GetSize(), 3);
}

TEST_F(GameStateTest, SearchHistoryKeepsTheNewest)
{
    // Builds a batch of numbered names, from which the checks can read what was dropped.
    auto names = [](int first, int count) {
        MemObjPoolFixed<WideString> list;
        for (int i = first; i < first + count; ++i)
            list.Add()->Format(u"n%d", i);
        return list;
    };
    auto history = [&](const char16_t* key) {
        MemObjPoolFixed<WideString> list;
        state.GetSearchHistory(WideString(key), list);
        Strings texts;
        for (std::int32_t i = 0; i < list.count; ++i)
            texts.push_back(Narrow(list[i]));
        return texts;
    };
    state.AddSearchHistory(WideString(u"Game/Hob/Vault"), names(0, 20));
    // 20 + 10 names exceed the 24 that are kept, so the oldest six go and n6 to n29 remain.
    state.AddSearchHistory(WideString(u"Game/Hob/Vault"), names(20, 10));
    Strings kept = history(u"Game/Hob/Vault");
    ASSERT_EQ(kept.size(), 24u);
    EXPECT_EQ(kept.front(), "n6");
    EXPECT_EQ(kept.back(), "n29");
    // A single batch larger than 24 is kept whole, so its 30 names replace everything before them.
    state.AddSearchHistory(WideString(u"Game/Hob/Vault"), names(100, 30));
    kept = history(u"Game/Hob/Vault");
    ASSERT_EQ(kept.size(), 30u);
    EXPECT_EQ(kept.front(), "n100");
    EXPECT_EQ(history(u"Game/Hob/Other"), Strings{});
    // Repeated additions under one key share an entry, and asking for an unknown key does not
    // create one.
    EXPECT_EQ(state.searchHistory.count, 1);
}

} // namespace
