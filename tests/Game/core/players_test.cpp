/*
 * Runs Players against a real save folder: loading, saving, damage handling, options and the high
 * score table. PlayersTest owns a temporary folder, the definitions on offer, a GameSave on that
 * folder and the Players object; OpenStore and Start together stand for a new start of the game.
 * Helper functions build stored entries byte by byte, so that a test can plant whole or broken
 * ones with Put and compare what comes back. Game states and damage marks outlive a Players
 * object, so tests set or reset them by hand before a start that is judged by them.
 */
#include "Game/core/players.h"

#include "Engine/gamesave.h"
#include "Game/core/gamestate.h"
#include "Game/core/playerrecords.h"
#include "Strevan/Common/memorystream.h"
#include "definitionfixture.h"
#include "support/faultysavefiles.h"
#include "support/raisefilter.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// OpenStore passes this as both digests unless a test names another vendor digest, so a store
// opened again with the defaults accepts the files written before.
const std::uint8_t testDigest[20] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};

std::string Int32Bytes(std::int32_t value)
{
    std::string bytes(4, '\0');
    StoreInt32(reinterpret_cast<std::uint8_t*>(bytes.data()), value);
    return bytes;
}

// A stored profile entry: three blocks named and active, the sizes, then the bytes.
std::string ProfileEntry(const char16_t* name, std::array<std::int32_t, 3> sizes, const std::string& progress,
                         std::int32_t completedGames = 0)
{
    // The sizes are not checked against the progress, so that a caller can build entries whose
    // sizes are wrong. An entry is 3 * 724 = 2172 bytes of blocks, 12 bytes of sizes, then the
    // progress.
    std::string bytes;
    for (std::int32_t mode = 0; mode < gameModeCount; ++mode) {
        ProfileStats block = {};
        CopyPlayerName(block.name, name);
        block.active = 1;
        block.completedGames = mode == 0 ? completedGames : 0;
        // Each block gets its own chapter, 1 to 3, so that blocks read in the wrong order would be
        // noticed.
        block.chapter = mode + 1;
        std::string stored(ProfileStats::storedSize, '\0');
        WriteRecord(block, reinterpret_cast<std::uint8_t*>(stored.data()));
        bytes += stored;
    }
    for (std::int32_t size : sizes)
        bytes += Int32Bytes(size);
    return bytes + progress;
}

// The entry a loaded slot was read from.
std::string SlotEntry(const PlayerProfile& profile)
{
    // Uses the same layout as ProfileEntry, which lets a test compare a loaded slot with the
    // stored entry as plain strings.
    std::string bytes;
    for (const ProfileStats& block : profile.stats) {
        std::string stored(ProfileStats::storedSize, '\0');
        WriteRecord(block, reinterpret_cast<std::uint8_t*>(stored.data()));
        bytes += stored;
    }
    for (std::int32_t size : profile.progressSizes)
        bytes += Int32Bytes(size);
    return bytes + std::string(reinterpret_cast<const char*>(profile.progress.data), profile.progress.count);
}

