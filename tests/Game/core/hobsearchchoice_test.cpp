// Choosing a hidden-object search from a scene's objects, and finding its objects.
#include "Game/core/gamestate.h"
#include "Game/core/hobsearch.h"
#include "Game/core/players.h"
#include "Strevan/Common/rngtwister.h"
#include "scenefixture.h"
#include "support/narrowtext.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Widens each char to one UTF-16 unit, which is right for ASCII text only.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Gives each test a scene host, whose builder supplies the objects to choose from, and an empty
// search. The search history lives in the game state, not in the search, so the helpers set and
// read it through state.
class HobSearchTest : public testing::Test {
protected:
    SceneHost host;
    HobSearch search;
    GameState& state = *GetGameState();

    void SetUp() override
    {
        // Scene objects and the include and exclude elements refer to a variable such as Name_3,
        // while entries and the history hold its text, N3.
        for (char c = '0'; c <= '9'; ++c)
            DefineStringVar(Wide(std::string("Name_") + c).c_str(), Wide(std::string("N") + c).c_str());
        DefineStringVar(u"Obj_Cup", u"Cup");
    }

    // Ten objects o0 to o9 named N0 to N9, and data for the scene's element.
    void LoadTenObjects(const std::string& data = "")
    {
        std::string objects;
        for (char c = '0'; c <= '9'; ++c)
            objects += std::string("<hob name=\"o") + c + "\" singular=\"Name_" + c + "\"/>";
        host.AddSceneFile(objects);
        host.SetDefinition(data);
        host.Load();
    }

    // Replaces the whole history with these names, oldest first, filed under the scene's path, the
    // same key that History reads by.
    void SetHistory(const std::vector<std::string>& names)
    {
        MemObjPoolFixed<WideString> list;
        for (const std::string& name : names)
            list.Add()->Assign(Wide(name).c_str());
        state.searchHistory.Clear();
        state.AddSearchHistory(host.scene.path, list);
    }

    std::vector<std::string> History()
    {
        MemObjPoolFixed<WideString> list;
        state.GetSearchHistory(host.scene.path, list);
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < list.count; ++i)
            names.push_back(Narrow(list[i]));
        return names;
    }

    // Keeps entry order, so a test can compare the places the names took as well as the choice
    // itself.
    std::vector<std::string> EntryNames()
    {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < search.entries.count; ++i)
            names.push_back(Narrow(search.GetEntry(i)->singular));
        return names;
    }
};

TEST_F(HobSearchTest, HistoryNamesMakeWayUntilEnoughRemain)
{
    // N3 is included: it stays although the last search showed it.
    LoadTenObjects(R"(<include object="Name_3"/>)");
    const std::vector<std::string> history = {"N1", "N3", "N5", "N7", "N9"};
    SetHistory(history);
    globalRng.Seed(5);
    // Ten names less the four history names other than N3 leave exactly the six asked for. The set
    // is therefore fixed and only its order depends on the seed, which the sort takes out.
    search.Initialize(6, host.builder);
    std::vector<std::string> chosen = EntryNames();
    std::ranges::sort(chosen);
    EXPECT_EQ(chosen, (std::vector<std::string>{"N0", "N2", "N3", "N4", "N6", "N8"}));
    EXPECT_TRUE(search.initialised);

    // With size 3 the walk removes every history name but the included one and ends.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        // Each round needs both resets: Initialize does not choose again for a search that is
        // already initialised, and the round before added its names to the history.
        search.Clear();
        SetHistory(history);
        globalRng.Seed(seed);
        search.Initialize(3, host.builder);
        const std::vector<std::string> names = EntryNames();
        ASSERT_EQ(names.size(), 3u);
        // Six candidates remain for three places, so the names vary with the seed. What must hold
        // for each seed is that no history name but N3 appears and that N3, being included, does.
        for (const std::string& name : names)
            EXPECT_TRUE(name == "N3" || std::ranges::find(history, name) == history.end()) << name;
        EXPECT_NE(std::ranges::find(names, "N3"), names.end()) << "seed " << seed;
    }
}

