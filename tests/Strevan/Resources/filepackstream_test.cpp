/*
 * Packs small file trees with BuildPack, opens the result through FilePackStream and compares what
 * comes back with the bytes that went in. PackOnDisk holds the state a test shares, a temporary
 * folder and the key, and can rewrite a finished archive to stand for damage. Build has to run
 * before OpenArchive or a patch, because those work on the file it leaves. The tests rely on the
 * archive and the stream it hands out being one object, so a second Open, even a failed one, ends
 * the first. Damage to the header or directory is expected to fail when the archive opens, and
 * damage to one entry only when that entry opens.
 */
#include "Strevan/Resources/filepackstream.h"

#include "Strevan/Common/sha1.h"
#include "Strevan/Resources/archivekey.h"
#include "packtool.h"
#include "support/streambytes.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The capacity the tests expect of the entry buffer until a larger entry opens: refused opens must
// leave exactly this, and an entry one byte larger must raise it by one.
constexpr std::int32_t twoMiB = 0x200000;

// Repeats six characters, so k % 6 stays clear of the literal's terminating zero. The result
// depends on size alone, which lets a test call it again for the expected bytes.
std::string Compressible(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t k = 0; k < size; ++k)
        bytes[k] = static_cast<char>("media "[k % 6]);
    return bytes;
}

