/*
 * Checks ReadWideString and WriteWideString against a MemoryStream, then against a stub stream
 * that delivers less than it announces. Counts asked for are in char16_t units while the results
 * are in bytes, so the expectations pair the bytes returned with the units, capacity and
 * terminator left in the WideString. The allocation hook adds a limit on how often one read may
 * allocate.
 */
#include "Strevan/Common/widestringio.h"

#include "Strevan/Common/memorystream.h"
#include "support/allocationhook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ReadWideString, RoundTripsThroughAStream)
{
    MemoryStream stream(FilePath(""), 0, 0, 3);
    const WideString text(u"Gr\u00FC\u00DFe \u4E2D");
    // The text has 7 units, so 14 bytes are written: neither a length nor a terminator goes into
    // the stream.
    EXPECT_EQ(WriteWideString(stream, text), text.count * 2);
    EXPECT_EQ(stream.GetSize(), text.count * 2);
    EXPECT_EQ(WriteWideString(stream, WideString()), 0);
    EXPECT_EQ(stream.GetSize(), text.count * 2);

    stream.Seek(0, seekFromStart);
    WideString read;
    EXPECT_EQ(ReadWideString(stream, read, text.count), text.count * 2);
    EXPECT_TRUE(read.Equals(text));
    EXPECT_EQ(read.data[read.count], 0);
}

TEST(ReadWideString, CountIsCappedByTheBytesLeft)
{
    char bytes[4] = {'a', 0, 'b', 0};
    struct Case {
        std::int32_t length, n, expectedResult, expectedCount;
    };
    const Case cases[] = {
        {3, 2, 2, 1},          // a short read: the count is the units read
        {4, 0x7FFFFFFF, 4, 2}, // a damaged length prefix reserves no more than the stream holds
        {4, 2, 4, 2},
    };
    for (const Case& c : cases) {
        MemoryStream stream(bytes, c.length, 3);
        WideString target;
        // Declared outside the block because the hook covers the read alone, yet its count is
        // needed after it.
        long allocations;
        {
            ScopedAllocationHook hook;
            EXPECT_EQ(ReadWideString(stream, target, c.n), c.expectedResult);
            allocations = hook.Calls();
        }
        EXPECT_EQ(target.count, c.expectedCount);
        EXPECT_EQ(target.capacity, c.expectedCount + 1);
        EXPECT_EQ(target.data[target.count], 0);
        EXPECT_LE(allocations, 1);
    }
}

// Claims more bytes than it delivers, as a failing file read does.
class ShortReadStream : public IOStreamBase {
public:
    ShortReadStream() : IOStreamBase(FilePath(""), streamReadable) {}
    std::int32_t Read(void* buffer, std::int32_t n) override
    {
        const std::int32_t delivered = n < 3 ? n : 3;
        std::memset(buffer, 'z', static_cast<std::size_t>(delivered));
        return delivered;
    }
    std::int32_t Write(const void*, std::int32_t) override { return 0; }
    std::int32_t Seek(std::int32_t, std::int32_t) override { return 0; }
    std::int32_t GetPosition() const override { return 0; }
    // With 100 bytes announced, the request for 20 bytes is not capped beforehand; only the result
    // of Read shows that 3 arrived.
    std::int32_t GetSize() const override { return 100; }
    bool IsOpen() const override { return true; }
};

TEST(ReadWideString, ShortReadCountsOnlyWholeUnitsRead)
{
    ShortReadStream stream;
    WideString target;
    EXPECT_EQ(ReadWideString(stream, target, 10), 3);
    EXPECT_EQ(target.count, 1);
    // Bytes one and two form 0x7A7A; the odd third byte must not survive where the terminator
    // belongs.
    EXPECT_EQ(target.data[0], u'\x7A7A');
    EXPECT_EQ(target.data[1], 0);
}

TEST(ReadWideString, NothingAskedLeavesTheTarget)
{
    char bytes[4] = {'a', 0, 'b', 0};
    MemoryStream stream(bytes, 4, 3);
    WideString target(u"kept");
    EXPECT_EQ(ReadWideString(stream, target, 0), 0);
    EXPECT_EQ(ReadWideString(stream, target, -5), 0);
    EXPECT_TRUE(target.Equals(u"kept"));
    EXPECT_EQ(stream.GetPosition(), 0);

    // At the end a positive count does empty the target, unlike a count of zero or less.
    stream.Seek(0, seekFromEnd);
    EXPECT_EQ(ReadWideString(stream, target, 3), 0);
    EXPECT_EQ(target.count, 0);
}

} // namespace