TEST_F(HobSearchTest, FirstIncludedNamePastTheSizeTakesARandomPlace)
{
    // N2 and N7 are included; a size of 4 leaves out six names. Worked out by hand from
    // the MT19937 draws of each seed: seven passes over the ten candidates swap place i
    // with draw % 10 (70 draws), then the first included name at place 4 or later is
    // copied over place draw % 4 (one more draw).
    LoadTenObjects(R"(<include object="Name_2"/><include object="Name_7"/><include object=""/>)");
    // The name that is copied over drops out, even if it was included itself: with seed 6, N7
    // lands on N2 and N2 is gone. At most one name is moved in: with seed 8, N2 is the first past
    // the size, and N7 at place 6 stays out.
    const struct {
        std::uint32_t seed;
        const char* what;
        std::vector<std::string> names;
        std::uint32_t draws;
    } cases[] = {
        {1, "shuffled 6 4 3 5 | 8 0 2 1 9 7: N2 from place 6 to place 1", {"N6", "N2", "N3", "N5"}, 71},
        {2, "shuffled 3 2 9 7 | ...: both included already within the size", {"N3", "N2", "N9", "N7"}, 70},
        {6, "shuffled 1 4 2 5 | 8 3 7 6 0 9: N7 from place 6 over N2 at place 2", {"N1", "N4", "N7", "N5"}, 71},
        {8, "shuffled 0 4 5 6 | 2 3 7 1 8 9: N2 from place 4, the first past the size, to place 3",
         {"N0", "N4", "N5", "N2"}, 71},
        {12, "shuffled 3 1 2 9 | 6 4 0 8 7 5: N7 from place 8 to place 0", {"N7", "N1", "N2", "N9"}, 71},
    };
    for (const auto& c : cases) {
        search.Clear();
        // Names left in the history by the case before would be removed from the candidates, and
        // the draws worked out for ten of them would no longer apply.
        state.searchHistory.Clear();
        globalRng.Seed(c.seed);
        search.Initialize(4, host.builder);
        EXPECT_EQ(EntryNames(), c.names) << "seed " << c.seed << ": " << c.what;
        // The count tells whether the extra draw was made: 70 for seed 2, where nothing had to be
        // moved, and 71 for the others. A changed number of passes would show here too.
        EXPECT_EQ(globalRng.GetDrawCount(), c.draws) << "seed " << c.seed;
    }
}

