/*
 * Saves and loads profiles through GameSave in temporary folders and checks the files it leaves. A
 * profile lies in its own .sav file, its bytes followed by their SHA-1 digest, while system.sav
 * lists the profiles and their digests in encrypted form. DirectoryFile reads and writes that list
 * apart from the store, so tests can inspect or alter it. Opening a new store on the same folder
 * stands for a new start of the game. Tests damage files, leave them unlisted or make writes fail
 * through FaultySaveFiles, then check what a later load finds.
 */
#include "Engine/gamesave.h"

#include "Port/w32/exceptions.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/rc4cipher.h"
#include "Strevan/Common/sha1.h"
#include "buildsettings.h"
#include "support/faultysavefiles.h"
#include "support/raisefilter.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Digest = std::array<std::uint8_t, 20>;

// The version Open passes by default; one damage case opens the same files with 262 and expects
// the directory to be set aside.
constexpr std::int32_t storedVersion = 261;
constexpr Digest buildDigest = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
// Keys the records in system.sav, so under another value the store sets the directory aside and
// lists profiles again from their own files. The checked-in save depends on this value too,
// whereas a different build digest loses nothing.
constexpr Digest vendorDigest = {0xA0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13};

Digest Sha1Of(const std::string& bytes)
{
    SHA1 sha;
    sha.Update(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    // Final closes the hash, so it has to come after the last Update and before GetDigest.
    sha.Final();
    Digest digest;
    sha.GetDigest(digest.data());
    return digest;
}

// Encrypts or decrypts in place, since RC4 applies the same key stream both ways. The third SetKey
// argument is itself one byte of the 20-byte key, picked by dropPosition. A call starts a fresh
// stream, so a record can be decoded without the ones before it.
void Crypt(void* bytes, std::size_t size, const std::uint8_t* key, std::uint32_t dropPosition)
{
    Rc4Cipher cipher;
    cipher.SetKey(key, 20, key[dropPosition]);
    cipher.Crypt(static_cast<std::uint8_t*>(bytes), static_cast<std::uint32_t>(size));
}

// "system.sav" taken apart with the store's keying, to look inside it and to forge one.
struct DirectoryFile {
    // Held decrypted; Read and Write convert at the file boundary. On disk the 88-byte header is
    // followed by its 20-byte digest, so records start at offset 108 and take 88 bytes each.
    DirectoryHeader header;
    std::vector<ProfileRecord> records;

    static DirectoryFile Read(const std::filesystem::path& file)
    {
        const std::string bytes = TempFolder::Read(file);
        DirectoryFile directory;
        std::memcpy(&directory.header, bytes.data(), sizeof(DirectoryHeader));
        // The digest at offset 88 is stored in clear and is the key of the header. The header must
        // be decrypted before the records, because they are keyed by the vendor digest inside it.
        Crypt(&directory.header, sizeof(DirectoryHeader), reinterpret_cast<const std::uint8_t*>(bytes.data()) + 88,
              buildsettings::saveHeaderDropByte);
        // A tail shorter than one record is skipped: a file of 236 bytes yields one record, since
        // the second would need 196 + 88 = 284.
        for (std::size_t offset = 108; offset + 88 <= bytes.size(); offset += 88) {
            ProfileRecord record;
            std::memcpy(&record, bytes.data() + offset, sizeof record);
            Crypt(&record, sizeof record, directory.header.vendorDigest, buildsettings::saveRecordDropByte);
            directory.records.push_back(record);
        }
        return directory;
    }

    void Write(const std::filesystem::path& file) const
    {
        std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
        // Taken from the plain header, before Crypt overwrites it in place. A header changed by a
        // test thus still matches its digest, and only the changed field is left for the store to
        // object to.
        const Digest digest = Sha1Of(bytes);
        Crypt(bytes.data(), bytes.size(), digest.data(), buildsettings::saveHeaderDropByte);
        bytes.append(reinterpret_cast<const char*>(digest.data()), digest.size());
        // Iterates over copies, so the encryption leaves the plain records in the struct as they
        // were.
        for (ProfileRecord record : records) {
            Crypt(&record, sizeof record, header.vendorDigest, buildsettings::saveRecordDropByte);
            bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
        }
        std::filesystem::remove(file);
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

// The data folder as the game names it: '\' between folders and at the end.
std::string GameFolder(const std::filesystem::path& path)
{
    // A path such as /tmp/a becomes \tmp\a\.
    std::string text = path.string() + "/";
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

void FlipByte(const std::filesystem::path& file, std::size_t offset)
{
    std::string bytes = TempFolder::Read(file);
    // XOR with a nonzero value changes the byte whatever it held, so the damage is certain.
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x40);
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
}

class GameSaveTest : public testing::Test {
protected:
    TempFolder folder;

    // A store opened on the folder, as start-up opens it.
    std::unique_ptr<GameSave> Open(std::int32_t version = storedVersion, const Digest& vendor = vendorDigest,
                                   const Digest& build = buildDigest)
    {
        auto store = std::make_unique<GameSave>();
        // Init takes the build digest before the vendor digest, the reverse of Open's own
        // parameters. Both are plain byte pointers, so a swap would still compile.
        store->Init(GameFolder(folder.Path()).c_str(), version, build.data(), vendor.data());
        return store;
    }

    // Returns whatever reached the stream even when the load fails, so callers can check that a
    // refused profile yields no bytes.
    static std::string Load(GameSave& store, const char* name, bool* loaded = nullptr, bool* corrupt = nullptr)
    {
        MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
        const bool result = store.LoadProfile(name, out, corrupt);
        if (loaded)
            *loaded = result;
        return std::string(out.Bytes(), static_cast<std::size_t>(out.GetSize()));
    }

    static bool Save(GameSave& store, const char* name, const std::string& bytes)
    {
        return store.SaveProfileBuffer(name, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

    std::vector<std::string> FileNames() const { return folder.FileNames(); }
};

TEST_F(GameSaveTest, FileNamesAreLowerCasedSystemRenamedAndCut)
{
    // System and SYSTEM_ both become system_, which keeps system.sav free for the directory. The
    // cut to 63 characters matches the longest name a record gives back.
    struct Case {
        std::string name;
        std::string expected;
    } cases[] = {
        {"Profile1", "profile1"},
        {"System", "system_"},
        {"SYSTEM_", "system_"},
        {"systems", "systems"},
        {"\xC4Game", "\xC4game"}, // only A-Z change
        {std::string(70, 'Q'), std::string(63, 'q')},
    };
    for (const Case& c : cases) {
        NarrowString out;
        GameSave::ProfileFileName(out, c.name.c_str());
        EXPECT_EQ(std::string(out.data), c.expected) << c.name;
    }
}

TEST_F(GameSaveTest, ProfilesRoundTripThroughTheirFiles)
{
    struct Case {
        const char* name;
        // The binary case is 13 bytes long: 12 written characters and the literal's closing zero.
        // Its zeros would cut it short if any step took the length from a terminator.
        std::string bytes;
        const char* file;
    } cases[] = {
        {"Game", "options: music 80, effects 60", "game.sav"},
        {"profile1", "", "profile1.sav"},
        {"System", std::string("\0\1\2 binary \xFF", 13), "system_.sav"},
    };
    {
        // This store is gone before the files are checked, and a second one reads them back, so
        // nothing can come from the first one's memory.
        auto store = Open();
        for (const Case& c : cases)
            ASSERT_TRUE(Save(*store, c.name, c.bytes)) << c.name;
    }
    // 108 bytes of header and digest plus three records of 88 bytes make 372.
    EXPECT_EQ(std::filesystem::file_size(folder / "system.sav"), 372u);
    for (const Case& c : cases) {
        const std::string stored = TempFolder::Read(folder / c.file);
        ASSERT_EQ(stored.size(), c.bytes.size() + 20) << c.name << ": the bytes, then their digest";
        const Digest digest = Sha1Of(c.bytes);
        EXPECT_EQ(stored.substr(c.bytes.size()), std::string(digest.begin(), digest.end())) << c.name;
    }
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"game.sav", "profile1.sav", "system.sav", "system_.sav"}));
    const DirectoryFile directory = DirectoryFile::Read(folder / "system.sav");
    // Records follow the order of first saving: game, profile1, system_.
    ASSERT_EQ(directory.records.size(), 3u);
    EXPECT_STREQ(directory.records[1].name, "profile1");
    EXPECT_EQ(std::memcmp(directory.records[1].digest, Sha1Of("").data(), 20), 0) << "the digest of no bytes";

    auto reopened = Open();
    for (const Case& c : cases) {
        bool loaded = false;
        // Starts at the wrong value, so the load has to clear it.
        bool corrupt = true;
        EXPECT_EQ(Load(*reopened, c.name, &loaded, &corrupt), c.bytes) << c.name;
        EXPECT_TRUE(loaded) << c.name;
        EXPECT_FALSE(corrupt) << c.name;
    }

    // Another spelling of Game, so it replaces that record instead of adding a fourth. The new
    // file is shorter and must keep no tail of the old one.
    ASSERT_TRUE(Save(*reopened, "GAME", "fewer"));
    EXPECT_EQ(DirectoryFile::Read(folder / "system.sav").records.size(), 3u);
    EXPECT_EQ(std::filesystem::file_size(folder / "game.sav"), 5u + 20u);
    EXPECT_EQ(Load(*Open(), "game"), "fewer");
}

TEST_F(GameSaveTest, LongNamesAreFoundAgain)
{
    const std::string name(80, 'n');
    // Saving and loading must both cut the 80 characters in the same way, or the lookup in a new
    // store would miss.
    ASSERT_TRUE(Save(*Open(), name.c_str(), "long"));
    bool loaded = false;
    EXPECT_EQ(Load(*Open(), name.c_str(), &loaded), "long");
    EXPECT_TRUE(loaded);
}

TEST_F(GameSaveTest, MissingProfileIsNotCorrupt)
{
    auto store = Open();
    ASSERT_TRUE(Save(*store, "profile1", "one"));
    std::filesystem::remove(folder / "profile1.sav");
    // profile1 is listed without a file and profile2 was never saved; both count as missing, not
    // as damaged.
    for (const char* name : {"profile1", "profile2"}) {
        bool loaded = true;
        bool corrupt = true;
        Load(*store, name, &loaded, &corrupt);
        EXPECT_FALSE(loaded) << name;
        EXPECT_FALSE(corrupt) << name;
    }
}

TEST_F(GameSaveTest, DamagedOrForeignFilesAreMovedAsideAndOnlyTheyAreLost)
{
    const std::filesystem::path directoryFile = folder / "system.sav";
    struct Case {
        const char* what;
        // Held as a function because the table is built before the files exist; it runs once both
        // profiles are saved.
        std::function<void()> tamper;
        std::int32_t version;
        Digest vendor;
        Digest build;
        bool loads;
        const char* damagedFile; // moved aside with its bytes, or none
        bool listRebuilt;        // a directory moved aside, or a profile listed again
        // Counted after only profile1 was loaded. A refused header leaves an empty list to which
        // that load adds profile1, giving 1, while a forged count still keeps both records, giving
        // 2.
        std::size_t recordsLeft; // once profile1 is loaded
    } cases[] = {
        {"flipped profile byte", [&] { FlipByte(folder / "profile1.sav", 3); }, storedVersion, vendorDigest,
         buildDigest, false, "profile1.sav", false, 1},
        {"profile cut short", [&] { std::filesystem::resize_file(folder / "profile1.sav", 5); }, storedVersion,
         vendorDigest, buildDigest, false, "profile1.sav", false, 1},
        {"profile written before files ended with their digest",
         [&] { std::filesystem::resize_file(folder / "profile1.sav", 13); }, storedVersion, vendorDigest, buildDigest,
         true, nullptr, false, 2},
        {"empty profile file", [&] { folder.Write("profile1.sav", ""); }, storedVersion, vendorDigest, buildDigest,
         false, "profile1.sav", false, 1},
        {"directory missing", [&] { std::filesystem::remove(directoryFile); }, storedVersion, vendorDigest,
         buildDigest, true, nullptr, true, 1},
        {"flipped header byte", [&] { FlipByte(directoryFile, 10); }, storedVersion, vendorDigest, buildDigest, true,
         "system.sav", true, 1},
        {"flipped byte in a record's digest", [&] { FlipByte(directoryFile, 108 + 70); }, storedVersion,
         vendorDigest, buildDigest, true, "system.sav", true, 2},
        {"directory cut inside the header", [&] { std::filesystem::resize_file(directoryFile, 100); }, storedVersion,
         vendorDigest, buildDigest, true, "system.sav", true, 1},
        {"newer version", [] {}, 262, vendorDigest, buildDigest, true, "system.sav", true, 1},
        {"another vendor key", [] {}, storedVersion, Sha1Of("another vendor"), buildDigest, true, "system.sav", true,
         1},
        {"another executable", [] {}, storedVersion, vendorDigest, Sha1Of("another build"), true, nullptr, false, 2},
        {"directory cut inside the last record", [&] { std::filesystem::resize_file(directoryFile, 108 + 88 + 40); },
         storedVersion, vendorDigest, buildDigest, true, "system.sav", true, 1},
        {"forged count",
         [&] {
             // Written back with a matching header digest, so the count itself is what the store
             // must reject: 1000000 against two records in the file.
             DirectoryFile directory = DirectoryFile::Read(directoryFile);
             directory.header.count = 1000000;
             directory.Write(directoryFile);
         },
         storedVersion, vendorDigest, buildDigest, true, "system.sav", true, 2},
        {"unterminated name",
         [&] {
             DirectoryFile directory = DirectoryFile::Read(directoryFile);
             // Fills the second record's name without a closing zero. The store ends it at 63
             // characters, and profile2, no longer listed under its name, is then found through
             // its own file.
             std::memset(directory.records[1].name, 'x', sizeof directory.records[1].name);
             directory.Write(directoryFile);
         },
         storedVersion, vendorDigest, buildDigest, true, nullptr, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        {
            auto store = Open();
            ASSERT_TRUE(Save(*store, "profile1", "first profile"));
            ASSERT_TRUE(Save(*store, "profile2", "second profile"));
        }
        // An older file set aside under the same name must give way to the new one.
        folder.Write("system.sav.damaged", "an older damaged directory");
        c.tamper();
        // Read before the store opens, since opening or loading moves the damaged file away.
        const std::string damagedBytes = c.damagedFile ? TempFolder::Read(folder / c.damagedFile) : "";

        auto store = Open(c.version, c.vendor, c.build);
        // Both flags start opposite to what is expected, so the store has to write them.
        bool loaded = !c.loads;
        bool corrupt = c.loads;
        const std::string bytes = Load(*store, "profile1", &loaded, &corrupt);
        EXPECT_EQ(loaded, c.loads);
        EXPECT_EQ(corrupt, !c.loads);
        EXPECT_EQ(bytes, c.loads ? "first profile" : "");
        EXPECT_EQ(store->TakeDirectoryDamage(), c.listRebuilt);
        EXPECT_FALSE(store->TakeDirectoryDamage()) << "told once";
        if (c.damagedFile) {
            EXPECT_EQ(TempFolder::Read(folder / (std::string(c.damagedFile) + ".damaged")), damagedBytes);
            // A damaged profile leaves its place empty, while system.sav exists again because the
            // store wrote a new list.
            EXPECT_EQ(std::filesystem::exists(folder / c.damagedFile), c.loads) << "a directory is written anew";
        }
        EXPECT_EQ(store->records.count, static_cast<std::int32_t>(c.recordsLeft));
        if (c.what == std::string("unterminated name")) {
            EXPECT_EQ(std::strlen(store->records[1].name), 63u);
        }
        // The list on disk has to agree with the one in memory already, without waiting for
        // another save.
        EXPECT_EQ(DirectoryFile::Read(directoryFile).records.size(), c.recordsLeft);
        EXPECT_EQ(Load(*store, "profile2"), "second profile") << "files not damaged stay and are found";
    }
}

// The store reads no file far larger than any profile (a damaged file could ask for
// gigabytes), so it writes none either: the next start would find it damaged.
TEST_F(GameSaveTest, AProfileTooLargeToReadBackIsNotWritten)
{
    auto store = Open();
    ASSERT_TRUE(Save(*store, "profile1", "first profile"));
    // 20 << 20 is 20971520 bytes. The refused save must leave the stored file as it was, which the
    // load after it shows.
    EXPECT_FALSE(Save(*store, "profile1", std::string(20 << 20, 'x')));
    EXPECT_EQ(Load(*store, "profile1"), "first profile");
}

TEST_F(GameSaveTest, AFileTheDirectoryDoesNotListIsNeverOverwritten)
{
    struct Case {
        const char* what;
        std::string unlisted;
        bool readsWhole;
    } cases[] = {
        {"garbage", "not a profile", false},
        {"a profile written without its digest", "", false},
        {"a whole profile", "", true},
    };
    {
        auto store = Open();
        ASSERT_TRUE(Save(*store, "profile1", "the lost profile"));
    }
    const std::string whole = TempFolder::Read(folder / "profile1.sav");
    // Cuts off the 20 digest bytes. With no directory to compare against, the contents cannot be
    // verified, unlike in the damage test, where the listed digest lets such a file load.
    cases[1].unlisted = whole.substr(0, whole.size() - 20);
    cases[2].unlisted = whole;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        folder.Write("profile1.sav", c.unlisted);

        auto store = Open();
        ASSERT_TRUE(Save(*store, "profile1", "a new profile"));
        // A file that matches its own digest is listed again and then replaced like any known
        // profile; the others are moved aside to make room for the new one.
        EXPECT_EQ(FileNames(), (c.readsWhole ? std::vector<std::string>{"profile1.sav", "system.sav"}
                                             : std::vector<std::string>{"profile1.sav", "profile1.sav.damaged",
                                                                        "system.sav"}));
        if (!c.readsWhole) {
            EXPECT_EQ(TempFolder::Read(folder / "profile1.sav.damaged"), c.unlisted);
        }
        EXPECT_EQ(store->TakeDirectoryDamage(), c.readsWhole) << "taken back, then replaced by the save";
        EXPECT_EQ(Load(*Open(), "profile1"), "a new profile");
    }
}

TEST_F(GameSaveTest, ADamagedCopyIsKeptWholeBesideTheProfile)
{
    auto store = Open();
    ASSERT_TRUE(Save(*store, "profile1", "content its reader refuses"));
    const std::string live = TempFolder::Read(folder / "profile1.sav");
    EXPECT_FALSE(store->KeepDamagedCopy("profile2")) << "nothing stored";
    ASSERT_TRUE(store->KeepDamagedCopy("profile1"));
    EXPECT_EQ(TempFolder::Read(folder / "profile1.sav"), live) << "the stored profile stays";
    EXPECT_EQ(TempFolder::Read(folder / "profile1.sav.damaged"), live);
    ASSERT_TRUE(Save(*store, "profile1", "replaced"));
    EXPECT_EQ(TempFolder::Read(folder / "profile1.sav.damaged"), live);

    // The copy reads on its own, without the directory that listed it.
    TempFolder elsewhere;
    // These are the same bytes as the copy, under the usual name in a folder without system.sav;
    // the digest at their end is enough to accept them.
    elsewhere.Write("profile1.sav", live);
    GameSave other;
    other.Init(GameFolder(elsewhere.Path()).c_str(), storedVersion, buildDigest.data(), vendorDigest.data());
    EXPECT_EQ(Load(other, "profile1"), "content its reader refuses");
}

TEST_F(GameSaveTest, AHalfWrittenSaveLeavesThePreviousOne)
{
    // These are name prefixes: the first makes writes of profile files fail, temporary ones
    // included, the second those of the directory.
    for (const char* failingFiles : {"profile", "system.sav"}) {
        SCOPED_TRACE(failingFiles);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        ASSERT_TRUE(Save(*Open(), "profile1", "the previous save"));
        const std::string directoryBefore = TempFolder::Read(folder / "system.sav");

        auto store = Open();
        FaultySaveFiles files;
        files.failing = [&](FaultySaveFiles::Call call, const std::string& fileName) {
            return call == FaultySaveFiles::Call::write && fileName.starts_with(failingFiles);
        };
        store->SetFiles(&files);
        EXPECT_FALSE(Save(*store, "profile1", "a new save that is longer than the previous one"));
        // A first save that fails must leave neither a file nor a record behind.
        EXPECT_FALSE(Save(*store, "profile2", "a profile not stored before"));

        EXPECT_EQ(FileNames(), (std::vector<std::string>{"profile1.sav", "system.sav"}));
        EXPECT_EQ(TempFolder::Read(folder / "system.sav"), directoryBefore);
        bool loaded = false;
        bool corrupt = true;
        EXPECT_EQ(Load(*Open(), "profile1", &loaded, &corrupt), "the previous save");
        EXPECT_TRUE(loaded);
        EXPECT_FALSE(corrupt);
    }
}

TEST_F(GameSaveTest, TwoSavesStoppedInARowLeaveOneOfTheThreeVersionsWhole)
{
    FaultySaveFiles files;
    // A start of the game that saves the profile; true when it was stopped.
    auto saveStopped = [&](const std::string& bytes, int stopAfter) {
        GameSave store;
        store.SetFiles(&files);
        // Reset before Init, so changes made while opening count as stopping points too.
        files.changes = 0;
        files.stopAfter = stopAfter;
        store.Init(GameFolder(folder.Path()).c_str(), storedVersion, buildDigest.data(), vendorDigest.data());
        Save(store, "profile1", bytes);
        // A save of 5 changes reports true for limits 0 to 5 and false at 6, so the loops also
        // cover a stop just after the last change.
        return files.changes >= stopAfter;
    };
    const std::vector<std::string> versions = {"old", "first new", "second new"};
    TempFolder afterFirst; // the folder as the first stopped save left it
    bool firstStopped = true;
    for (int first = 0; firstStopped; ++first) {
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        // INT_MAX is never reached, so the old version is stored completely.
        saveStopped(versions[0], INT_MAX);
        firstStopped = saveStopped(versions[1], first);
        // Removed first because std::filesystem::copy reports an error for files that already
        // exist.
        std::filesystem::remove_all(afterFirst.Path());
        std::filesystem::copy(folder.Path(), afterFirst.Path());

        bool secondStopped = true;
        for (int second = 0; secondStopped; ++second) {
            SCOPED_TRACE("stopped after " + std::to_string(first) + ", then " + std::to_string(second));
            std::filesystem::remove_all(folder.Path());
            // Each second stop starts from the state the first one left, with whatever temporary
            // files were in it.
            std::filesystem::copy(afterFirst.Path(), folder.Path());
            secondStopped = saveStopped(versions[2], second);

            bool loaded = false;
            bool corrupt = true;
            const std::string bytes = Load(*Open(), "profile1", &loaded, &corrupt);
            EXPECT_TRUE(loaded);
            EXPECT_FALSE(corrupt);
            // Which version survives depends on where the saves stopped; a mixed or lost profile
            // is what must not happen.
            EXPECT_NE(std::find(versions.begin(), versions.end(), bytes), versions.end()) << bytes;
        }
    }
}

TEST_F(GameSaveTest, FilesLeftByAStoppedSaveAreCleanedUp)
{
    folder.Write("profile1.sav.tmp", "left by a crash");
    folder.Write("profile1.sav.prev", "left by a crash");
    folder.Write("system.sav.tmp", "left by a crash");
    // The save must succeed despite the leftovers and clear away both the .tmp and the .prev
    // files.
    ASSERT_TRUE(Save(*Open(), "profile1", "saved"));
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"profile1.sav", "system.sav"}));
    EXPECT_EQ(Load(*Open(), "profile1"), "saved");
}