// Takes the low byte of each draw. The generator's sequence is fixed by the standard for a given
// seed, so a failing run can be repeated with the same bytes.
std::string Incompressible(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// A media tree and the archive built from it, in a temporary folder.
class PackOnDisk {
public:
    // Builds media.pack from a tree holding these files.
    void Build(const std::map<std::string, std::string>& files, int level = 9)
    {
        // With an empty map no Write runs, so the folder BuildPack is to read has to be made here.
        std::filesystem::create_directories(folder / "media");
        for (const auto& [name, bytes] : files)
            folder.Write("media/" + name, bytes);
        // BuildPack reports success as an empty string. A failed ASSERT leaves only Build, not the
        // test that called it.
        ASSERT_EQ(BuildPack(folder / "media", PackPath(), level), "");
    }

    std::filesystem::path PackPath() const { return folder / "media.pack"; }

    // Hands back the result unchecked, since several tests expect a refusal. The reader belongs to
    // the caller, so one object can open the archive again after the file has been altered.
    bool OpenArchive(FilePackStream& pack) const
    {
        return pack.OpenArchive(PackPath().c_str(), key.data(), archiveKeyLength);
    }

    // Deciphers the archive's directory, lets the test change it, then enciphers it
    // again and writes its new digest, so that only the reader's own checks can refuse it.
    void PatchDirectory(const std::function<void(std::vector<std::uint8_t>&)>& patch) const
    {
        std::string archive = TempFolder::Read(PackPath());
        auto* bytes = reinterpret_cast<std::uint8_t*>(archive.data());
        // The header is not enciphered, so the directory's size can be read before any key is set.
        const std::uint32_t size = packformat::ReadU32(bytes + packformat::directorySizeOffset);
        std::vector<std::uint8_t> directory(bytes + packformat::headerSize, bytes + packformat::headerSize + size);
        Rc4Cipher cipher;
        cipher.SetKey(key.data(), archiveKeyLength, packformat::directoryDrop);
        cipher.Crypt(directory.data(), size);
        // The patch may change bytes but must keep the vector's length: the digest, the cipher and
        // the copy back all go on using the old size.
        patch(directory);
        SHA1 digest;
        // The digest covers the deciphered directory, so it has to be taken after the patch and
        // before the bytes are enciphered again.
        digest.Update(directory.data(), size);
        digest.Final();
        digest.GetDigest(bytes + packformat::digestOffset);
        // RC4 moves its state on with each byte, so the key is set again to restart the keystream.
        // Without this the directory would be enciphered with later keystream bytes than the
        // reader uses. Crypt serves both directions because the cipher is an XOR.
        cipher.SetKey(key.data(), archiveKeyLength, packformat::directoryDrop);
        cipher.Crypt(directory.data(), size);
        std::memcpy(bytes + packformat::headerSize, directory.data(), size);
        WriteArchive(archive);
    }

    // Overwrites four bytes at an offset from the start of the file and leaves the digest as it
    // was. The digest covers only the directory, so a changed header field such as the level does
    // not disturb it.
    void PatchU32(std::uint32_t offset, std::uint32_t value) const
    {
        std::string archive = TempFolder::Read(PackPath());
        packformat::WriteU32(reinterpret_cast<std::uint8_t*>(archive.data()) + offset, value);
        WriteArchive(archive);
    }

    void WriteArchive(const std::string& archive) const
    {
        // Truncating matters when the new archive is shorter than the old one. The temporary
        // stream closes at the end of the statement, so the bytes are written out before a reader
        // opens the file.
        std::ofstream(PackPath(), std::ios::binary | std::ios::trunc) << archive;
    }

    TempFolder folder;
    // Used for opening and for PatchDirectory, so a patched directory still deciphers. BuildPack
    // is not given a key and has to arrive at the same one for the opens to succeed.
    const ArchiveKey key = DeriveArchiveKey();
};

TEST(FilePackStream, RoundTripsEveryKindOfEntryAtBothEndsOfTheLevels)
{
    PackOnDisk disk;
    // The sizes sit around the buffer's edges: nothing, one byte, exactly twoMiB and one byte
    // more. The map iterates by name, so grown.raw comes before noise.bin, one.bin and the scene
    // picture, and the capacity check below also shows that smaller entries leave the grown buffer
    // alone.
    const std::map<std::string, std::string> files = {
        {"empty.txt", ""},
        {"one.bin", "x"},
        {"exact.raw", Compressible(twoMiB)},
        {"grown.raw", Compressible(twoMiB + 1)},
        {"noise.bin", Incompressible(100000, 7)},
        {"scenes/forest/back.png", Incompressible(3000, 8)},
    };
    for (int level : {0, 9}) {
        SCOPED_TRACE(level);
        std::filesystem::remove_all(disk.folder / "media");
        disk.Build(files, level);
        FilePackStream pack;
        ASSERT_TRUE(disk.OpenArchive(pack));
        EXPECT_EQ(pack.compression.level, level);
        EXPECT_EQ(pack.entries.Count(), static_cast<std::int32_t>(files.size()));
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(name);
            const FilePath path(name.c_str()); // '/' as the loader writes it
            EXPECT_TRUE(pack.Exists(path));
            IIOStream* stream = pack.Open(path, openForReading);
            // Open returns the pack itself. The cast compares the pointers as IIOStream, the type
            // a caller gets.
            ASSERT_EQ(stream, static_cast<IIOStream*>(&pack));
            EXPECT_TRUE(stream->IsOpen());
            EXPECT_EQ(stream->GetSize(), static_cast<std::int32_t>(bytes.size()));
            EXPECT_TRUE(ReadAll(*stream) == bytes);
            EXPECT_TRUE(stream->IsEnd());
            EXPECT_TRUE(pack.Close(stream));
            EXPECT_FALSE(pack.IsOpen());
        }
        // Grown for the larger entry, never shrunk.
        EXPECT_EQ(pack.entryBuffer.capacity, twoMiB + 1);

        // Lookup needs the whole name with matching case: "one" is only the start of "one.bin",
        // and a folder is not an entry. The last name fails for that reason and not for its
        // backslash, as the check after the loop shows.
        for (const char* missing : {"ONE.BIN", "Scenes/forest/back.png", "one", "scenes\\forest"}) {
            EXPECT_FALSE(pack.Exists(FilePath(missing))) << missing;
            EXPECT_EQ(pack.Open(FilePath(missing), openForReading), nullptr) << missing;
        }
        EXPECT_TRUE(pack.Exists(FilePath("scenes\\forest\\back.png")));
    }
}