TEST_F(HobSearchTest, EntriesObjectsAndTheirFinding)
{
    host.AddPicture("search1.bg.cup", 10, 10);
    host.AddPicture("search1.fg.cup", 10, 10);
    host.AddMask("search1.fg.mask.cup", 50);
    // The builder numbers the objects in file order: wall 0, first cup 1, lamp 2, second cup 3,
    // vase 4. The cups share a display name and so make one entry with two objects to find.
    host.AddSceneFile(R"(<mob name="wall"/><hob name="cup" singular="Obj_Cup"/><hob name="lamp" singular="Name_1"/>)"
                      R"(<hob name="cup" singular="Obj_Cup"/><hob name="vase" singular="Name_2"/>)");
    host.SetDefinition(R"(<exclude object="Name_2"/>)");
    host.Load();
    globalRng.Seed(1);
    // Five are asked for, but only two different names are left to choose from. Initialize then
    // makes do with fewer entries and does not raise.
    search.Initialize(5, host.builder);

    ASSERT_EQ(search.entries.count, 2); // the vase is excluded
    // The order of the two entries depends on the shuffle, so the cup is looked up by name and the
    // lamp is the other one, at 1 - cupEntry.
    const std::int32_t cupEntry = search.GetEntry(0)->singular.Equals(u"Cup") ? 0 : 1;
    const ItemInfo& cup = *search.GetEntry(cupEntry);
    // An entry uses the general item fields in its own way: name, key and maskName hold the
    // background, foreground and mask resources, held counts the objects still to find, and
    // inventorySlot is the index of the name record.
    EXPECT_TRUE(cup.name.Equals(u"search1.bg.cup"));
    EXPECT_TRUE(cup.key.Equals(u"search1.fg.cup"));
    EXPECT_TRUE(cup.maskName.Equals(u"search1.fg.mask.cup"));
    // The scene file gives only a singular, which serves as the plural too.
    EXPECT_TRUE(cup.plural.Equals(u"Cup"));
    EXPECT_EQ(cup.held, 2);
    EXPECT_EQ(cup.inventorySlot, host.builder.GetObject(1)->nameId);
    EXPECT_EQ(cup.maxCount, 1);
    EXPECT_EQ(cup.usesPerItem, 1);
    EXPECT_EQ(cup.remainingUses, 1);
    EXPECT_EQ(cup.type, itemInventory);
    const ItemInfo& lamp = *search.GetEntry(1 - cupEntry);
    EXPECT_EQ(lamp.name.count, 0); // no picture: no resource name
    EXPECT_EQ(lamp.held, 1);

    // Search objects in entry order, each a copy of its builder object.
    ASSERT_EQ(search.objects.count, 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        const HobSearchObject& stored = search.objects[i];
        // Goes from the copied object's name id back to its name record, so a wrong entryIndex
        // shows up as a different name.
        const WideString& name = host.builder.GetSingular(stored.object.nameId)->singular;
        EXPECT_TRUE(search.GetEntry(stored.entryIndex)->singular.Equals(name));
        EXPECT_TRUE(i == 0 || search.objects[i - 1].entryIndex <= stored.entryIndex);
        EXPECT_FALSE(stored.found);
    }

    const SceneObject& firstCup = *host.builder.GetObject(1);
    const SceneObject& secondCup = *host.builder.GetObject(3);
    const SceneObject& wall = *host.builder.GetObject(0);
    // The builder's own objects are passed in while the search holds copies, so a match cannot
    // rest on the address.
    EXPECT_TRUE(search.Contains(secondCup));
    EXPECT_FALSE(search.Contains(wall));
    EXPECT_FALSE(search.Contains(*host.builder.GetObject(4))); // the excluded vase
    EXPECT_FALSE(search.IsFound(firstCup));
    EXPECT_FALSE(search.IsFound(wall));

    // Finding either cup finds both and counts the entry down twice.
    search.Found(secondCup, false);
    EXPECT_TRUE(search.IsFound(firstCup));
    // The second argument of Found sets whether the object counts as shown. With false the cups
    // are found but not yet shown.
    EXPECT_FALSE(search.IsFoundAndShown(firstCup));
    // cup refers to the entry inside the search, so it shows the new count without being fetched
    // again. An entry counts as found once its held is 0, here one of the two.
    EXPECT_EQ(cup.held, 0);
    EXPECT_EQ(search.CountFoundEntries(), 1);
    // The first cup was found along with the second, so its entry has nothing left to count down
    // and a further find raises. The filter prints the raised record and exits with a known code,
    // which lets the parent match the message.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            search.Found(firstCup, true);
        },
        testing::ExitedWithCode(raisedExitCode),
        "raised 0xE0000001 HobSearch::Found > item count already zero. @ Source/Game/gamedata:1469");

    search.Found(*host.builder.GetObject(2), true);
    EXPECT_TRUE(search.IsFoundAndShown(*host.builder.GetObject(2)));
    EXPECT_EQ(search.CountFoundEntries(), 2);
}

TEST_F(HobSearchTest, ChosenNamesJoinTheHistory)
{
    LoadTenObjects();
    std::vector<std::string> old;
    for (int i = 0; i < 22; ++i)
        old.push_back("old" + std::to_string(i));
    SetHistory(old);
    globalRng.Seed(3);
    search.Initialize(4, host.builder);
    const std::vector<std::string> history = History();
    // The 22 old names and 4 chosen ones make 26, of which the history keeps the last 24. old0 and
    // old1 are dropped from the front, and the chosen names stand at the end in entry order.
    ASSERT_EQ(history.size(), 24u);
    EXPECT_EQ(history.front(), "old2");
    EXPECT_EQ(std::vector<std::string>(history.end() - 4, history.end()), EntryNames());
}

TEST_F(HobSearchTest, ChosenOrLoadedSearchOnlyTakesItsNamesAgain)
{
    LoadTenObjects();
    globalRng.Seed(9);
    search.Initialize(3, host.builder);
    const std::vector<std::string> chosen = EntryNames();

    // A search restored from the progress has no display names until it is initialised.
    MemoryStream saved(FilePath(""), 0, 0, streamReadable | streamWritable);
    search.Save(saved);
    // Saving leaves the position behind the last byte written, so the stream must go back to its
    // start before Load reads it.
    saved.Seek(0, seekFromStart);
    HobSearch loaded;
    ASSERT_TRUE(loaded.Load(saved));
    EXPECT_EQ(loaded.GetEntry(0)->singular.count, 0);

    // Both searches hold three entries and are now asked for eight. A new choice would take draws
    // and add names to the history, so an unchanged draw count and history show that none was
    // made.
    const std::uint32_t draws = globalRng.GetDrawCount();
    const std::vector<std::string> history = History();
    loaded.Initialize(8, host.builder);
    search.Initialize(8, host.builder);
    EXPECT_EQ(globalRng.GetDrawCount(), draws);
    EXPECT_EQ(History(), history);
    for (HobSearch* s : {&search, &loaded}) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < s->entries.count; ++i) {
            names.push_back(Narrow(s->GetEntry(i)->singular));
            EXPECT_TRUE(s->GetEntry(i)->plural.Equals(s->GetEntry(i)->singular));
        }
        EXPECT_EQ(names, chosen);
    }
}

