/*
 * Writes batches with BuildBatch, reads them back with BatchResource and loads them through the
 * resource loader. The first fixture keeps one good batch as bytes; its tests patch header words
 * or entry records and check whether parsing yields entries, yields none or raises. A batch is
 * parsed once from a stream, then its entries are read by index until Close. The second fixture
 * writes a batch into the media folder, so that a load script can name it and the progress,
 * warnings and made resources can be checked.
 */
#include "Strevan/Resources/batchresources.h"

#include "Strevan/Common/memorystream.h"
#include "batchwriter.h"
#include "loaderfixture.h"
#include "support/raisefilter.h"
#include "support/streambytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites four bytes in place, lowest byte first, so 0x01020304 is stored as 04 03 02 01. The
// buffer must already reach offset + 4.
void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[offset + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

std::uint32_t GetU32(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    // Starts at the highest byte and shifts it up as the lower ones follow, which undoes PutU32
    // whatever the byte order of the machine.
    for (int k = 3; k >= 0; --k)
        value = value << 8 | bytes[offset + k];
    return value;
}

// Three entries, the second empty, written by the batch writer.
class BatchResourceTest : public testing::Test {
protected:
    TempFolder folder;
    Bytes bytes;

    BatchResourceTest()
    {
        folder.Write("one.bin", "first entry");
        folder.Write("sub/three.bin", std::string(1000, 't'));
        // The font entry names no path, so it has a node in the index but no data.
        XmlDocument fragment(u"<Batch><Resource type=\"raw\" name=\"one\" path=\"one.bin\"/>"
                             u"<Resource type=\"font\" name=\"two\"/>"
                             u"<Resource type=\"raw\" name=\"three\" path=\"sub\\three.bin\"/></Batch>");
        EXPECT_EQ(BuildBatch(fragment.GetRoot(), folder.Path(), bytes), "");
    }

    // The records follow the 32-byte header and the index text, whose length is stored at offset 8
    // in two-byte characters. With a length of 100, record 2 starts at 32 + 200 + 64 = 296. The
    // length is read from the fixture's own bytes, so it still holds while a test damages a copy.
    std::size_t RecordOffset(std::uint32_t entry) const { return 32 + 2 * GetU32(bytes, 8) + 32 * entry; }
};

TEST_F(BatchResourceTest, ReadsIndexAndEntries)
{
    // The header words checked here are the header's own size at 0, the version at 4 and the entry
    // count at 12.
    EXPECT_EQ(GetU32(bytes, 0), 32u);
    EXPECT_EQ(GetU32(bytes, 4), 1u);
    EXPECT_EQ(GetU32(bytes, 12), 3u);
    MemoryStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
    BatchResource batch;
    batch.Parse(&stream);
    ASSERT_EQ(batch.GetEntryCount(), 3);
    const std::string expected[] = {"first entry", "", std::string(1000, 't')};
    const char16_t* names[] = {u"one", u"two", u"three"};
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(batch.GetEntrySize(i), static_cast<std::int32_t>(expected[i].size()));
        ASSERT_NE(batch.GetEntryNode(i), nullptr);
        EXPECT_TRUE(WideString(batch.GetEntryNode(i)->GetAttribute(u"name")).Equals(names[i]));
        // Starts empty and grows as the entry is written to it.
        MemoryStream target(FilePath(), 0, 0, streamReadable | streamWritable);
        batch.ReadEntry(i, &target);
        EXPECT_EQ(ReadAll(target), expected[i]);
    }
    // One below and one above the valid range of 0 to 2: the answers are -1 and null, without a
    // raise.
    for (std::int32_t outside : {-1, 3}) {
        EXPECT_EQ(batch.GetEntrySize(outside), -1);
        EXPECT_EQ(batch.GetEntryNode(outside), nullptr);
    }
    batch.Close();
    // Closing forgets the entries, so even index 0 now counts as outside.
    EXPECT_EQ(batch.GetEntryCount(), 0);
    EXPECT_EQ(batch.GetEntrySize(0), -1);
}