// An archive made by hand for the key "fixture key" and the default drop counts: the
// directory is deciphered after 1024 dropped keystream bytes, each entry after 512 + its
// packed size % 509. "abc.txt" ("abc") and "tenfold.txt" (ten 'a') lie at different
// offsets and both pack to 11 bytes, so both drop 523; "stored.bin" (520 bytes k * 7 + 3,
// stored) packs to 531 and drops 534.
TEST(FilePackStream, ReadsAnArchiveMadeByHand)
{
    // The drop counts are build settings, and other values would decipher this fixed file to
    // noise, so the test is skipped instead of failing.
    if (buildsettings::packDirectoryDrop != 1024 || buildsettings::packEntryDropBase != 512 ||
        buildsettings::packEntryDropModulus != 509)
        GTEST_SKIP() << "the archive was made for the default drop counts";
    std::string stored(520, '\0');
    // The cast keeps the low byte: k = 36 gives 255 and k = 37 gives 262, stored as 6. Since 7 is
    // odd, all 256 values occur before the pattern starts again at k = 256.
    for (std::size_t k = 0; k < stored.size(); ++k)
        stored[k] = static_cast<char>(k * 7 + 3);
    // Listed in the archive's own order, because the loop below pairs the two by index. Only 531
    // reaches the modulus: 531 % 509 = 22 and 512 + 22 = 534, while 11 is below 509 and is added
    // whole.
    const struct {
        const char* name;
        std::uint32_t packedSize;
        std::string bytes;
    } entries[] = {{"abc.txt", 11, "abc"}, {"tenfold.txt", 11, std::string(10, 'a')}, {"stored.bin", 531, stored}};

    const char key[] = "fixture key";
    FilePackStream pack;
    // The minus one leaves out the literal's terminating zero, so the key is eleven bytes long.
    ASSERT_TRUE(pack.OpenArchive(TESTS_SOURCE_DIR "/Strevan/Resources/fixtures/handmade.pack",
                                 reinterpret_cast<const std::uint8_t*>(key), sizeof key - 1));
    // An ASSERT, because the loop indexes the expected table by the archive's count.
    ASSERT_EQ(pack.entries.Count(), static_cast<std::int32_t>(std::size(entries)));
    for (std::int32_t k = 0; k < pack.entries.Count(); ++k) {
        SCOPED_TRACE(entries[k].name);
        EXPECT_EQ(pack.entries[k].packedSize, entries[k].packedSize);
        ASSERT_NE(pack.Open(FilePath(entries[k].name), openForReading), nullptr);
        EXPECT_TRUE(ReadAll(pack) == entries[k].bytes);
    }
}

TEST(FilePackStream, AWrongKeyFailsTheDigest)
{
    PackOnDisk disk;
    disk.Build({{"a.txt", "abc"}});
    FilePackStream pack;
    ArchiveKey wrong = disk.key;
    // One bit in a late byte is enough, which also shows that the key is used at least that far.
    wrong[36] ^= 1;
    EXPECT_FALSE(pack.OpenArchive(disk.PackPath().c_str(), wrong.data(), archiveKeyLength));
    EXPECT_FALSE(pack.Exists(FilePath("a.txt")));
    EXPECT_FALSE(pack.archiveFile.IsOpen());

    // The same object opens it with the right key.
    EXPECT_TRUE(disk.OpenArchive(pack));
    EXPECT_TRUE(pack.Exists(FilePath("a.txt")));
    // A failed open also forgets the archive opened before it, so a.txt is no longer found.
    EXPECT_FALSE(pack.OpenArchive((disk.folder / "none.pack").c_str(), disk.key.data(), archiveKeyLength));
    EXPECT_FALSE(pack.Exists(FilePath("a.txt")));
}

TEST(FilePackStream, TheEmptyArchiveOpens)
{
    PackOnDisk disk;
    disk.Build({});
    // Without entries the directory takes no bytes and the file is the header alone, so the reader
    // has to accept a directory size of zero.
    EXPECT_EQ(std::filesystem::file_size(disk.PackPath()), packformat::headerSize);
    FilePackStream pack;
    ASSERT_TRUE(disk.OpenArchive(pack));
    EXPECT_EQ(pack.entries.Count(), 0);
    EXPECT_FALSE(pack.Exists(FilePath("")));
}

