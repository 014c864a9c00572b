#pragma once
// Drifting clouds and puffs end when their lives run out and start afresh at once, waiting a
// while before they show again. PlayRenewals plays a pool of them for the seconds given, a
// frame at a time, and checks every record that started afresh in a frame: its new life
// within its range and its wait (a negative age) at most the longest; it fails when a record
// starts afresh before its life has run out or stays on after it, and hands each fresh
// record to the caller's own check. It answers how many times each record started afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

struct RenewedLife {
    float shortest, longest; // seconds of life, the longest not reached
    float longestWait;       // seconds
};

// pool: records by index (count, operator[]); age and life read a record's; play(frame)
// plays one frame; check(record) checks a fresh record further.
template <class Pool, class Age, class Life, class Play, class Check>
std::vector<std::int32_t> PlayRenewals(const Pool& pool, Age age, Life life, RenewedLife lives, float seconds,
                                       float frame, Play play, Check check)
{
    using Record = std::decay_t<decltype(pool[0])>;
    std::vector<Record> before(static_cast<std::size_t>(pool.count));
    std::vector<std::int32_t> renewals(before.size());
    for (float played = 0; played < seconds; played += frame) {
        for (std::size_t i = 0; i < before.size(); ++i)
            before[i] = pool[static_cast<std::int32_t>(i)];
        play(frame);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const Record& record = pool[static_cast<std::int32_t>(i)];
            const bool ended = age(before[i]) + frame >= life(before[i]);
            EXPECT_EQ(life(record) != life(before[i]), ended) << "record " << i << " at " << played << " s";
            if (!ended)
                continue;
            ++renewals[i];
            SCOPED_TRACE("record " + std::to_string(i) + " started afresh at " + std::to_string(played) + " s");
            EXPECT_GE(life(record), lives.shortest);
            EXPECT_LT(life(record), lives.longest);
            EXPECT_GE(age(record), -lives.longestWait);
            EXPECT_LT(age(record), 0);
            check(record);
        }
    }
    return renewals;
}