// A saved search that names a name record or image the scene file does not have (made
// for another version of the scene, or damaged) is chosen again instead of raising.
TEST_F(HobSearchTest, SavedSearchThatDoesNotFitTheSceneIsChosenAfresh)
{
    LoadTenObjects();
    // The scene has name records and images 0 to 9, so 10 is the first index out of range. Each
    // case keeps the other id valid, so that it tests one check alone.
    const struct {
        std::int32_t nameId;
        std::int32_t imageId;
        const char* what;
    } cases[] = {{10, 0, "name id past the ten names"}, {0, 10, "image id past the ten images"}};
    for (const auto& c : cases) {
        HobSearch saved;
        ItemInfo& entry = *saved.entries.Add();
        entry.inventorySlot = c.nameId;
        // Must agree with the one object added below that is not yet found, or Load would refuse
        // the bytes before Initialize sees them.
        entry.held = 1;
        HobSearchObject& object = *saved.objects.Add();
        object.object.imageId = c.imageId;
        object.object.flags = sceneObjectSearchable;
        MemoryStream bytes(FilePath(""), 0, 0, streamReadable | streamWritable);
        saved.Save(bytes);
        bytes.Seek(0, seekFromStart);
        // Load is given no scene to compare with, so it accepts these ids. The mismatch comes to
        // light only when Initialize gets the builder.
        ASSERT_TRUE(search.Load(bytes)) << c.what;

        search.Initialize(3, host.builder);
        EXPECT_TRUE(search.initialised) << c.what;
        EXPECT_EQ(search.entries.count, 3) << c.what;
        // Each display name in this scene begins with N, so this shows that the entries took their
        // names from the scene's own records.
        for (std::int32_t i = 0; i < search.entries.count; ++i)
            EXPECT_EQ(Narrow(search.GetEntry(i)->singular).substr(0, 1), "N") << c.what;
    }
}

TEST_F(HobSearchTest, NothingToSearchForLeavesItNotInitialised)
{
    host.AddSceneFile(R"(<mob name="wall"/><hob name="cup" singular="Obj_Cup"/>)");
    host.SetDefinition(R"(<exclude object="Obj_Cup"/>)");
    host.Load();
    // The wall is not a searchable object and the cup is excluded, so no candidate is left.
    // Initialize then returns without raising, and the history gains nothing.
    search.Initialize(4, host.builder);
    EXPECT_FALSE(search.initialised);
    EXPECT_EQ(search.entries.count, 0);
    EXPECT_TRUE(History().empty());

    // A builder that has loaded no scene has no objects at all and must end the same way.
    SceneBuilder empty;
    search.Initialize(4, empty);
    EXPECT_FALSE(search.initialised);
}

TEST_F(HobSearchTest, RaisesOfTheChoice)
{
    LoadTenObjects();
    globalRng.Seed(1);
    // The size-0 case below is run on this search, which shows that the size is checked even when
    // the search is already initialised and would not be chosen again.
    search.Initialize(2, host.builder);
    ASSERT_TRUE(search.initialised);
    struct Case {
        std::function<void(HobSearch&, SceneBuilder&)> call;
        const char* expected;
    } cases[] = {
        {[](HobSearch& s, SceneBuilder& b) { s.Initialize(0, b); },
         "HobSearch::Initialize > Invalid search size. @ Source/Game/gamedata:931"},
        // A searchable object without a name record.
        {[](HobSearch&, SceneBuilder& b) {
             // This change happens in the death-test child, so the parent's builder keeps its name
             // id. The fresh search makes Initialize go through the choice, where it looks up the
             // name of each searchable object and meets the -1.
             b.GetObject(0)->nameId = -1;
             HobSearch fresh;
             fresh.Initialize(2, b);
         },
         "SceneBuilder::GetSingular > nameId out of bounds. @ Source/Game/gamedata:635"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
                c.call(search, host.builder);
            },
            testing::ExitedWithCode(raisedExitCode), std::string("raised 0xE0000001 ") + c.expected);
}

} // namespace