TEST(FilePackStream, ASecondOpenChangesWhatTheFirstStreamReads)
{
    PackOnDisk disk;
    disk.Build({{"a.txt", "first entry"}, {"b.txt", "second"}});
    FilePackStream pack;
    ASSERT_TRUE(disk.OpenArchive(pack));
    IIOStream* first = pack.Open(FilePath("a.txt"), openForReading);
    ASSERT_NE(first, nullptr);
    char bytes[5] = {};
    // Moves the position to 5, so that the 0 expected after the second Open shows a real reset.
    EXPECT_EQ(first->Read(bytes, 5), 5);
    IIOStream* second = pack.Open(FilePath("b.txt"), openForReading);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetPosition(), 0);
    EXPECT_EQ(ReadAll(*first), "second");
    EXPECT_STREQ(first->GetName(), "b.txt");
}

TEST(FilePackStream, SeekClampsAndCountsBackFromTheEnd)
{
    PackOnDisk disk;
    disk.Build({{"ten", "0123456789"}});
    FilePackStream pack;
    ASSERT_TRUE(disk.OpenArchive(pack));
    // Nothing open yet.
    char byte = 0;
    EXPECT_EQ(pack.GetSize(), 0);
    EXPECT_EQ(pack.Read(&byte, 1), 0);
    EXPECT_EQ(pack.Seek(3, seekFromStart), 0);

    ASSERT_NE(pack.Open(FilePath("ten"), openForReading), nullptr);
    // The cases run in order on one stream, and relative ones start where the last ended: from 3,
    // +2 gives 5, then -9 would give -4 and is held at 0. An offset from the end is subtracted, so
    // 4 gives 10 - 4 = 6 and -4 would give 14, held at 10. INT32_MIN from the end and INT32_MAX
    // from position 10 leave the 32-bit range, and must end at 10 instead of wrapping.
    struct Case {
        std::int32_t offset, origin, position;
    } cases[] = {
        {4, seekFromStart, 4}, {-1, seekFromStart, 0}, {11, seekFromStart, 10},
        {3, seekFromStart, 3}, {2, seekFromPosition, 5}, {-9, seekFromPosition, 0},
        {4, seekFromEnd, 6},   {-4, seekFromEnd, 10},    {INT32_MIN, seekFromEnd, 10},
        {7, 0, 10},            {INT32_MAX, seekFromPosition, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pack.Seek(c.offset, c.origin), c.position) << c.offset << " from " << c.origin;
    EXPECT_EQ(pack.Seek(7, seekFromStart), 7);
    EXPECT_EQ(pack.Read(&byte, 1), 1);
    EXPECT_EQ(byte, '7');
    EXPECT_EQ(pack.Write("x", 1), 0);
}

TEST(FilePackStream, TheLevelIsReadFromTheHeaderAndKeptAtNine)
{
    PackOnDisk disk;
    disk.Build({{"a", "a"}}, 4);
    FilePackStream pack;
    // Nine is also the value before any archive is opened, so the archive is built with 4 to prove
    // that the header is read.
    EXPECT_EQ(pack.compression.level, 9);
    ASSERT_TRUE(disk.OpenArchive(pack));
    EXPECT_EQ(pack.compression.level, 4);
    // The reader still holds 4 from the open before, so the 9 expected next has to come from
    // limiting 200.
    disk.PatchU32(packformat::levelOffset, 200);
    ASSERT_TRUE(disk.OpenArchive(pack));
    EXPECT_EQ(pack.compression.level, 9);
}

TEST(FilePackStream, AFlippedEntryByteOpensAsNullAndHidesThePreviousEntry)
{
    PackOnDisk disk;
    disk.Build({{"a.txt", Compressible(5000)}, {"b.txt", Compressible(6000)}});
    FilePackStream pack;
    ASSERT_TRUE(disk.OpenArchive(pack));
    // Noted before the damage, while the directory gives the entry's place in the file.
    const std::uint32_t offsetOfB = pack.entries[1].offset;
    ASSERT_STREQ(pack.entries[1].name, "b.txt");
    std::string archive = TempFolder::Read(disk.PackPath());
    // Under an XOR cipher a flipped stored bit flips just the same bit of the deciphered data. The
    // directory's digest does not cover entries, so the archive still opens and the fault shows
    // only when b.txt is opened.
    archive[offsetOfB + 3] ^= 0x20;
    disk.WriteArchive(archive);

    ASSERT_TRUE(disk.OpenArchive(pack));
    IIOStream* first = pack.Open(FilePath("a.txt"), openForReading);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pack.Open(FilePath("b.txt"), openForReading), nullptr);
    char byte = 0;
    // The earlier pointer is the pack itself, so after the failed Open it must read as closed and
    // not go on serving a.txt.
    EXPECT_FALSE(first->IsOpen());
    EXPECT_EQ(first->GetSize(), 0);
    EXPECT_EQ(first->Read(&byte, 1), 0);
    // The sound entry still opens.
    ASSERT_NE(pack.Open(FilePath("a.txt"), openForReading), nullptr);
    EXPECT_EQ(ReadAll(pack), Compressible(5000));
}

