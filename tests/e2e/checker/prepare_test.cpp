/*
 * Tests preparing a saved game from command-line options and checking one against expectations. A
 * typical fixture test fills the save store through Prepare, which reads the options, starts the
 * game and saves, then calls Start again so that the asserts see what was loaded from the store.
 * ExpectProgress runs the checker's options against the players of the last Start and compares the
 * status and the printed text. The two tests without the fixture cover the reading of options
 * alone and the built program run through a shell.
 */
#include "e2e/democheck/prepare.h"
#include "e2e/democheck/progresscheck.h"

#include "Engine/gamesave.h"
#include "Game/core/definitionfixture.h"
#include "Game/core/players.h"
#include "Strevan/Common/memorystream.h"
#include "support/tempfolder.h"
#include "support/toolrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Goes to store.Init as both the build digest and the vendor digest.
const std::uint8_t prepareDigest[20] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};

// Options as the command line gives them.
class Arguments {
public:
    Arguments(std::initializer_list<std::string> options) : texts_(options) {}
    int Count() const { return static_cast<int>(texts_.size()); }
    char** Values()
    {
        // Rebuilt on each call, so repeated calls do not pile up pointers. Copies need this too:
        // the case tables below are copied row by row, and a copied pointers_ would still point
        // into the source's strings. The pointers hold while this object lives, and no null
        // follows the last one, so callers must go by Count.
        pointers_.clear();
        for (std::string& text : texts_)
            pointers_.push_back(text.data());
        return pointers_.data();
    }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// The players on a save store of their own, with the test adventure as the standard
// game; each Start is a new start of the game, loading what the store holds.
class PrepareProgressTest : public testing::Test {
protected:
    // Runs before each test, so the standard definition and the store are in place before the
    // first Start.
    void SetUp() override
    {
        host.AddDocument("standard", ReadFixture("runtime.xml"));
        std::string path = folder.Path().string() + "/";
        // The store gets a folder that ends in a separator and uses backslashes: /tmp/x becomes
        // \tmp\x\.
        std::replace(path.begin(), path.end(), '/', '\\');
        store.Init(path.c_str(), 1, prepareDigest, prepareDigest);
    }

    // References taken from an earlier Start, and profiles reached through them, end here; use the
    // returned ones.
    Players& Start()
    {
        // Without this reset, the assignment below would build the new Players before destroying
        // the old one. The store is left alone, which is how saved progress reaches the new
        // players.
        players.reset();
        delete Players::Instance();
        players = std::make_unique<Players>();
        players->Initialize(false, true);
        return *players;
    }

    // Options that cannot be read return before Start, so players stays as it was. Otherwise the
    // game is started anew even when PrepareProgress then refuses a name.
    bool Prepare(Arguments arguments, std::string& error)
    {
        PreparedProgress progress;
        if (!ReadPrepareOptions(arguments.Count(), arguments.Values(), progress, error))
            return false;
        return PrepareProgress(progress, Start(), error);
    }

    // The progress check of the expectations against the current player: its status and
    // what it prints (empty: anything).
    void ExpectProgress(const char* what, Arguments expectations, int status, const char* message)
    {
        // Names the case in a failure, since the expectations of many cases fail at the same lines
        // here.
        SCOPED_TRACE(what);
        testing::internal::CaptureStderr();
        EXPECT_EQ(CheckProgressOptions(*players, Standard(), expectations.Count(), expectations.Values()), status);
        const std::string printed = testing::internal::GetCapturedStderr();
        // A part of the output is enough, so the tests need not repeat what the checker prints
        // around it.
        EXPECT_NE(printed.find(message), std::string::npos) << printed;
    }

    static GameState& Standard() { return GetGameStateOfMode(0); }
    static const InteractionInfo& Interaction(const char16_t* scene, const char16_t* name)
    {
        // The names must be in the definition, as the result of the lookup is dereferenced at
        // once.
        return *Standard().FindInteraction(WideString(scene), WideString(name));
    }
    static const ItemInfo& Item(const char16_t* name) { return *Standard().FindItem(WideString(name)); }