TEST_F(BatchResourceTest, OtherVersionsAndShortStreamsGiveNoEntries)
{
    // Version 2 is turned down even at full length. The other sizes are one byte short of the
    // 32-byte header and nothing at all. Each case ends quietly with no entries, unlike the damage
    // that raises below.
    PutU32(bytes, 4, 2);
    for (std::size_t size : {bytes.size(), std::size_t{31}, std::size_t{0}}) {
        MemoryStream stream(bytes.data(), static_cast<std::int32_t>(size), streamReadable);
        BatchResource batch;
        batch.Parse(&stream);
        EXPECT_EQ(batch.GetEntryCount(), 0);
    }
}

TEST_F(BatchResourceTest, EntriesOutsideTheStreamAreNotRead)
{
    const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
    struct Case {
        std::uint32_t dataSize;
        std::uint32_t dataOffset;
    };
    // In turn: one byte starting exactly at the end; a size that is -1 when read as signed; an
    // offset where 16 + 0xFFFFFFF0 wraps to 0 in 32 bits; and a size one byte longer than the
    // stream. A check that merely adds in 32 bits would let the third through.
    const Case cases[] = {{1, size}, {0xFFFFFFFF, 0}, {16, 0xFFFFFFF0}, {size + 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataOffset);
        Bytes patched = bytes;
        // Within a record the data size is at 4 and the data offset at 8; the record's own size
        // comes first, at 0.
        PutU32(patched, RecordOffset(0) + 4, c.dataSize);
        PutU32(patched, RecordOffset(0) + 8, c.dataOffset);
        MemoryStream stream(patched.data(), static_cast<std::int32_t>(patched.size()), streamReadable);
        BatchResource batch;
        batch.Parse(&stream);
        EXPECT_FALSE(batch.IsEntryInStream(0));
        // A bad record spoils its own entry but leaves the others readable.
        EXPECT_TRUE(batch.IsEntryInStream(2));
        MemoryStream target(FilePath(), 0, 0, streamReadable | streamWritable);
        batch.ReadEntry(0, &target);
        EXPECT_EQ(target.GetSize(), 0);
    }
}

TEST_F(BatchResourceTest, DamagedBatchesRaise)
{
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* raised;
    };
    // The first three spoil header words: the size, the entry count against an index of three, and
    // an index length that doubles to 0xFFFFFFFE bytes. The last two spoil the final record, by a
    // size of 31 in place of 32 and by cutting the file 16 bytes into it.
    const Case cases[] = {
        {"header size", [](Bytes& b) { PutU32(b, 0, 33); }, "BatchResource : header size mismatch @ "
                                                             "Source/Strevan/Resources/BatchResources:36 "},
        {"entry count", [](Bytes& b) { PutU32(b, 12, 4); }, "BatchResource : mismatched resource count @ "
                                                             "Source/Strevan/Resources/BatchResources:48 "},
        {"index past the end", [](Bytes& b) { PutU32(b, 8, 0x7FFFFFFF); },
         "BatchResource : mismatched resource count @ Source/Strevan/Resources/BatchResources:48 "},
        {"record size", [this](Bytes& b) { PutU32(b, RecordOffset(2), 31); },
         "BatchResource : resource entry size mismatch @ Source/Strevan/Resources/BatchResources:57 "},
        {"records past the end", [this](Bytes& b) { b.resize(RecordOffset(2) + 16); },
         "BatchResource : resource entry size mismatch @ Source/Strevan/Resources/BatchResources:57 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = bytes;
        c.damage(damaged);
        // The raise ends the process, so each parse runs in a child process. The filter is
        // installed inside the statement to act there alone; it turns the raise into an exit code
        // and a printed line, which is matched as a regular expression.
        EXPECT_EXIT(
            {
                SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
                MemoryStream stream(damaged.data(), static_cast<std::int32_t>(damaged.size()), streamReadable);
                BatchResource batch;
                batch.Parse(&stream);
            },
            testing::ExitedWithCode(raisedExitCode), std::string("raised 0xE0000001 ") + c.raised);
    }
}