// One entry named "a": its record is n (4), "a\0" (2), offset, unpacked and packed size.
constexpr std::uint32_t recordName = 4;
// The length of 2 counts the name's terminating zero, so the numbers start at 4 + 2 = 6. They take
// four bytes each, which ends the record at 18.
constexpr std::uint32_t recordOffset = 6;
constexpr std::uint32_t recordUnpacked = 10;
constexpr std::uint32_t recordPacked = 14;

TEST(FilePackStream, DamagedEntrySizesOpenAsNullWithoutAllocating)
{
    PackOnDisk disk;
    // The value is worked out from the real archive size and packed size. With about 5000 packed
    // bytes, p * 1032 + 65 is over five million, more than twoMiB, so accepting it would show as a
    // grown buffer. An offset of 0xFFFFFFFF plus 5000 wraps to 4999 in 32 bits, which a plain sum
    // would take for a place inside the file. A packed size short by one also shifts the entry's
    // drop count.
    struct Case {
        const char* what;
        std::uint32_t field;
        std::function<std::uint32_t(std::uint32_t archiveSize, std::uint32_t packed)> value;
    } cases[] = {
        {"unpacked past 32-bit signed", recordUnpacked, [](std::uint32_t, std::uint32_t) { return 0x80000000u; }},
        {"unpacked just past zlib's ratio", recordUnpacked, [](std::uint32_t, std::uint32_t p) { return p * 1032 + 65; }},
        {"unpacked far past zlib's ratio", recordUnpacked, [](std::uint32_t, std::uint32_t) { return 0x7FFFFFFFu; }},
        {"unpacked larger than inflated", recordUnpacked, [](std::uint32_t, std::uint32_t) { return 5001u; }},
        {"unpacked smaller than inflated", recordUnpacked, [](std::uint32_t, std::uint32_t) { return 1u; }},
        {"packed past the end", recordPacked, [](std::uint32_t size, std::uint32_t) { return size; }},
        {"packed huge", recordPacked, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFF0u; }},
        {"packed short", recordPacked, [](std::uint32_t, std::uint32_t p) { return p - 1; }},
        {"offset past the end", recordOffset, [](std::uint32_t size, std::uint32_t) { return size + 1; }},
        {"offset wrapping", recordOffset, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFFFu; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(disk.folder / "media");
        // Built anew for each case, because a patch stays in the file.
        disk.Build({{"a", Incompressible(5000, 3)}});
        const auto archiveSize = static_cast<std::uint32_t>(std::filesystem::file_size(disk.PackPath()));
        disk.PatchDirectory([&](std::vector<std::uint8_t>& directory) {
            // Read before the write, since for the packed-size cases both touch the same four
            // bytes.
            const std::uint32_t packed = packformat::ReadU32(directory.data() + recordPacked);
            packformat::WriteU32(directory.data() + c.field, c.value(archiveSize, packed));
        });
        FilePackStream pack;
        // The digest was renewed and the record is well formed, so the archive opens and lists the
        // entry; its sizes are refused only by Open.
        ASSERT_TRUE(disk.OpenArchive(pack));
        EXPECT_TRUE(pack.Exists(FilePath("a")));
        EXPECT_EQ(pack.Open(FilePath("a"), openForReading), nullptr);
        EXPECT_EQ(pack.entryBuffer.capacity, twoMiB);
    }
}