std::string OptionsEntry(std::int32_t profileIndex, float musicVolume, std::int32_t launchCount = 41)
{
    // Fields not set here stay 0. A test can therefore tell stored options from the defaults by
    // more than the given values: the voice volume reads 0 instead of 1, and the flags read false.
    PlayerOptions options = {};
    options.profileIndex = profileIndex;
    options.musicVolume = musicVolume;
    options.launchCount = launchCount;
    std::string bytes(PlayerOptions::storedSize, '\0');
    WriteRecord(options, reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

// A new store, which the accessor then answers; one the accessor made before is deleted.
std::unique_ptr<Players> FreshPlayers()
{
    // The order matters: the old object has to be gone before the new one is constructed and
    // becomes the accessor's answer. Nothing else may still own the old object, or it would be
    // deleted twice.
    delete Players::Instance();
    return std::make_unique<Players>();
}

std::vector<std::int32_t> Scores(const Players& players)
{
    std::vector<std::int32_t> scores;
    for (std::uint32_t row = 0; row < Players::highScoreCount; ++row)
        scores.push_back(players.GetHighScore(row));
    return scores;
}

// The store on a folder of its own, with the three modes' definitions on offer.
class PlayersTest : public testing::Test {
public:
    // Members are destroyed in reverse order: the players first, then the store, the definitions,
    // and the folder last, so the folder outlives the objects that work on it.
    TempFolder folder;
    DefinitionHost host;
    std::unique_ptr<GameSave> store;
    std::unique_ptr<Players> players;

    void SetUp() override { OpenStore(); }

    // As at a new start of the game; the files of the store may be replaced.
    void OpenStore(SaveFiles* files = nullptr, const std::uint8_t* vendorDigest = testDigest)
    {
        // The old store is destroyed before the next is constructed; a plain assignment would
        // construct the new one while the old one still existed.
        store.reset();
        store = std::make_unique<GameSave>();
        // Set before Init, so that file calls made while opening go through the given object too.
        // Null stands for the ordinary files.
        store->SetFiles(files);
        std::string path = folder.Path().string() + "/";
        // The store is given its path with backslashes, whatever separator the folder's own path
        // has.
        std::replace(path.begin(), path.end(), '/', '\\');
        store->Init(path.c_str(), 1, testDigest, vendorDigest);
    }

    static void ForgetDamage()
    {
        // Both marks are global and are not cleared by a new Players or GameSave, so a case that
        // forgot this would see the damage of the case before it.
        ProfileDamaged = false;
        SaveDamageFound = 0;
    }

    void EmptyFolder()
    {
        // Takes the store's directory file away as well, while the open GameSave still knows the
        // old contents. Callers therefore open the store again right after this.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
    }

    std::vector<std::string> FileNames() const { return folder.FileNames(); }

    Players& Start(bool fullScreen = false, bool wideScreen = false)
    {
        // The old object is released here because FreshPlayers deletes whatever the accessor
        // answers; one still owned by this pointer would be deleted a second time. References
        // returned by an earlier Start dangle from here on.
        players.reset();
        players = FreshPlayers();
        players->Initialize(fullScreen, wideScreen);
        return *players;
    }

    void OfferDefinitions(std::initializer_list<const char*> modes)
    {
        // Each mode gets the same fixture document. A mode left out has no definition, so its
        // progress is neither parsed nor rebuilt, only carried along as bytes.
        for (const char* mode : modes)
            host.AddDocument(mode, ReadFixture("runtime.xml"));
    }

    void Put(const char* name, const std::string& bytes)
    {
        // A failed ASSERT only leaves this function; the calling test goes on.
        ASSERT_TRUE(store->SaveProfileBuffer(name, bytes.data(), static_cast<std::int32_t>(bytes.size())));
    }

    void Corrupt(const char* name)
    {
        const std::filesystem::path file = folder / (std::string(name) + ".sav");
        std::string bytes = TempFolder::Read(file);
        // Flips one bit in the middle and keeps the length, so the damage can be noticed only by
        // checking the contents.
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string Stored(const char* name)
    {
        MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
        store->LoadProfile(name, out, nullptr);
        return std::string(out.Bytes(), static_cast<std::size_t>(out.GetSize()));
    }

    // The profile kept as "<name>.sav.damaged", read on its own by a store of its own;
    // then the folder's store is opened again.
    std::string KeptAside(const char* name)
    {
        // The copy gets its live name back in an empty folder, where the reader has to take it
        // without a directory file. Reading it in the test's own folder would mean replacing the
        // live profile.
        TempFolder alone;
        const std::string file = std::string(name) + ".sav";
        std::filesystem::copy_file(folder / (file + ".damaged"), alone / file);
        std::string path = alone.Path().string() + "/";
        std::replace(path.begin(), path.end(), '/', '\\');
        std::string bytes;
        {
            // The inner scope ends the reader before OpenStore makes the folder's store anew; the
            // bytes are copied out while the stream still exists.
            GameSave reader;
            reader.Init(path.c_str(), 1, testDigest, testDigest);
            MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
            reader.LoadProfile(name, out, nullptr);
            bytes.assign(out.Bytes(), static_cast<std::size_t>(out.GetSize()));
        }
        // The reopened store uses the ordinary files and the default vendor digest, whatever it
        // was opened with before.
        OpenStore();
        return bytes;
    }

    static bool EventSet(std::int32_t mode)
    {
        // Asks the state of the given mode directly, so the answer does not depend on which mode
        // the current profile is in.
        return GetGameStateOfMode(mode).IsEventSet(WideString(u"DoorOpen"));
    }
    static void SetEvent(std::int32_t mode)
    {
        GetGameStateOfMode(mode).SetEvent(WideString(u"DoorOpen"), true);
    }
};

// Row i holds 18000 + 1380 * i. The best row has the smallest score.
const std::vector<std::int32_t> defaultScores = {18000, 19380, 20760, 22140, 23520,
                                                 24900, 26280, 27660, 29040, 30420};

TEST_F(PlayersTest, LoadFallsBackEntryByEntry)
{
    // An entry of the wrong length is passed over for the defaults without being called damage,
    // while one whose contents were changed is reported. Options and scores fall back
    // independently of each other.
    struct Case {
        const char* what;
        std::function<void(PlayersTest&)> store;
        bool storedOptions;
        bool storedScores;
        bool damaged;
    };
    // The options take 116 bytes and the scores 480, ten rows of 48, so the cases sit one byte to
    // either side of the options' length and one byte below that of the scores.
    const std::vector<Case> cases = {
        {"nothing stored", [](PlayersTest&) {}, false, false, false},
        {"options of 115 bytes", [](PlayersTest& t) { t.Put("game", OptionsEntry(0, 0.5f).substr(1)); }, false, false,
         false},
        {"options of 117 bytes", [](PlayersTest& t) { t.Put("game", OptionsEntry(0, 0.5f) + "x"); }, false, false,
         false},
        {"corrupt options",
         [](PlayersTest& t) {
             t.Put("game", OptionsEntry(0, 0.5f));
             t.Corrupt("game");
         },
         false, false, true},
        {"stored options", [](PlayersTest& t) { t.Put("game", OptionsEntry(0, 0.5f)); }, true, false, false},
        {"scores of 479 bytes", [](PlayersTest& t) { t.Put("highscores", std::string(479, '\x01')); }, false, false,
         false},
        {"corrupt scores",
         [](PlayersTest& t) {
             t.Put("highscores", std::string(480, '\x01'));
             t.Corrupt("highscores");
         },
         false, false, true},
        {"stored scores", [](PlayersTest& t) { t.Put("highscores", std::string(480, '\x01')); }, false, true, false},
    };
    OfferDefinitions({"standard"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        OpenStore();
        ForgetDamage();
        c.store(*this);
        // Set before the start so that the reset is visible: no profile is stored, so the event
        // must be gone afterwards.
        SetEvent(0);

        Players& p = Start(true, false);
        EXPECT_EQ(p.GetMusicVolume(), c.storedOptions ? 0.5f : 1.0f);
        EXPECT_EQ(p.GetVoiceVolume(), c.storedOptions ? 0.0f : 1.0f);
        // The start itself is counted: the stored 41 becomes 42, and the default 0 becomes 1.
        EXPECT_EQ(p.options.launchCount, c.storedOptions ? 42 : 1);
        // Start asks for full screen, but that choice only fills in the defaults; stored options
        // win, and theirs says no.
        EXPECT_EQ(p.IsFullScreen(), !c.storedOptions);
        EXPECT_FALSE(p.IsWideScreen());
        EXPECT_EQ(p.GetCursorOption(), !c.storedOptions);
        EXPECT_EQ(p.GetOptionFlag5(), !c.storedOptions);
        EXPECT_FALSE(p.IsExtrasUnlocked());
        EXPECT_FALSE(p.IsLowDetail());
        if (c.storedScores)
            EXPECT_EQ(p.GetHighScore(9), 0x01010101);
        else
            EXPECT_EQ(Scores(p), defaultScores);
        EXPECT_EQ(p.GetActiveCount(), 0);
        EXPECT_EQ(&p.GetCurrentProfile(), &p.profiles[0]);
        EXPECT_TRUE(GetGameStateOfMode(0).IsLoaded());
        EXPECT_FALSE(EventSet(0)) << "the states are reset";
        EXPECT_EQ(ProfileDamaged, c.damaged);
    }
}

// Options the game could not have stored are damage: the defaults are used and the
// stored entry is kept aside.
TEST_F(PlayersTest, ImplausibleOptionsAreKeptAsideAsDamage)
{
    // These entries have the right length and are written by the store itself, so only a check of
    // the values can refuse them.
    const struct {
        std::string options;
        const char* what;
    } cases[] = {
        {OptionsEntry(0, std::numeric_limits<float>::quiet_NaN()), "a volume that is not a number"},
        {OptionsEntry(0, 1.5f), "a volume above 1"},
        {OptionsEntry(0, -0.25f), "a volume below 0"},
        {OptionsEntry(0, 0.5f, -1), "a launch count below 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        OpenStore();
        ForgetDamage();
        Put("game", c.options);
        Players& p = Start();
        EXPECT_EQ(p.GetMusicVolume(), 1.0f);
        // The count starts over from the defaults, so the refused count, 41 or -1, does not live
        // on.
        EXPECT_EQ(p.options.launchCount, 1);
        // Tests the single bit, since SaveDamageFound can gather several kinds of damage at once.
        EXPECT_NE(SaveDamageFound & saveDamageOptions, 0u);
        EXPECT_EQ(KeptAside("game"), c.options);
    }
}

TEST_F(PlayersTest, LaunchCountStopsAtItsLargest)
{
    // Adding 1 to the largest int32 would overflow, so the count has to stay where it is; such a
    // value is still plausible and no damage.
    Put("game", OptionsEntry(0, 0.5f, std::numeric_limits<std::int32_t>::max()));
    Players& p = Start();
    EXPECT_EQ(p.options.launchCount, std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(ProfileDamaged);
}

TEST_F(PlayersTest, ProfileEntriesAreCheckedSlotBySlot)
{
    // No definitions are offered in this test, so the progress bytes are never parsed and any
    // letters will do. The whole entry is 2184 + 5 = 2189 bytes.
    const std::string whole = ProfileEntry(u"Bea", {3, 0, 2}, "abcde");
    struct Case {
        const char* what;
        std::string entry;
        bool loads;
    };
    // The two size cases are built to slip past a check of the sum alone. -2 + 4 + 3 is 5, exactly
    // the bytes present, and INT_MAX + INT_MAX + 4 wraps to 2 in 32 bits, which is fewer than the
    // 5 present. Each size has to be checked, and the sum must not wrap.
    const std::vector<Case> cases = {
        {"ends inside the blocks", whole.substr(0, 2000), false},
        {"ends inside the sizes", whole.substr(0, 2180), false},
        {"ends before the progress", whole.substr(0, whole.size() - 1), false},
        {"negative size", ProfileEntry(u"Bea", {-2, 4, 3}, "abcde"), false},
        {"sizes whose sum overflows", ProfileEntry(u"Bea", {INT_MAX, INT_MAX, 4}, "abcde"), false},
        {"extra bytes", whole + "fgh", true},
        {"exact", whole, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetDamage();
        // Whole profiles on both sides show that a refused entry clears its own slot and no other.
        Put("profile1", ProfileEntry(u"Ann", {0, 0, 0}, ""));
        Put("profile2", c.entry);
        Put("profile3", ProfileEntry(u"Cid", {1, 0, 0}, "z"));

        Players& p = Start();
        EXPECT_EQ(ProfileDamaged, !c.loads);
        EXPECT_TRUE(p.IsActive(0));
        EXPECT_TRUE(p.IsActive(2));
        EXPECT_EQ(p.FindPlayer(u"Cid"), 2);
        EXPECT_EQ(p.profiles[2].progress.count, 1);
        const PlayerProfile& loaded = p.profiles[1];
        EXPECT_EQ(p.IsActive(1), c.loads);
        EXPECT_EQ(p.FindPlayer(u"Bea"), c.loads ? 1 : -1);
        EXPECT_EQ(loaded.stats[2].chapter, c.loads ? 3 : 0);
        EXPECT_EQ(std::vector<std::int32_t>(loaded.progressSizes, loaded.progressSizes + 3),
                  (c.loads ? std::vector<std::int32_t>{3, 0, 2} : std::vector<std::int32_t>{0, 0, 0}));
        // The sizes add up to 5, so extra bytes after that are dropped and not treated as damage.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.progress.data), loaded.progress.count),
                  c.loads ? "abcde" : "");
        EXPECT_EQ(p.GetActiveCount(), c.loads ? 3 : 2);
        if (!c.loads) {
            EXPECT_EQ(SaveDamageFound, saveDamageProfile);
            EXPECT_EQ(KeptAside("profile2"), c.entry) << "refused bytes are kept before a save replaces them";
            p.Save();
            EXPECT_EQ(KeptAside("profile2"), c.entry);
        }
        // Removed so that the next case cannot pass on this case's copy; remove does nothing if
        // the file is not there.
        std::filesystem::remove(folder / "profile2.sav.damaged");
    }
}

TEST_F(PlayersTest, CompletedGamesInAStandardBlockUnlockTheExtras)
{
    // The cut at 2175 leaves the three blocks, 2172 bytes, whole and ends 3 bytes into the sizes.
    // The finished game is therefore still read from the first block, although the slot as a whole
    // is refused.
    Put("profile2", ProfileEntry(u"Bea", {0, 0, 0}, "", 1).substr(0, 2175));
    Players& p = Start();
    EXPECT_TRUE(p.IsExtrasUnlocked());
    EXPECT_TRUE(ProfileDamaged) << "the slot is still cleared for its short sizes";
    EXPECT_FALSE(p.IsActive(1));
}

TEST_F(PlayersTest, StoredIndexOutsideTheSlotsLeavesNoCurrentProfile)
{
    OfferDefinitions({"standard", "bonus"});
    // There are three slots, 0 to 2, so 5 names none of them.
    Put("game", OptionsEntry(5, 0.5f));
    const std::string bea = ProfileEntry(u"Bea", {0, 0, 0}, "");
    Put("profile1", bea);
    SetEvent(0);

    Players& p = Start();
    EXPECT_TRUE(ProfileDamaged);
    EXPECT_FALSE(p.HasCurrentProfile());
    // Without a current slot a profile outside the slots is answered, so callers get a usable
    // object and their changes touch no player.
    PlayerProfile& none = p.GetCurrentProfile();
    EXPECT_FALSE(none.IsActive());
    for (const PlayerProfile& slot : p.profiles)
        EXPECT_NE(&none, &slot);
    EXPECT_EQ(GetCurrentProfile(), &none);
    // Even when this profile is put in mode 1, the game state answered stays that of mode 0.
    none.SetMode(1);
    EXPECT_EQ(GetGameState(), &GetGameStateOfMode(0));
    EXPECT_FALSE(EventSet(0));

    // An event and play time gathered with no current profile must not end up in a slot: the save
    // below leaves the first profile byte for byte as it was.
    SetEvent(0);
    none.AddPlayTime(10.0f);
    p.Save();
    EXPECT_EQ(Stored("profile1"), bea);

    p.SetPlayerIndex(0);
    EXPECT_TRUE(p.HasCurrentProfile());
    EXPECT_EQ(GetCurrentProfile(), &p.profiles[0]);
    // Choosing a slot loads its progress. This one has none, so the event set above is reset.
    EXPECT_FALSE(EventSet(0));
}

TEST_F(PlayersTest, InvalidProfileIndexesRaise)
{
    struct Case {
        void (*call)(Players&);
        const char* expected;
    };
    // The expected texts are regular expressions, which is why the parentheses are escaped. The
    // lambdas capture nothing and so convert to plain function pointers.
    const Case cases[] = {
        {[](Players& p) { p.IsActive(3); }, "Players::IsActive\\(\\) > Invalid profile index @ Source/Game/players:655"},
        {[](Players& p) { p.RemovePlayer(-1); },
         "Players::RemovePlayer\\(\\) > Invalid profile index @ Source/Game/players:664"},
        {[](Players& p) { p.GetPlayerConst(3); },
         "Players::GetPlayer\\(\\) > Invalid profile index @ Source/Game/players:706"},
        {[](Players& p) { p.GetPlayer(-1); }, "Players::GetPlayer\\(\\) > Invalid profile index @ Source/Game/players:714"},
        {[](Players& p) { p.SetPlayerIndex(3); },
         "Players::SetPlayerIndex > Invalid profile index @ Source/Game/players:722"},
    };
    Players& p = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The statement runs in a child process, whose filter prints the raised record and exits
        // with a known code. The parent's Players object is untouched and serves the next case.
        EXPECT_EXIT(
            {
                SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
                c.call(p);
            },
            testing::ExitedWithCode(raisedExitCode), std::string("raised 0xE0000001 ") + c.expected);
    }
    // CreatePlayer differs from the calls above: it ignores an index outside the slots instead of
    // raising.
    p.CreatePlayer(3, u"Nobody");
    p.CreatePlayer(-1, u"Nobody");
    EXPECT_EQ(p.GetActiveCount(), 0);
}

TEST_F(PlayersTest, RoundTripThroughTheSaveStore)
{
    OfferDefinitions({"standard", "bonus"});
    Players& first = Start();
    first.CreatePlayer(1, u"Ann");
    first.SetPlayerIndex(1);
    first.GetPlayer(1).SetDifficulty(2);
    SetEvent(0);
    // The current mode is moved to 1 after the event was set for mode 0. The save has to write the
    // progress of both modes, not just that of the current one.
    first.GetCurrentProfile().SetMode(1);
    first.SetMusicVolume(0.25f);
    first.SetLowDetail(true);
    // Score 100 at 100 percent is far ahead of the default rows, so it stands in row 0.
    first.InsertHighScore(u"Ann", 100, 100);
    first.Save();
    EXPECT_GT(first.profiles[1].progressSizes[0], 0);
    EXPECT_GT(first.profiles[1].progressSizes[1], 0);
    EXPECT_EQ(first.profiles[1].progressSizes[2], 0) << "no definition for the extras";

    // The states outlive the restart. Without this reset the event would still be set in memory
    // and a failed load would go unnoticed. From the Start below on, the reference to the first
    // object is dangling.
    for (std::int32_t mode = 0; mode < gameModeCount; ++mode)
        GetGameStateOfMode(mode).Reset();
    OpenStore();
    Players& second = Start();
    EXPECT_EQ(ProfileDamaged, false);
    EXPECT_EQ(second.options.profileIndex, 1);
    EXPECT_EQ(second.options.launchCount, 2);
    EXPECT_EQ(second.GetMusicVolume(), 0.25f);
    EXPECT_TRUE(second.IsLowDetail());
    EXPECT_EQ(second.GetHighScore(0), 100);
    EXPECT_EQ(std::u16string(second.GetHighScoreName(0)), u"Ann");
    EXPECT_TRUE(EventSet(0));
    EXPECT_FALSE(EventSet(1));
    EXPECT_EQ(second.GetPlayer(1).GetDifficulty(), 2);
    EXPECT_EQ(second.GetCurrentProfile().GetMode(), 0) << "the mode is not stored";

    // A slot whose progress is missing for a mode resets that mode's state.
    SetEvent(1);
    second.SetPlayerIndex(0);
    EXPECT_FALSE(EventSet(0));
    EXPECT_FALSE(EventSet(1));
    second.SetPlayerIndex(1);
    // Going back to slot 1 loads its stored progress once more, including the event.
    EXPECT_TRUE(EventSet(0));
}

TEST_F(PlayersTest, FirstSaveWithoutDefinitionsKeepsEveryProfileByteForByte)
{
    Put("game", OptionsEntry(0, 1.0f));
    // The sizes cover 3 + 4 + 2 = 9 bytes, one letter each, so bytes lost or moved between modes
    // would show.
    Put("profile1", ProfileEntry(u"Ann", {3, 4, 2}, "abcdefghi"));
    Put("profile2", ProfileEntry(u"Bea", {0, 5, 0}, "vwxyz"));
    std::vector<std::string> before;
    // The raw files are kept, not the entries read through the store, so the comparison covers
    // everything in the file and not just the profile inside it.
    for (const char* name : {"profile1", "profile2"})
        before.push_back(TempFolder::Read(folder / (std::string(name) + ".sav")));

    Players& p = Start();
    p.Save();
    for (std::size_t slot = 0; slot < 2; ++slot)
        EXPECT_TRUE(TempFolder::Read(folder / ("profile" + std::to_string(slot + 1) + ".sav")) == before[slot]) << slot;
    // A slot never used is saved as its header alone: 3 * 724 + 12 = 2184 bytes and no progress.
    EXPECT_EQ(Stored("profile3").size(), static_cast<std::size_t>(Players::profileHeaderSize));
}

TEST_F(PlayersTest, SaveRebuildsLoadedModesAndKeepsTheBytesOfOthers)
{
    // Only the middle mode has a definition. Its progress is rebuilt from the state on saving,
    // while the bytes before and after it must be copied from what was loaded.
    OfferDefinitions({"bonus"});
    Players& first = Start();
    first.CreatePlayer(0, u"Ann");
    first.SetPlayerIndex(0);
    SetEvent(1);
    first.Save();
    // Only the bonus has progress in this save, so everything after the header belongs to it.
    const std::string bonusProgress = Stored("profile1").substr(Players::profileHeaderSize);

    // Old bytes for the standard and the extras around the stored bonus progress.
    const auto bonusSize = static_cast<std::int32_t>(bonusProgress.size());
    Put("profile1", ProfileEntry(u"Ann", {3, bonusSize, 2}, "abc" + bonusProgress + "yz"));
    // Reset so that the event seen after the next start can only come from the stored bytes, which
    // now begin at offset 3 behind the \"abc\".
    GetGameStateOfMode(1).Reset();
    Players& second = Start();
    EXPECT_TRUE(EventSet(1));
    GetGameStateOfMode(1).SetEvent(WideString(u"DoorOpen"), false);
    second.Save();

    const std::string stored = Stored("profile1");
    // The three sizes are the last 12 bytes of the header. The bonus part keeps its size, since
    // clearing an event changes its bytes but not their number.
    EXPECT_EQ(stored.substr(Players::profileHeaderSize - 12, 12), Int32Bytes(3) + Int32Bytes(bonusSize) + Int32Bytes(2));
    const std::string progress = stored.substr(Players::profileHeaderSize);
    EXPECT_EQ(progress.size(), bonusProgress.size() + 5);
    EXPECT_EQ(progress.substr(0, 3), "abc");
    // The event was cleared after loading, so equal bytes would mean that the old progress was
    // copied instead of rebuilt.
    EXPECT_NE(progress.substr(3, bonusProgress.size()), bonusProgress);
    EXPECT_EQ(progress.substr(3 + bonusProgress.size()), "yz");

    Start();
    EXPECT_FALSE(ProfileDamaged);
    EXPECT_FALSE(EventSet(1));
}

TEST_F(PlayersTest, ASaveStoppedAnywhereLeavesTheOldOrTheNewProgress)
{
    const std::string oldEntry = ProfileEntry(u"Ann", {3, 0, 0}, "abc");
    const std::string newEntry = ProfileEntry(u"Bea", {0, 4, 0}, "defg");
    FaultySaveFiles files;
    // The old saves on disk, then the new profile saved over them until the game stops.
    auto saveStopped = [&](int stopAfter) {
        EmptyFolder();
        // The limit is lifted while the old saves are written, so that they always succeed; only
        // then does the count begin at 0 and the chosen limit apply. Without that, leftovers of
        // the round before would stop the preparation.
        files.stopAfter = INT_MAX;
        OpenStore(&files);
        Put("game", OptionsEntry(0, 0.5f));
        Put("profile1", oldEntry);
        files.changes = 0;
        files.stopAfter = stopAfter;
        return store->SaveProfileBuffer("profile1", newEntry.data(), static_cast<std::int32_t>(newEntry.size()));
    };
    // One complete run counts the file calls a save makes. The loop below then stops the save
    // before the first call, after the first, and so on up to the last.
    ASSERT_TRUE(saveStopped(INT_MAX));
    const int calls = files.changes;
    const std::vector<std::string> savedFiles = {"game.sav",     "highscores.sav", "profile1.sav",
                                                 "profile2.sav", "profile3.sav",   "system.sav"};

    for (int stop = 0; stop < calls; ++stop) {
        SCOPED_TRACE("stopped after " + std::to_string(stop) + " of " + std::to_string(calls) + " calls");
        const bool saved = saveStopped(stop);
        FaultySaveFiles restarted;
        OpenStore(&restarted);
        ForgetDamage();
        Players& p = Start();
        const std::string loaded = SlotEntry(p.profiles[0]);
        // A stopped save may leave either entry, but nothing mixed or lost. Once the save has
        // reported success, only the new entry will do.
        EXPECT_TRUE(loaded == newEntry || (!saved && loaded == oldEntry));
        EXPECT_FALSE(ProfileDamaged);

        EXPECT_TRUE(p.Save());
        // The list is exact, so a temporary file left behind by the stopped save would fail here.
        EXPECT_EQ(FileNames(), savedFiles) << "the next good save leaves no file of the stopped one";
    }
}

TEST_F(PlayersTest, DamagedFilesAreKeptAsideAndReportedByKind)
{
    const std::filesystem::path directory = folder / "system.sav";
    struct Case {
        const char* what;
        const char* file;
        std::function<void(PlayersTest&)> damage;
        // slotsLoaded tells which of the three slots must still be active: damage to the
        // directory, the options or the high scores costs no profile, and damage to one profile
        // costs only that one.
        std::vector<bool> slotsLoaded;
        std::uint32_t told;
    };
    const std::vector<Case> cases = {
        {"directory with a flipped header byte", "system.sav",
         [&](PlayersTest& t) {
             std::string bytes = TempFolder::Read(directory);
             // The length stays the same and a single bit changes, inside the 108 bytes of the
             // directory's header.
             bytes[20] = static_cast<char>(bytes[20] ^ 0x01);
             t.folder.Write("system.sav", bytes);
         },
         {true, true, true}, saveDamagePlayerList},
        {"directory of another vendor", "system.sav",
         [](PlayersTest& t) {
             const std::uint8_t otherVendor[20] = {9};
             // The store is opened under another vendor digest and saves once, which leaves a
             // directory written for that vendor. The start below uses the usual digest again.
             t.OpenStore(nullptr, otherVendor);
             t.Put("profile1", ProfileEntry(u"Ann", {0, 0, 0}, ""));
         },
         {true, true, true}, saveDamagePlayerList},
        {"directory cut inside its last record", "system.sav",
         [&](PlayersTest&) { std::filesystem::resize_file(directory, std::filesystem::file_size(directory) - 10); },
         {true, true, true}, saveDamagePlayerList},
        {"profile with a flipped byte", "profile1.sav", [](PlayersTest& t) { t.Corrupt("profile1"); },
         {false, true, true}, saveDamageProfile},
        {"profile cut short", "profile1.sav",
         [](PlayersTest& t) { std::filesystem::resize_file(t.folder / "profile1.sav", 100); }, {false, true, true},
         saveDamageProfile},
        {"empty profile file", "profile1.sav", [](PlayersTest& t) { t.folder.Write("profile1.sav", ""); },
         {false, true, true}, saveDamageProfile},
        {"options with a flipped byte", "game.sav", [](PlayersTest& t) { t.Corrupt("game"); }, {true, true, true},
         saveDamageOptions},
        {"high scores of garbage", "highscores.sav", [](PlayersTest& t) { t.folder.Write("highscores.sav", "junk"); },
         {true, true, true}, saveDamageHighScores},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        OpenStore();
        Put("game", OptionsEntry(0, 0.5f));
        Put("highscores", std::string(480, '\x01'));
        Put("profile1", ProfileEntry(u"Ann", {0, 0, 0}, ""));
        Put("profile2", ProfileEntry(u"Bea", {0, 0, 0}, ""));
        Put("profile3", ProfileEntry(u"Cid", {0, 0, 0}, ""));
        // An older kept file is already there, so the test also shows that the new damage takes
        // its place.
        folder.Write(std::string(c.file) + ".damaged", "damage found before");
        c.damage(*this);
        // Read before the store is opened again, because by the end of the next start the damaged
        // file has been moved or replaced.
        const std::string damaged = TempFolder::Read(folder / c.file);

        OpenStore();
        ForgetDamage();
        Players& p = Start();
        EXPECT_TRUE(ProfileDamaged);
        EXPECT_EQ(SaveDamageFound, c.told) << "the kind told names the file damaged";
        const std::filesystem::path keptAside = folder / (std::string(c.file) + ".damaged");
        EXPECT_EQ(TempFolder::Read(keptAside), damaged);
        for (std::int32_t slot = 0; slot < Players::maxPlayers; ++slot)
            EXPECT_EQ(p.IsActive(slot), c.slotsLoaded[static_cast<std::size_t>(slot)]) << slot;

        // This save writes whole files under the live names, which the second start then has to
        // accept without reporting anything.
        EXPECT_TRUE(p.Save());
        EXPECT_EQ(TempFolder::Read(keptAside), damaged) << "a save leaves the damaged file alone";
        OpenStore();
        ForgetDamage();
        Start();
        EXPECT_FALSE(ProfileDamaged) << "the saved files are whole again";
    }
}

TEST_F(PlayersTest, ALostDirectoryNeverCostsAProfile)
{
    OfferDefinitions({"standard"});
    const std::filesystem::path directory = folder / "system.sav";
    // Builds a directory under another vendor digest in a folder of its own and copies only that
    // file over. The entry saved there is just a means to get a directory written.
    auto forgeForeign = [&] {
        TempFolder other;
        GameSave foreign;
        std::string path = other.Path().string() + "/";
        std::replace(path.begin(), path.end(), '/', '\\');
        const std::uint8_t otherVendor[20] = {9};
        foreign.Init(path.c_str(), 1, testDigest, otherVendor);
        foreign.SaveProfileBuffer("profile1", "x", 1);
        std::filesystem::copy_file(other / "system.sav", directory, std::filesystem::copy_options::overwrite_existing);
    }; // the folder's store is opened again below
    // Flips one bit at a chosen place, so that the header and the records can be damaged
    // separately.
    auto flip = [&](std::size_t offset) {
        std::string bytes = TempFolder::Read(directory);
        bytes[offset] = static_cast<char>(bytes[offset] ^ 0x40);
        folder.Write("system.sav", bytes);
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // The offsets come from a header of 108 bytes followed by records of 88. 108 + 88 + 30 = 226
    // cuts the second record, and 108 + 88 * 2 + 75 = 359 lies in the third.
    const std::vector<Case> cases = {
        {"missing", [&] { std::filesystem::remove(directory); }},
        {"zero length", [&] { folder.Write("system.sav", ""); }},
        {"cut inside the header", [&] { std::filesystem::resize_file(directory, 50); }},
        {"cut inside the records", [&] { std::filesystem::resize_file(directory, 108 + 88 + 30); }},
        {"a flipped header byte", [&] { flip(30); }},
        {"a flipped record byte", [&] { flip(108 + 88 * 2 + 75); }},
        {"a foreign vendor digest", forgeForeign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        OpenStore();
        Players& first = Start();
        first.CreatePlayer(0, u"Ann");
        first.SetPlayerIndex(0);
        // Play time and an event give the entry both statistics and progress that differ from a
        // new profile, so that a slot merely created anew would not match.
        first.GetPlayer(0).AddPlayTime(75.0f);
        SetEvent(0);
        ASSERT_TRUE(first.Save());
        const std::string entry = Stored("profile1");
        c.damage();
        // Taken after the damage, so the damaged directory itself is among the files that must
        // still be found later.
        std::map<std::string, std::string> before;
        for (const std::string& name : FileNames())
            before[name] = TempFolder::Read(folder / name);

        // Clears the event in memory, so the check below proves that it came back from the file.
        GetGameStateOfMode(0).Reset();
        OpenStore();
        ForgetDamage();
        Players& second = Start();
        // Equality, not a bit test: the lost directory must not make the profiles or options count
        // as damaged.
        EXPECT_EQ(SaveDamageFound, saveDamagePlayerList) << "told once, that the list was rebuilt";
        EXPECT_EQ(second.FindPlayer(u"Ann"), 0);
        EXPECT_EQ(SlotEntry(second.profiles[0]), entry);
        EXPECT_TRUE(EventSet(0)) << "the progress is the same";
        EXPECT_EQ(second.options.launchCount, 2) << "the options are taken back too";
        ASSERT_TRUE(second.Save());

        // Each file from before has to survive byte for byte, under its own name or with
        // \".damaged\" added, even after the rebuilt store was saved.
        for (const auto& [name, bytes] : before) {
            if (name == "game.sav")
                continue; // written anew with the start counted
            const bool kept = TempFolder::Read(folder / name) == bytes ||
                              (std::filesystem::exists(folder / (name + ".damaged")) &&
                               TempFolder::Read(folder / (name + ".damaged")) == bytes);
            EXPECT_TRUE(kept) << name << " is in no live or damaged file";
        }
        GetGameStateOfMode(0).Reset();
        OpenStore();
        // The third start shows that the save after the rebuild left a whole directory and that
        // the entry went through both rounds unchanged.
        ForgetDamage();
        Players& third = Start();
        EXPECT_FALSE(ProfileDamaged);
        EXPECT_EQ(SlotEntry(third.profiles[0]), entry);
        EXPECT_TRUE(EventSet(0));
    }
}

TEST_F(PlayersTest, ADamagedProfileWithoutItsDirectoryIsKeptAsideAndTold)
{
    struct Case {
        const char* what;
        std::function<void(PlayersTest&)> damage;
    };
    const std::vector<Case> cases = {
        {"a flipped byte", [](PlayersTest& t) { t.Corrupt("profile1"); }},
        {"cut short", [](PlayersTest& t) { std::filesystem::resize_file(t.folder / "profile1.sav", 100); }},
        {"written before files ended with their digest",
         [](PlayersTest& t) {
             const std::filesystem::path file = t.folder / "profile1.sav";
             // Takes off the last 20 bytes, the digest at the end of the file. Without a directory
             // there is then nothing to check the profile against, so it must be treated as
             // damaged.
             std::filesystem::resize_file(file, std::filesystem::file_size(file) - 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        OpenStore();
        Put("profile1", ProfileEntry(u"Ann", {0, 0, 0}, ""));
        Put("profile2", ProfileEntry(u"Bea", {0, 0, 0}, ""));
        // The directory goes first, so each case has two things wrong at once: no list of files
        // and one broken profile.
        std::filesystem::remove(folder / "system.sav");
        c.damage(*this);
        // Kept from before the start, to be compared with the copy set aside.
        const std::string damaged = TempFolder::Read(folder / "profile1.sav");

        OpenStore();
        ForgetDamage();
        Players& p = Start();
        // Both kinds are reported together as separate bits, and nothing else is.
        EXPECT_EQ(SaveDamageFound, saveDamageProfile | saveDamagePlayerList);
        EXPECT_FALSE(p.IsActive(0)) << "the slot is cleared";
        EXPECT_TRUE(p.IsActive(1)) << "the whole profile beside it is taken back";
        EXPECT_EQ(TempFolder::Read(folder / "profile1.sav.damaged"), damaged);
        EXPECT_TRUE(p.Save());
        EXPECT_EQ(TempFolder::Read(folder / "profile1.sav.damaged"), damaged);
    }
}

TEST_F(PlayersTest, AFailedSaveKeepsThePreviousFilesAndIsToldOnce)
{
    using Call = FaultySaveFiles::Call;
    struct Case {
        const char* what;
        // Answers for each file call and file name whether that call is to fail, so a case can hit
        // one kind of call everywhere or a single file.
        std::function<bool(Call, const std::string&)> failing;
    };
    const std::vector<Case> cases = {
        {"full disk: a write stops short", [](Call call, const std::string&) { return call == Call::write; }},
        {"full disk: a sync fails", [](Call call, const std::string&) { return call == Call::sync; }},
        {"every rename fails", [](Call call, const std::string&) { return call == Call::rename; }},
        {"the directory's rename fails",
         [](Call call, const std::string& file) { return call == Call::rename && file == "system.sav"; }},
        {"read-only folder",
         [](Call call, const std::string&) {
             return call == Call::create || call == Call::rename || call == Call::remove;
         }},
    };
    const std::string oldEntry = ProfileEntry(u"Ann", {3, 0, 0}, "abc");
    const std::string told = "Your progress could not be saved.";
    auto count = [](const std::string& text, const std::string& part) {
        std::size_t found = 0;
        // Goes on one character after each find, so repeated messages are counted even when they
        // follow one another directly.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        FaultySaveFiles files;
        OpenStore(&files);
        Put("game", OptionsEntry(0, 0.5f));
        Put("profile1", oldEntry);
        // Only the options, one profile and the directory exist at this point. The names must be
        // the same after the failed saves, so no high score file and no temporary file may appear.
        const std::vector<std::string> before = FileNames();

        Players& p = Start();
        // Both the profile and the options are changed in memory, so either one reaching the disk
        // would be seen after the restart.
        p.CreatePlayer(0, u"Bea");
        p.SetMusicVolume(0.25f);
        // Set only now, so that the old files and the start are not affected.
        files.failing = c.failing;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SavePlayers());
        // The second save fails as well but must not repeat the message: the output of both calls
        // together holds it once on stdout and once on stderr.
        EXPECT_FALSE(SavePlayers());
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count(printed, told), 1u) << printed;
        EXPECT_EQ(count(shown, told), 1u) << shown;

        EXPECT_EQ(FileNames(), before);
        // Opened with the ordinary files, as after a restart once the fault is gone. Even if only
        // the directory's rename failed, the profile has to be the old one.
        OpenStore();
        Players& again = Start();
        EXPECT_FALSE(ProfileDamaged);
        EXPECT_EQ(again.GetMusicVolume(), 0.5f);
        EXPECT_EQ(SlotEntry(again.profiles[0]), oldEntry);
    }
}

TEST_F(PlayersTest, DamagedProgressResetsItsStateAndIsReported)
{
    OfferDefinitions({"standard"});
    // The size matches the five bytes, so the entry itself is whole; only reading them as progress
    // for the standard definition fails.
    Put("profile1", ProfileEntry(u"Ann", {5, 0, 0}, "short"));
    SetEvent(0);
    Start();
    EXPECT_EQ(SaveDamageFound, saveDamageProfile);
    // Unlike an entry that is refused as a whole, the slot keeps its name and statistics and loses
    // only the state.
    EXPECT_TRUE(players->IsActive(0));
    EXPECT_FALSE(EventSet(0));
    const std::string refused = ProfileEntry(u"Ann", {5, 0, 0}, "short");
    EXPECT_EQ(KeptAside("profile1"), refused);
    players->Save();
    EXPECT_NE(Stored("profile1"), refused) << "saved from the reset state";
    // The save replaced the live profile, so the refused progress now exists only in the copy set
    // aside.
    EXPECT_EQ(KeptAside("profile1"), refused);
}

TEST_F(PlayersTest, RemovePlayerResetsTheStatesOnlyForTheCurrentSlot)
{
    OfferDefinitions({"standard"});
    Players& p = Start();
    p.CreatePlayer(0, u"Ann");
    p.CreatePlayer(2, u"Cid");
    p.SetPlayerIndex(0);
    SetEvent(0);

    // Slot 2 is not the current one, so the running state belongs to another player and must stay.
    p.RemovePlayer(2);
    EXPECT_TRUE(EventSet(0));
    EXPECT_FALSE(p.IsActive(2));
    // An empty name finds the first free slot: slot 1, which was never used, comes before the
    // emptied slot 2.
    EXPECT_EQ(p.FindPlayer(u""), 1);
    EXPECT_EQ(p.FindPlayer(u"Ann"), 0);
    // Names are compared with their case.
    EXPECT_EQ(p.FindPlayer(u"ann"), -1);

    p.RemovePlayer(0);
    EXPECT_FALSE(EventSet(0));
    EXPECT_EQ(p.FindPlayer(u""), 0);
    EXPECT_EQ(p.GetActiveCount(), 0);
}

TEST_F(PlayersTest, VolumesAreClampedAndOptionsFollowTheStartUpChoice)
{
    // Nothing is stored here, so the start-up choice fills in the screen options.
    Players& p = Start(false, true);
    EXPECT_TRUE(p.IsWideScreen());
    EXPECT_FALSE(p.IsFullScreen());
    p.SetMusicVolume(-0.5f);
    p.SetSoundVolume(1.5f);
    p.SetAmbientVolume(0.75f);
    p.SetVoiceVolume(2.0f);
    EXPECT_EQ(p.GetMusicVolume(), 0.0f);
    // A comparison with NaN is false, so it would slip through limits that only test for below 0
    // or above 1; it has to end up as 0.
    p.SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(p.GetMusicVolume(), 0.0f) << "not a number is silence";
    EXPECT_EQ(p.GetSoundVolume(), 1.0f);
    EXPECT_EQ(p.GetAmbientVolume(), 0.75f);
    EXPECT_EQ(p.GetVoiceVolume(), 1.0f);
    EXPECT_EQ(GetHintRechargeSeconds(), 60.0f);
    EXPECT_EQ(GetSkipRechargeSeconds(), 120.0f);
    // The free function follows the setting of the current Players object.
    EXPECT_FALSE(IsLowDetail());
    p.SetLowDetail(true);
    EXPECT_TRUE(IsLowDetail());
}

TEST(Players, DefaultHighScoreTable)
{
    // Initialize is not called here, so the table is the one the constructor sets up and no save
    // store is involved.
    const std::unique_ptr<Players> fresh = FreshPlayers();
    const Players& players = *fresh;
    // The keys agree with score * (20000 - percent * percent) / 10000, the fraction dropped. Row 0
    // gives 18000 * 13600 / 10000 = 24480, and row 1 gives 19380 * 14524 / 10000 = 28147. A
    // smaller key ranks higher, so a low percentage costs places.
    const std::int64_t keys[] = {24480, 28147, 31920, 35769, 39664, 43575, 47472, 51325, 55106, 58783};
    for (std::uint32_t row = 0; row < Players::highScoreCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(players.GetHighScore(row), 18000 + 1380 * static_cast<std::int32_t>(row));
        EXPECT_EQ(players.GetHighScorePercent(row), 80 - 6 * static_cast<std::int32_t>(row));
        EXPECT_EQ(Players::HighScoreKey(players.GetHighScore(row), players.GetHighScorePercent(row)), keys[row]);
        const std::u16string name = players.GetHighScoreName(row);
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 19u);
    }
    // Row 10 is one past the last. Outside the table the name is null and the numbers are 0.
    EXPECT_EQ(players.GetHighScoreName(10), nullptr);
    EXPECT_EQ(players.GetHighScore(10), 0);
    EXPECT_EQ(players.GetHighScorePercent(UINT32_MAX), 0);
}

TEST(Players, InsertHighScoreByKey)
{
    struct Entry {
        const char16_t* name;
        std::int32_t score;
        std::int32_t percent;
    };
    struct Case {
        const char* what;
        std::vector<Entry> inserted;
        std::int32_t row; // where the last one stands, -1: not entered
        std::int32_t storedPercent;
    };
    // Ranking goes by key, then by the smaller score, then by age. 1000 at 100 percent and 500 at
    // 0 percent both have the key 1000, so the 500 goes first. 29393 at 1 percent has the key
    // 58783, the same as the last row with its 30420, and takes row 9. 25000 at 74 percent gives
    // 36310, between 35769 and 39664, so row 4.
    const std::vector<Case> cases = {
        {"percent above 100", {{u"A", 100, 150}}, 0, 100},
        {"percent below 0", {{u"A", 100, -5}}, 0, 0},
        {"equal key, smaller score first", {{u"A", 1000, 100}, {u"B", 500, 0}}, 0, 0},
        {"equal key and score, older first", {{u"A", 1000, 100}, {u"B", 1000, 100}}, 1, 100},
        {"key above the last row", {{u"A", 40000, 26}}, -1, 0},
        {"last row's key and score", {{u"A", 30420, 26}}, -1, 0},
        {"last row's key, smaller score", {{u"A", 29393, 1}}, 9, 1},
        {"between rows", {{u"A", 25000, 74}}, 4, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<Players> fresh = FreshPlayers();
        Players& players = *fresh;
        for (const Entry& entry : c.inserted)
            players.InsertHighScore(entry.name, entry.score, entry.percent);
        const Entry& last = c.inserted.back();
        std::vector<std::int32_t> expected = defaultScores;
        // The earlier entries of a case rank ahead of the default rows, so they go to the front
        // before the last one is put in its row. The cut to ten rows drops what was pushed off the
        // end; with -1 the default table must be unchanged.
        if (c.row >= 0) {
            for (std::size_t i = 0; i + 1 < c.inserted.size(); ++i)
                expected.insert(expected.begin(), c.inserted[i].score);
            expected.insert(expected.begin() + c.row, last.score);
            expected.resize(Players::highScoreCount);
            EXPECT_EQ(std::u16string(players.GetHighScoreName(static_cast<std::uint32_t>(c.row))), last.name);
            EXPECT_EQ(players.GetHighScorePercent(static_cast<std::uint32_t>(c.row)), c.storedPercent);
        }
        EXPECT_EQ(Scores(players), expected);
    }
}

TEST(Players, InsertHighScoreCutsTheName)
{
    const std::unique_ptr<Players> players = FreshPlayers();
    // Score 10 at 100 percent has the key 10 and takes row 0. Of the 25 letters 19 are kept, which
    // leaves the 20th unit for the terminator.
    players->InsertHighScore(u"Abcdefghijklmnopqrstuvwxy", 10, 100);
    EXPECT_EQ(std::u16string(players->GetHighScoreName(0)), u"Abcdefghijklmnopqrs");
}

} // namespace
