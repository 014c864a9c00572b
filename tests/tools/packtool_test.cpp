/*
 * Builds, lists and extracts pack archives in temporary folders and checks the results through the
 * files and messages they leave. BuildPack, WritePack, ListPack and DeflateEntry report failure as
 * a text, where an empty one means success; ExtractPack returns its error together with counts of
 * written and skipped entries. Several tests chain the calls, so that an archive made by one
 * function is read by another.
 */
#include "packtool.h"

#include "Strevan/Resources/packformat.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(BuildPack, RefusesNamesTheArchiveCannotCarry)
{
    // Each case adds one bad name beside a good file: a single bad name must refuse the whole
    // archive. Making these files needs a file system that allows a backslash and a colon in
    // names.
    struct Case {
        const char* file;
        const char* error; // a part of the message
    } cases[] = {
        {"ui/Button.png", "upper case"},
        {"Ui/button.png", "upper case"},
        {"ui/back\\slash.png", "'\\'"},
        {"ui/c:x.png", "would leave"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("media/ok.png", "ok");
        folder.Write(std::string("media/") + c.file, "x");
        const std::string error = BuildPack(folder / "media", folder / "media.pack", 9);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(folder / "media.pack")) << c.file;
        // A refused build must leave neither the archive nor its temporary file behind.
        EXPECT_FALSE(std::filesystem::exists(folder / "media.pack.partial")) << c.file;
    }

    TempFolder folder;
    folder.Write("media/a", "a");
    // Levels run from 0 to 9, so the values just outside are refused, as is a folder that does not
    // exist.
    EXPECT_NE(BuildPack(folder / "media", folder / "media.pack", 10), "");
    EXPECT_NE(BuildPack(folder / "media", folder / "media.pack", -1), "");
    EXPECT_NE(BuildPack(folder / "none", folder / "media.pack", 9), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "media.pack"));
}

TEST(BuildPack, OneTreeAlwaysGivesTheSameBytes)
{
    TempFolder one, two;
    // The same files, made in another order.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"z.txt", "last"}, {"a/b/c.txt", "deep"}, {"a/a.txt", "first"}, {"m.txt", std::string(5000, 'm')}};
    for (const auto& [name, bytes] : files)
        one.Write("media/" + name, bytes);
    // Writing in reverse may change the order in which the file system lists the files, which must
    // not show in the archive.
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        two.Write("media/" + it->first, it->second);
    ASSERT_EQ(BuildPack(one / "media", one / "media.pack", 9), "");
    ASSERT_EQ(BuildPack(two / "media", two / "media.pack", 9), "");
    const std::string bytes = TempFolder::Read(one / "media.pack");
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files.
    EXPECT_TRUE(bytes == TempFolder::Read(two / "media.pack"));
    EXPECT_EQ(bytes.substr(0, 12), std::string(packformat::magic, 12));
    EXPECT_EQ(packformat::ReadU32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + packformat::versionOffset),
              packformat::version);
}

TEST(DeflateEntry, StoresWhatDeflatingWouldNotShrink)
{
    // What deflating shrinks by less than one byte in eight (a PNG, an Ogg file) is
    // stored: its stream is the bytes in zlib's framing, which inflates as fast as a
    // copy. Text is deflated at the level given.
    std::vector<std::uint8_t> noise(200000);
    // A fixed seed gives the same bytes on each run. The generator's low bits repeat after short
    // periods, so the top byte is taken; unsigned overflow wraps as defined.
    std::uint32_t state = 37;
    for (std::uint8_t& byte : noise)
        byte = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    // Bytes of 200 values: deflating saves about 4 %, as on a PNG that stb wrote.
    std::vector<std::uint8_t> nearNoise(noise.size());
    for (std::uint8_t& byte : nearNoise)
        byte = static_cast<std::uint8_t>(((state = state * 1664525u + 1013904223u) >> 8) % 200);
    std::vector<std::uint8_t> text;
    for (int i = 0; text.size() < 200000; ++i)
        for (char c : "<scene name=\"forest\" layer=\"" + std::to_string(i % 7) + "\"/>\n")
            text.push_back(static_cast<std::uint8_t>(c));
    // Stored deflate blocks hold at most 65535 bytes and cost 5 bytes each. 200000 / 65535 + 1
    // gives 4 blocks, so the framing may add up to 2 + 4 + 20 = 26 bytes.
    const std::size_t storedFraming = 2 + 4 + 5 * (noise.size() / 65535 + 1); // header, check, block heads
    const struct {
        const char* name;
        const std::vector<std::uint8_t>& plain;
        int level;
        bool stored;
    } cases[] = {
        {"noise at level 9", noise, 9, true},
        {"noise at level 0", noise, 0, true},
        {"noise of 200 values at level 9", nearNoise, 9, true},
        {"text at level 9", text, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> packed;
        ASSERT_EQ(DeflateEntry(c.plain, c.level, packed), "");
        if (c.stored) {
            EXPECT_GT(packed.size(), c.plain.size());
            EXPECT_LE(packed.size(), c.plain.size() + storedFraming);
        } else {
            // The repeated lines must shrink below a twentieth, about 10000 bytes here, which a
            // stored entry could never reach.
            EXPECT_LT(packed.size(), c.plain.size() / 20);
        }
        // The spare byte gives an entry that inflates one byte too long room to do so; it then
        // fails the comparison below.
        std::vector<std::uint8_t> inflated(c.plain.size() + 1);
        uLongf inflatedSize = inflated.size();
        ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, packed.data(), packed.size()), Z_OK);
        inflated.resize(inflatedSize);
        EXPECT_TRUE(inflated == c.plain);
    }
}