TEST(FilePackStream, DamagedDirectoriesAreRefused)
{
    PackOnDisk disk;
    // The directory is one 18-byte record. A name length of 8 ends the name at 12 and leaves 6
    // bytes where the three numbers need 12. The PatchDirectory cases renew the digest, so they
    // have to be refused by the parsing, while the PatchU32 cases change the header only.
    struct Case {
        const char* what;
        std::function<void(PackOnDisk&)> damage;
    } cases[] = {
        {"name length past the directory",
         [](PackOnDisk& f) { f.PatchDirectory([](auto& d) { packformat::WriteU32(d.data(), 100); }); }},
        {"name length of zero", [](PackOnDisk& f) { f.PatchDirectory([](auto& d) { packformat::WriteU32(d.data(), 0); }); }},
        {"name length leaving no room for the sizes",
         [](PackOnDisk& f) { f.PatchDirectory([](auto& d) { packformat::WriteU32(d.data(), 8); }); }},
        {"name not terminated", [](PackOnDisk& f) { f.PatchDirectory([](auto& d) { d[recordName + 1] = 'x'; }); }},
        {"huge count", [](PackOnDisk& f) { f.PatchU32(packformat::entryCountOffset, 0xFFFFFFFF); }},
        {"directory larger than the file",
         [](PackOnDisk& f) { f.PatchU32(packformat::directorySizeOffset, 0xFFFFFF00); }},
        {"directory digest changed", [](PackOnDisk& f) { f.PatchU32(packformat::digestOffset, 0); }},
        {"file shorter than the header",
         [](PackOnDisk& f) { f.WriteArchive(TempFolder::Read(f.PackPath()).substr(0, 40)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(disk.folder / "media");
        disk.Build({{"a", "abc"}});
        c.damage(disk);
        FilePackStream pack;
        EXPECT_FALSE(disk.OpenArchive(pack));
        // A refusal must leave nothing half loaded: no entries, no names to find and no open file.
        EXPECT_EQ(pack.entries.Count(), 0);
        EXPECT_FALSE(pack.Exists(FilePath("a")));
        EXPECT_FALSE(pack.archiveFile.IsOpen());
    }
}

TEST(FilePackStream, TheCreatorCallsThatWriteDoNothing)
{
    PackOnDisk disk;
    disk.Build({{"a", "abc"}});
    FilePackStream pack;
    ASSERT_TRUE(disk.OpenArchive(pack));
    EXPECT_EQ(pack.CreateNew(FilePath("n")), nullptr);
    EXPECT_FALSE(pack.Delete(FilePath("a")));
    EXPECT_FALSE(pack.Rename(FilePath("a"), FilePath("b")));
    FilePackStream other;
    ASSERT_NE(pack.Open(FilePath("a"), openForReading), nullptr);
    // A FileStream returns false for a stream that is not its own; here only the unchanged open
    // state shows that the call was ignored.
    EXPECT_TRUE(pack.Close(&other)); // true, but nothing closed
    EXPECT_TRUE(pack.IsOpen());
    // Closes the open entry along with the archive file, without a Close first.
    pack.CloseArchive();
    EXPECT_FALSE(pack.IsOpen());
    EXPECT_FALSE(pack.archiveFile.IsOpen());
}

} // namespace