    // Members are destroyed from last to first, so the players go before the store, and the store
    // before the folder it was given.
    TempFolder folder;
    DefinitionHost host;
    GameSave store;
    std::unique_ptr<Players> players;
};

// The key is picked up before the chest's drop uses two of its three uses, so one key
// is still held; the navigation the levels award is not travelled.
TEST_F(PrepareProgressTest, PreparedProfileLoadsWithItsStates)
{
    std::string error;
    ASSERT_TRUE(Prepare({"--player", "1", "Tess", "--difficulty", "2", "--interaction", "Yard", "TakeKey",
                         "--interaction", "Chest", "Unlock", "--item", "coin", "2", "--event", "DoorOpen",
                         "--interaction", "Levels", "A", "--interaction", "Levels", "B", "--interaction", "Levels",
                         "C", "--scene-data", "Yard", "0a1bff", "--location", "Gate", "--extras-unlocked"},
                        error))
        << error;

    // Prepare left its own players in memory, so without this second start the asserts could pass
    // even if nothing had been saved.
    Players& loaded = Start();
    ASSERT_TRUE(loaded.HasCurrentProfile());
    EXPECT_EQ(loaded.options.profileIndex, 1);
    EXPECT_EQ(std::u16string(loaded.GetCurrentProfile().GetStats()->name), u"Tess");
    EXPECT_EQ(loaded.GetCurrentProfile().GetDifficulty(), 2);
    EXPECT_TRUE(loaded.IsExtrasUnlocked());
    // Slot 1 was created and slot 0 left alone.
    EXPECT_FALSE(loaded.IsActive(0));
    EXPECT_FALSE(ProfileDamaged);

    EXPECT_TRUE(Interaction(u"Yard", u"TakeKey").done);
    EXPECT_TRUE(Interaction(u"Chest", u"Unlock").done);
    EXPECT_FALSE(Interaction(u"Chest", u"Lid").done);
    // The two coins come from --item, which marks no interaction as done.
    EXPECT_FALSE(Interaction(u"Yard", u"CoinA").done);
    EXPECT_EQ(Item(u"key").acquired, 1);
    EXPECT_EQ(Item(u"key").held, 1);
    EXPECT_EQ(Item(u"coin").acquired, 2);
    EXPECT_EQ(Item(u"coin").held, 2);
    // Two kinds, key and coin, although three pieces are held: one key and two coins.
    EXPECT_EQ(Standard().inventory.count, 2);
    EXPECT_TRUE(Standard().IsEventSet(WideString(u"DoorAward"))); // the door's event interaction followed
    EXPECT_TRUE(Standard().IsEventSet(WideString(u"LevelsDone")));
    EXPECT_TRUE(Standard().FindScene(WideString(u"Levels"))->complete);
    EXPECT_TRUE(Standard().location.Equals(u"Gate"));
    // The location is assigned, not entered, so no visit is counted.
    EXPECT_EQ(Standard().FindScene(WideString(u"Gate"))->visits, 0);
    EXPECT_FALSE(Standard().FindScene(WideString(u"Gate"))->locked);

    MemoryStream data(FilePath(""), 0, 0, streamReadable | streamWritable);
    Standard().LoadSceneData(WideString(u"Yard"), data);
    // The literal is compared up to its closing zero, which works because none of the bytes 0a, 1b
    // and ff is zero.
    EXPECT_EQ(std::string(data.Bytes(), static_cast<std::size_t>(data.GetSize())), "\x0a\x1b\xff");
}

// Status 0 means the expectation is met, 1 a mismatch and 2 an option that cannot be read. A 0 is
// expected again after calls that gave 1, so each call has to be judged apart from the mismatches
// before it, while the count in mismatch.cpp only goes up.
TEST_F(PrepareProgressTest, SceneDataAndClearEventsAreChecked)
{
    std::string error;
    ASSERT_TRUE(Prepare({"--event", "DoorOpen", "--scene-data", "Yard", "0a1bff"}, error)) << error;
    Start();
    ExpectProgress("the bytes", {"--scene-data", "Yard", "0a1bff"}, 0, "");
    ExpectProgress("fewer bytes", {"--scene-data", "Yard", "0a1b"}, 1, "scene data of Yard is 0a1bff, not 0a1b");
    ExpectProgress("none expected", {"--scene-data", "Yard", "-"}, 1, "scene data of Yard is 0a1bff, not -");
    // A dash expects no data: it holds for Chest, which was given none, and fails above for Yard.
    ExpectProgress("none saved", {"--scene-data", "Chest", "-"}, 0, "");
    ExpectProgress("an unknown scene", {"--scene-data", "Nowhere", "-"}, 1, "no scene Nowhere");
    ExpectProgress("not hex", {"--scene-data", "Yard", "0g"}, 2, "bad option --scene-data");
    ExpectProgress("a clear event", {"--no-event", "LevelsDone"}, 0, "");
    ExpectProgress("a set event", {"--no-event", "DoorOpen"}, 1, "event set: DoorOpen");
}

// Without options: the player the game's first start makes, at the start of a new game,
// whatever the slot held before.
TEST_F(PrepareProgressTest, NoOptionsGiveANewGameOfTheFirstPlayer)
{
    std::string error;
    // Leaves a coin and a location for the second Prepare to wipe; without it the zeros below
    // would hold for an empty store as well.
    ASSERT_TRUE(Prepare({"--item", "coin", "1", "--location", "Gate"}, error)) << error;
    ASSERT_TRUE(Prepare({}, error)) << error;

    Players& loaded = Start();
    EXPECT_EQ(loaded.options.profileIndex, 0);
    EXPECT_EQ(std::u16string(loaded.GetCurrentProfile().GetStats()->name), u"Demo");
    EXPECT_EQ(Item(u"coin").held, 0);
    // An empty text: the new game has no location yet.
    EXPECT_EQ(Standard().location.count, 0);
    EXPECT_FALSE(loaded.IsExtrasUnlocked());
    EXPECT_EQ(loaded.GetMusicVolume(), 1.0f); // the first start's options
}

// A name the definition does not know is named, and nothing is saved, not even the
// steps before it.
TEST_F(PrepareProgressTest, UnknownNamesAreNamedAndNothingIsSaved)
{
    // The first and third rows put a good event ahead of a bad name, which shows that names are
    // checked before a step is applied. The last row names a scene that exists but is of the wrong
    // kind.
    const std::pair<Arguments, const char*> cases[] = {
        {{"--event", "DoorOpen", "--interaction", "Yard", "Nope"}, "unknown interaction \"Nope\" in scene \"Yard\""},
        {{"--interaction", "Nowhere", "TakeKey"}, "unknown scene \"Nowhere\""},
        {{"--event", "DoorOpen", "--item", "ghost", "1"}, "unknown item \"ghost\""},
        {{"--event", "DoorShut"}, "unknown event \"DoorShut\""},
        {{"--scene-data", "Nowhere", "00"}, "unknown scene \"Nowhere\""},
        {{"--location", "Nowhere"}, "unknown scene \"Nowhere\""},
        {{"--location", "Levels"}, "the location \"Levels\" is not a navigation scene"},
    };
    // Copied by value because the table is const and Values is not.
    for (auto [arguments, expected] : cases) {
        std::string error;
        EXPECT_FALSE(Prepare(arguments, error)) << expected;
        EXPECT_EQ(error, expected);
        EXPECT_FALSE(Standard().IsEventSet(WideString(u"DoorOpen"))) << expected;
    }
    // One check after the loop covers the rows together, since they share the store.
    EXPECT_EQ(store.records.count, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "system.sav"));
}