TEST_F(GameSaveTest, ACorruptProfileRewritesTheDirectoryThroughATemporaryFile)
{
    {
        auto store = Open();
        ASSERT_TRUE(Save(*store, "profile1", "one"));
        ASSERT_TRUE(Save(*store, "profile2", "two"));
    }
    // The contents no longer match their digest, so loading moves the file aside and drops its
    // record. That forces a new directory to be written while an old temporary file is in the way.
    FlipByte(folder / "profile2.sav", 0);
    folder.Write("system.sav.tmp", "left by a crash");
    bool corrupt = false;
    Load(*Open(), "profile2", nullptr, &corrupt);
    EXPECT_TRUE(corrupt);
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"profile1.sav", "profile2.sav.damaged", "system.sav"}));
    EXPECT_EQ(Load(*Open(), "profile1"), "one");
}

TEST_F(GameSaveTest, TheCheckedInSaveLoads)
{
    // Written once by the store; it stops loading when the keying changes. A copy, since
    // a damaged profile would be moved aside.
    std::filesystem::copy(std::string(TESTS_SOURCE_DIR) + "/Engine/fixtures/save", folder.Path());
    auto store = Open();
    // Checked before any load, since loading could list a profile again from its own file and hide
    // a directory that was refused.
    ASSERT_EQ(store->records.count, 2);
    bool loaded = false;
    EXPECT_EQ(Load(*store, "game", &loaded), "The checked-in options.");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Load(*store, "profile1", &loaded), "The checked-in profile.");
    EXPECT_TRUE(loaded);
}

TEST(GameSaveDeathTest, ACountThatDisagreesWithTheRecordsRaises)
{
    TempFolder folder;
    // The statement runs in a child process, so the exit ends only that one. An empty folder gives
    // no records, so a count of 1 disagrees and SaveDirectory raises; gtest then matches the exit
    // code and the text the child wrote to stderr.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            GameSave store;
            store.Init(GameFolder(folder.Path()).c_str(), storedVersion, buildDigest.data(), vendorDigest.data());
            store.header.count = 1;
            store.SaveDirectory();
        },
        testing::ExitedWithCode(raisedExitCode), "GameSave : profile count mismatch @ Source/Engine/gamesave:41");
}

} // namespace