// The second Parse raises although the stream and its bytes are fine: an open batch must be closed
// before it is parsed again.
TEST_F(BatchResourceTest, ParsingTwiceWithoutCloseRaises)
{
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            MemoryStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
            BatchResource batch;
            batch.Parse(&stream);
            batch.Parse(&stream);
        },
        testing::ExitedWithCode(raisedExitCode),
        "raised 0xE0000001 BatchResource : A batch stream is already open for parsing @ "
        "Source/Strevan/Resources/BatchResources:20 ");
}

class BatchJobTest : public LoaderTest {
protected:
    // Builds the batch from files that must already be in the media folder, then writes it there
    // as scene.batch. The damage function, if given, changes the finished bytes just before they
    // are written.
    void WriteBatch(const char16_t* fragmentText, std::function<void(Bytes&)> damage = {})
    {
        XmlDocument fragment(fragmentText);
        Bytes bytes;
        ASSERT_EQ(BuildBatch(fragment.GetRoot(), MediaFolder(), bytes), "");
        if (damage)
            damage(bytes);
        WriteMedia("scene.batch", std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(BatchJobTest, LoadsEntriesAndWarnsForFailedOnes)
{
    WriteMedia("a.bin", "A");
    WriteMedia("b.bin", "B");
    loader.AddResource(new FakeResource("loaded"));
    maker.failNames = {"failing", ""};
    WriteBatch(u"<Batch><Resource type=\"raw\" name=\"a\" path=\"a.bin\"/>"
               u"<Resource type=\"raw\" name=\"failing\" path=\"b.bin\"/>"
               u"<Resource type=\"raw\" path=\"b.bin\"/>"
               u"<Resource type=\"mystery\" name=\"unknown\" path=\"b.bin\"/>"
               u"<Resource name=\"untyped\" path=\"b.bin\"/>"
               u"<Resource type=\"raw\" name=\"loaded\" path=\"b.bin\"/>"
               u"<Resource type=\"raw\" name=\"outside\" path=\"b.bin\"/></Batch>",
               [](Bytes& b) {
                   // Record 6 belongs to "outside", the last of the seven entries. Moving its data
                   // offset to the end of the file puts its one byte beyond the stream.
                   const std::size_t lastRecord = 32 + 2 * GetU32(b, 8) + 32 * 6;
                   PutU32(b, lastRecord + 8, static_cast<std::uint32_t>(b.size()));
               });
    loader.Load(u"<R><Resource type=\"batch\" name=\"scene\" path=\"scene.batch\"/></R>", false, &callback);
    // An entry without a name is reported by its type and index, hence "raw(2)". Entries with an
    // unknown or absent type are passed over without a warning, and so is "loaded", which the
    // loader already holds.
    EXPECT_EQ(callback.Lines(), Lines({"progress 0 Loading scene", "warning Batch: scene - failing",
                                       "warning Batch: scene - raw(2)", "warning Batch: scene - outside",
                                       "progress 100 Loading complete"}));
    // "outside" is absent: an entry whose data lies beyond the stream is warned about before any
    // maker is asked.
    EXPECT_EQ(MadeNames(), Lines({"a", "failing", ""}));
    EXPECT_EQ(static_cast<FakeResource*>(loader.Find("a"))->bytes, "A");
    EXPECT_EQ(loader.Find("scene"), nullptr); // the batch itself is no resource

    loader.UnloadScript(u"<R><Resource type=\"batch\" name=\"scene\" path=\"scene.batch\"/></R>");
    EXPECT_EQ(loader.Find("a"), nullptr);
    EXPECT_EQ(loader.Find("loaded"), nullptr); // named by the batch, so released with it
}

} // namespace