TEST(BuildPack, AnArchiveInsideItsTreeLeavesItselfOut)
{
    TempFolder folder;
    folder.Write("media/a.xml", "<a/>");
    // What an interrupted build may leave behind.
    folder.Write("media/media.pack.partial", "unfinished");
    // The target lies in the tree being packed, so the walk must pass over both the archive and
    // its partial file.
    ASSERT_EQ(BuildPack(folder / "media", folder / "media/media.pack", 9), "");
    const std::string first = TempFolder::Read(folder / "media/media.pack");
    // Again over the archive just made: the same entries, so the same bytes.
    ASSERT_EQ(BuildPack(folder / "media", folder / "media/media.pack", 9), "");
    EXPECT_TRUE(TempFolder::Read(folder / "media/media.pack") == first);
    std::ostringstream out;
    ASSERT_EQ(ListPack(folder / "media/media.pack", out), "");
    const std::string listing = out.str();
    EXPECT_EQ(listing.substr(0, listing.find('\t')), "a.xml");
    // One line is printed per entry, so a single line end proves that neither the archive nor the
    // leftover was packed.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 1) << listing;
}

TEST(ListPack, ShowsWhatTheBuildWasGiven)
{
    TempFolder folder;
    folder.Write("media/sounds/click.ogg", std::string(300, 'c'));
    folder.Write("media/a.xml", "<a/>");
    folder.Write("media/ui/empty", "");
    ASSERT_EQ(BuildPack(folder / "media", folder / "media.pack", 9), "");
    std::ostringstream out;
    ASSERT_EQ(ListPack(folder / "media.pack", out), "");

    std::istringstream lines(out.str());
    std::vector<std::string> names;
    std::vector<std::uint32_t> sizes;
    std::uint32_t expectedOffset = 0;
    std::string name;
    std::uint32_t offset = 0, unpacked = 0, packed = 0;
    // A line is the name, a tab, then offset, unpacked size and packed size. Reading the name up
    // to the tab lets it contain spaces.
    while (std::getline(lines, name, '\t') && lines >> offset >> unpacked >> packed) {
        // Drops the line end, which would otherwise become the first character of the next name.
        lines.ignore(1);
        names.push_back(name);
        sizes.push_back(unpacked);
        // Zero means that no entry has been read yet; the first offset lies past the archive's
        // header and is not checked.
        if (expectedOffset != 0) { // entries follow one another
            EXPECT_EQ(offset, expectedOffset) << name;
        }
        expectedOffset = offset + packed;
    }
    // Names come out sorted and with backslashes, whatever order and separators the tree was made
    // with.
    EXPECT_EQ(names, (std::vector<std::string>{"a.xml", "sounds\\click.ogg", "ui\\empty"}));
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{4, 300, 0}));
    // After the loop this is the end of the last entry, so the archive must hold nothing behind
    // it.
    EXPECT_EQ(expectedOffset, std::filesystem::file_size(folder / "media.pack"));

    std::ostringstream none;
    EXPECT_NE(ListPack(folder / "media", none), "");
}

TEST(ExtractPack, WritesEntriesAndRefusesNamesThatLeaveTheFolder)
{
    TempFolder folder;
    folder.Write("source/inside", "kept");
    folder.Write("source/outside", "escaped");
    // WritePack takes entry names as given, which lets the test make an archive with names that
    // climb out of the target folder.
    const std::vector<PackSource> sources = {
        {"ui\\inside.txt", folder / "source/inside"},
        {"..\\..\\x", folder / "source/outside"},
        {"ui\\..\\..\\y", folder / "source/outside"},
    };
    ASSERT_EQ(WritePack(folder / "hand.pack", sources, 9), "");
    // The output folder lies two levels down, so that the first climbing name would land on x
    // inside the temporary folder, where the test can look for it.
    std::filesystem::create_directories(folder / "deep/out");

    std::ostringstream warnings;
    const ExtractResult result = ExtractPack(folder / "hand.pack", folder / "deep/out", warnings);
    // Refused names count as skipped and give a warning each; they do not make the extraction fail
    // or stop the good entry.
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(TempFolder::Read(folder / "deep/out/ui/inside.txt"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
    EXPECT_FALSE(std::filesystem::exists(folder / "y"));
    EXPECT_NE(warnings.str().find("..\\..\\x: refused"), std::string::npos) << warnings.str();
    EXPECT_NE(warnings.str().find("ui\\..\\..\\y: refused"), std::string::npos) << warnings.str();
}

} // namespace