// The hints used and the puzzles finished and skipped in the whole game, the journal
// read to its newest known entry and the best time of a search, as the progress check
// reads them from the current player.
TEST_F(PrepareProgressTest, ProgressChecksHintsPuzzlesJournalReadAndBestTime)
{
    std::string error;
    ASSERT_TRUE(Prepare({}, error)) << error;
    // The profile belongs to the players that ExpectProgress reads, so the setters below count at
    // once, without a save. Another Start would leave this reference dangling.
    PlayerProfile& profile = Start().GetCurrentProfile();
    ExpectProgress("a new game: no hint", {"--hints-used", "0"}, 0, "");
    ExpectProgress("a new game: one hint", {"--hints-used", "1"}, 1, "hints used 0, not 1");
    // Reading 0 of 0 does not pass: at least one entry must be known.
    ExpectProgress("a new game knows no entry", {"--journal-read"}, 1, "journal entries read 0 of 0 known");
    profile.UseHint();
    profile.SetJournalEntriesKnown(3);
    profile.SetJournalEntriesRead(2);
    ExpectProgress("one hint used", {"--hints-used", "1"}, 0, "");
    ExpectProgress("the newest entry unread", {"--journal-read"}, 1, "journal entries read 2 of 3 known");
    profile.SetJournalEntriesRead(3);
    ExpectProgress("all read", {"--journal-read", "--hints-used", "1"}, 0, "");
    ExpectProgress("a count below 0", {"--hints-used", "-1"}, 2, "bad option --hints-used");
    ExpectProgress("no count", {"--hints-used"}, 2, "bad option --hints-used");

    ExpectProgress("a new game: no puzzle", {"--puzzles", "0", "0"}, 0, "");
    // A skipped puzzle counts as finished too: after these two calls 2 are finished and 1 is
    // skipped.
    profile.CountPuzzle(false);
    profile.CountPuzzle(true);
    ExpectProgress("one played, one skipped", {"--puzzles", "2", "1"}, 0, "");
    ExpectProgress("the skipped one counted as played", {"--puzzles", "2", "0"}, 1, "puzzles finished 2, skipped 1, not 2 0");
    ExpectProgress("one finished too many", {"--puzzles", "3", "1"}, 1, "puzzles finished 2, skipped 1, not 3 1");
    ExpectProgress("no skipped count", {"--puzzles", "2"}, 2, "bad option --puzzles");

    // A slot inside the table without a time is a mismatch, while slot 999 lies past the table and
    // makes the option a bad one.
    ExpectProgress("no search done", {"--best-time", "0"}, 1, "no best time in slot 0");
    profile.SetBestTime(0, 42);
    ExpectProgress("a best time", {"--best-time", "0"}, 0, "");
    ExpectProgress("another slot", {"--best-time", "1"}, 1, "no best time in slot 1");
    ExpectProgress("a slot past the table", {"--best-time", "999"}, 2, "bad option --best-time");
}

