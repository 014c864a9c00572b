/*
 * Drives an in-memory stream over two kinds of storage: a buffer it owns and grows, and one lent
 * by the caller whose size is fixed. Position and size are separate, so a seek may pass the end;
 * reads there give nothing, and a write there extends an owned buffer with zeros in the gap. Reads
 * and writes return the number of bytes moved, which may be fewer than asked. Invalid sizes raise
 * an exception that ends the process, so those cases run as death tests.
 */
#include "Strevan/Common/memorystream.h"

#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// An owned-buffer stream as the game builds them: no limit, read and write.
MemoryStream OwnedStream(std::int32_t initialCapacity = 0)
{
    // The 0 after the initial capacity is the maximum size and means no limit.
    return MemoryStream(FilePath("mem"), initialCapacity, 0, streamReadable | streamWritable);
}

std::string ReadAll(MemoryStream& stream)
{
    stream.Seek(0, seekFromStart);
    std::string bytes(static_cast<std::size_t>(stream.GetSize()), '\0');
    EXPECT_EQ(stream.Read(bytes.data(), stream.GetSize()), stream.GetSize());
    return bytes;
}

TEST(MemoryStream, OwnedBufferAtLeastDoublesWhenAWritePassesItsEnd)
{
    MemoryStream stream = OwnedStream();
    EXPECT_EQ(stream.buffer.capacity, 0);
    EXPECT_EQ(stream.Write("0123456789", 10), 10);
    EXPECT_EQ(stream.GetSize(), 10);
    EXPECT_EQ(stream.GetPosition(), 10);
    // The first write needs 10 and doubling 0 gives less, so the capacity is exactly 10; the next
    // needs 12 and gets 20.
    EXPECT_EQ(stream.buffer.capacity, 10);
    EXPECT_EQ(stream.Write("ab", 2), 2);
    EXPECT_EQ(stream.buffer.capacity, 20);
    EXPECT_EQ(stream.GetSize(), 12);

    char bytes[20] = {};
    EXPECT_EQ(stream.Seek(0, seekFromStart), 0);
    EXPECT_EQ(stream.Read(bytes, 20), 12);
    EXPECT_EQ(std::string(bytes, 12), "0123456789ab");
    EXPECT_TRUE(stream.IsEnd());
    EXPECT_EQ(stream.Read(bytes, 1), 0);
}

TEST(MemoryStream, ReserveTakesRoomWithinTheMaximumOnly)
{
    MemoryStream stream = OwnedStream();
    stream.Reserve(100);
    EXPECT_EQ(stream.buffer.capacity, 100);
    const char* before = stream.buffer.data;
    for (int i = 0; i < 10; ++i)
        stream.Write("0123456789", 10);
    EXPECT_EQ(stream.buffer.data, before); // never moved
    EXPECT_EQ(stream.GetSize(), 100);

    MemoryStream limited(FilePath("mem"), 0, 40, streamReadable | streamWritable);
    limited.Reserve(100);
    EXPECT_EQ(limited.buffer.capacity, 40);

    char bytes[8] = {};
    MemoryStream caller(bytes, sizeof bytes, streamReadable | streamWritable);
    caller.Reserve(100);
    EXPECT_EQ(caller.Bytes(), bytes);
    // A lent buffer can't be enlarged, so Reserve leaves it in place and the stream's own buffer
    // stays empty.
    EXPECT_EQ(caller.buffer.capacity, 0);
}

TEST(MemoryStream, SeekOrigins)
{
    MemoryStream stream = OwnedStream();
    stream.Write("0123456789", 10);
    struct Case {
        std::int32_t from, offset, origin, expected;
    };
    // The stream holds 10 bytes. A negative result becomes 0 (2 - 3), counting back by -20 goes
    // forward to 10 + 20 = 30, and a sum too big for 32 bits stops at INT32_MAX.
    const Case cases[] = {
        {0, 4, seekFromEnd, 6}, // counts back from the end
        {2, -3, seekFromPosition, 0},
        {2, 3, seekFromPosition, 5},
        {7, 50, seekFromStart, 50}, // no upper bound
        {7, -5, seekFromStart, 0},
        {7, 4, 0, 7},               // unknown origin keeps the position
        {7, -20, seekFromEnd, 30},
        {INT32_MAX, INT32_MAX, seekFromPosition, INT32_MAX},
    };
    for (const Case& c : cases) {
        stream.Seek(c.from, seekFromStart);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.from << " " << c.offset << " " << c.origin;
        EXPECT_EQ(stream.GetPosition(), c.expected);
    }
}

TEST(MemoryStream, ReadPastTheEndReturnsNothing)
{
    MemoryStream stream = OwnedStream();
    stream.Write("0123456789", 10);
    char bytes[4] = {};
    stream.Seek(50, seekFromStart);
    EXPECT_EQ(stream.Read(bytes, 1), 0);
    EXPECT_TRUE(stream.IsEnd());
    EXPECT_EQ(stream.GetPosition(), 50);
    stream.Seek(8, seekFromStart);
    EXPECT_FALSE(stream.IsEnd());
    // Only bytes 8 and 9 are left, so the small array is enough. Position plus count would
    // overflow 32 bits here, so the count has to be limited by what remains.
    EXPECT_EQ(stream.Read(bytes, INT32_MAX), 2);
    EXPECT_EQ(std::string(bytes, 2), "89");
    EXPECT_EQ(stream.Read(bytes, 0), 0);
    stream.Seek(0, seekFromStart);
    EXPECT_EQ(stream.Read(bytes, -1), 0);
    EXPECT_EQ(stream.Write(bytes, -1), 0);
    EXPECT_EQ(stream.Write(bytes, 0), 0);
    EXPECT_EQ(stream.GetPosition(), 0);
}

