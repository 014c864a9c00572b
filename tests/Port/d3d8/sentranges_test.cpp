// The parts of a buffer a draw must send: what it reads less what was sent since the
// buffer changed.
#include "Port/d3d8/sentranges.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using port::d3d8::SentRanges;
using Range = std::pair<std::size_t, std::size_t>;

// SendMissing also records the read as sent, so the tests use Send both to build up earlier reads
// and to get the pieces of the read under test, in callback order.
std::vector<Range> Send(SentRanges& sent, Range read)
{
    std::vector<Range> pieces;
    sent.SendMissing(read.first, read.second, [&](std::size_t from, std::size_t to) { pieces.emplace_back(from, to); });
    return pieces;
}

TEST(SentRanges, ADrawSendsOnlyTheGapsOfWhatItReads)
{
    struct Case {
        const char* what;
        std::vector<Range> earlier;
        Range read;
        std::vector<Range> sent;
    };
    // Ranges are half-open: with 0 to 10 and 20 to 30 sent, a read of 5 to 25 lacks just 10 to 20.
    // Pieces are expected in ascending order, whatever the order of the earlier reads.
    const Case cases[] = {
        {"nothing sent yet", {}, {0, 10}, {{0, 10}}},
        {"all sent before", {{0, 10}}, {0, 10}, {}},
        {"inside a sent range", {{0, 30}}, {10, 20}, {}},
        {"around a sent range", {{10, 20}}, {0, 30}, {{0, 10}, {20, 30}}},
        {"between two sent ranges", {{0, 10}, {20, 30}}, {5, 25}, {{10, 20}}},
        {"ranges that touch merge", {{0, 10}, {10, 20}}, {0, 20}, {}},
        {"reads sent in any order", {{40, 50}, {0, 10}, {20, 30}}, {0, 50}, {{10, 20}, {30, 40}}},
        {"past every sent range", {{0, 10}}, {15, 25}, {{15, 25}}},
        {"an empty read", {}, {5, 5}, {}},
    };
    for (const Case& c : cases) {
        SentRanges sent;
        for (const Range& range : c.earlier)
            Send(sent, range);
        EXPECT_EQ(Send(sent, c.read), c.sent) << c.what;
    }
}

TEST(SentRanges, ChangedContentsAreSentAgain)
{
    SentRanges sent;
    Send(sent, {0, 100});
    sent.Clear();
    // Without the Clear this read would lie inside 0 to 100 and send nothing.
    EXPECT_EQ(Send(sent, {20, 40}), (std::vector<Range>{{20, 40}}));
}

} // namespace