// An interaction done, one not done and one the scene lacks.
TEST_F(PrepareProgressTest, ProgressChecksAnInteractionIsDone)
{
    std::string error;
    ASSERT_TRUE(Prepare({"--interaction", "Yard", "TakeKey"}, error)) << error;
    Start();
    ExpectProgress("done", {"--complete-interaction", "Yard", "TakeKey"}, 0, "");
    ExpectProgress("not done", {"--complete-interaction", "Yard", "CoinA"}, 1, "interaction not done: Yard CoinA");
    // Here an unknown name is a mismatch with status 1, whereas the prepare command ends with 2 on
    // one.
    ExpectProgress("unknown", {"--complete-interaction", "Yard", "Nope"}, 1, "no interaction Nope in Yard");
    ExpectProgress("no name", {"--complete-interaction", "Yard"}, 2, "bad option --complete-interaction");
}

TEST_F(PrepareProgressTest, ProgressChecksAHighScoreRowAndTheExtras)
{
    std::string error;
    ASSERT_TRUE(Prepare({}, error)) << error;
    Players& all = Start();
    ExpectProgress("no score yet", {"--high-score", "demo"}, 1, "no high score of demo");
    ExpectProgress("locked", {"--extras-unlocked"}, 1, "the extras are locked");
    // Changed in memory and not saved, as the checks read the running players.
    all.InsertHighScore(u"demo", 3725, 90);
    all.SetExtrasUnlocked(true);
    ExpectProgress("a finished game", {"--high-score", "demo", "--extras-unlocked"}, 0, "");
    // Upper and lower case count as different in the name.
    ExpectProgress("another name", {"--high-score", "Demo"}, 1, "no high score of Demo");
    ExpectProgress("no name", {"--high-score"}, 2, "bad option --high-score");
}