TEST(MemoryStream, CallerBufferKeepsItsSize)
{
    char bytes[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    MemoryStream stream(bytes, 8, streamReadable | streamWritable);
    EXPECT_STREQ(stream.GetName(), "");
    EXPECT_EQ(stream.maxSize, 8);
    stream.Seek(6, seekFromStart);
    // From position 6 only two of the four bytes fit; the position is then 8 and further writes
    // return 0.
    EXPECT_EQ(stream.Write("1234", 4), 2);
    EXPECT_EQ(std::string(bytes, 8), "abcdef12");
    EXPECT_EQ(stream.GetSize(), 8);
    EXPECT_EQ(stream.Write("5", 1), 0);
    stream.Seek(20, seekFromStart);
    EXPECT_EQ(stream.Write("5", 1), 0);
    EXPECT_EQ(stream.GetSize(), 8);
}

TEST(MemoryStream, MaximumSizeCutsWrites)
{
    MemoryStream stream(FilePath(""), 0, 6, streamReadable | streamWritable);
    EXPECT_EQ(stream.Write("0123", 4), 4);
    EXPECT_EQ(stream.Write("4567", 4), 2);
    EXPECT_EQ(stream.GetSize(), 6);
    // Doubling 4 would give 8, but the maximum caps the capacity as well as the size.
    EXPECT_EQ(stream.buffer.capacity, 6);
    EXPECT_EQ(stream.Write("8", 1), 0);
    EXPECT_EQ(ReadAll(stream), "012345");
}

TEST(MemoryStream, SetSizeTruncatesAndAppendKeepsEveryKeptByte)
{
    MemoryStream stream = OwnedStream();
    stream.Write("0123456789", 10);
    stream.SetSize(4);
    EXPECT_EQ(stream.GetSize(), 4);
    // The position was 10 and is pulled back to the new size, so the next write follows directly
    // on the kept bytes. A position within the new size, like 2 below, stays.
    EXPECT_EQ(stream.GetPosition(), 4);
    stream.Write("xy", 2);
    EXPECT_EQ(ReadAll(stream), "0123xy");

    stream.Seek(2, seekFromStart);
    stream.SetSize(4);
    EXPECT_EQ(stream.GetPosition(), 2);
    stream.SetSize(0);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.GetSize(), 0);
}

TEST(MemoryStream, GainedBytesReadAsZero)
{
    MemoryStream grown = OwnedStream(16);
    // A non-zero pattern, so that bytes gained without being cleared would show.
    std::memset(grown.buffer.data, 0x5A, 16);
    grown.Write("ab", 2);
    grown.SetSize(6);
    EXPECT_EQ(ReadAll(grown), std::string("ab\0\0\0\0", 6));

    MemoryStream gap = OwnedStream();
    gap.Write("0123456789", 10);
    gap.SetSize(3); // the old bytes stay in the buffer
    gap.Seek(6, seekFromStart);
    // The write lands at 6 while the size is 3, so bytes 3 to 5 must be cleared of the old digits.
    EXPECT_EQ(gap.Write("z", 1), 1);
    EXPECT_EQ(gap.GetSize(), 7);
    EXPECT_EQ(ReadAll(gap), std::string("012\0\0\0z", 7));
}

TEST(MemoryStream, SetSizeRejectsInvalidSizes)
{
    // All three cases expect this text, path and final number included, so a change to either in
    // the raised message has to be made here too.
    const char* expected = "raised 0xE0000001 MemoryStream::SetSize > invalid size @ Source/Strevan/Common/memorystream:176";
    // The statement runs in a child process, so the filter set inside it leaves this process
    // alone.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            OwnedStream().SetSize(-1);
        },
        testing::ExitedWithCode(raisedExitCode), expected);
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            MemoryStream(FilePath(""), 0, 8, 3).SetSize(9);
        },
        testing::ExitedWithCode(raisedExitCode), expected);
    // For a lent buffer a size of 0 is a real limit, whereas a maximum of 0 for an owned one means
    // none.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            char none = 0;
            MemoryStream(&none, 0, 3).SetSize(1);
        },
        testing::ExitedWithCode(raisedExitCode), expected);

    // The maximum itself is allowed: 8 passes where 9 raises.
    MemoryStream bounded(FilePath(""), 0, 8, 3);
    bounded.SetSize(8);
    EXPECT_EQ(bounded.GetSize(), 8);
}

TEST(MemoryStream, ModeAndName)
{
    MemoryStream readOnly(FilePath("save/game.sav"), 0, 0, streamReadable);
    // The name comes back with a backslash in place of the forward slash.
    EXPECT_STREQ(readOnly.GetName(), "save\\game.sav");
    EXPECT_TRUE(readOnly.CanRead());
    EXPECT_FALSE(readOnly.CanWrite());
    EXPECT_TRUE(readOnly.IsOpen());
    MemoryStream writeOnly(FilePath(""), 0, 0, streamWritable);
    EXPECT_FALSE(writeOnly.CanRead());
    EXPECT_TRUE(writeOnly.CanWrite());
}

} // namespace