// A bonus chapter begun: its location is in the game state of mode 1 only.
TEST_F(PrepareProgressTest, ProgressReadsTheGameStateOfTheModeGiven)
{
    // PrepareProgress refuses a mode whose definition is not loaded, so the document is added
    // before Prepare starts the game.
    host.AddDocument("bonus", Definition("<Camp type=\"nav\" path=\"Bonus/Nav/Camp\"/>"));
    std::string error;
    ASSERT_TRUE(Prepare({"--mode", "1", "--location", "Camp"}, error)) << error;
    Start();
    // Without --mode the check reads the standard state passed to it, where no location was
    // assigned.
    ExpectProgress("the standard game", {"--location", "Camp"}, 1, "location is \"\", not Camp");
    ExpectProgress("the bonus chapter", {"--mode", "1", "--location", "Camp"}, 0, "");
    ExpectProgress("the bonus chapter, elsewhere", {"--mode", "1", "--location", "Gate"}, 1,
                   "location is \"Camp\", not Gate");
    ExpectProgress("no such mode", {"--mode", "3", "--location", "Camp"}, 2, "bad option --mode");
}

TEST(ReadPrepareOptions, BadOptionsSayWhatIsWrong)
{
    // Several rows sit just past a border: the long name has 20 characters, slot and mode 3 are
    // one over 2, and "0a1" has an odd digit left. "0g" has an even length and fails on the digit
    // itself. An option short of values, such as --interaction with one name, gets the same
    // message as an unknown option.
    const std::pair<Arguments, const char*> cases[] = {
        {{"--player", "3", "Tess"}, "the player's slot must be 0, 1 or 2, not \"3\""},
        {{"--player", "0", "AVeryLongPlayerNameX"}, "a player's name has 1 to 19 characters"},
        {{"--difficulty", "-1"}, "--difficulty must be 0, 1 or 2, not \"-1\""},
        {{"--mode", "3"}, "--mode must be 0, 1 or 2, not \"3\""},
        {{"--item", "coin", "0"}, "the count of item \"coin\" must be a whole number from 1"},
        {{"--scene-data", "Yard", "0a1"}, "the data of scene \"Yard\" must be pairs of hex digits"},
        {{"--scene-data", "Yard", "0g"}, "the data of scene \"Yard\" must be pairs of hex digits"},
        {{"--interaction", "Yard"}, "bad option \"--interaction\""},
        {{"--visit", "Yard"}, "bad option \"--visit\""},
    };
    for (auto [arguments, expected] : cases) {
        PreparedProgress progress;
        std::string error;
        EXPECT_FALSE(ReadPrepareOptions(arguments.Count(), arguments.Values(), progress, error)) << expected;
        EXPECT_EQ(error, expected);
    }
}

// The program on the demo as the build lays it out: an unknown name ends it with status
// 2, named, before anything is written.
TEST(DemoCheckPrepare, UnknownNameExitsWithStatusTwo)
{
    // XDG_DATA_HOME points the run at this folder, so it stays away from the user's own saves and
    // its files can be looked for below.
    TempFolder data;
    // The shell is there to enter the program folder first. A good step comes before the unknown
    // item, so a save made too early would show.
    const ToolRun run = RunTool("/bin/sh", {"-c", "cd '" GAME_FOLDER "' && XDG_DATA_HOME='" + data.Path().string() +
                                                      "' '" DEMOCHECK "' prepare ./orvendel --interaction "
                                                      "village_yard TakeKey --item Lantern 1"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("democheck prepare: unknown item \"Lantern\"\n"), std::string::npos) << run.errors;
    // Folders may be made on the way; a regular file would mean that something was saved.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Path()))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

} // namespace
