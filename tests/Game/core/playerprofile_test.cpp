/*
 * Exercises PlayerProfile on profiles built inside each test. A profile holds three ProfileStats
 * blocks, and GetStats() answers the one picked by SetMode, so the counting calls change the block
 * of the current mode. The tests drive the setters and counters and then read the block's fields
 * directly. Where a stray write would matter they compare the whole stored image, using Stored and
 * ReadRecord to go to and from bytes.
 */
#include "Game/core/playerrecords.h"
#include "Game/core/players.h"

#include "Game/core/storedrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every stored byte of a block set to 1 (the name keeps its terminator).
void FillWithOnes(ProfileStats& stats)
{
    // ReadRecord ends the name itself, so the last unit of the name comes back as 0 although its
    // bytes were 1; an int32 field becomes 0x01010101.
    std::vector<std::uint8_t> ones(ProfileStats::storedSize, 1);
    ReadRecord(ones.data(), stats);
}

} // namespace

TEST(PlayerProfile, PlayTimeRunsTheHintTimerDownToMinusOne)
{
    PlayerProfile profile;
    profile.SetHintTimer(60.0f);
    profile.AddPlayTime(500.0f);
    // The timer stops at -1 instead of running on: 60 - 500 gives -1, not -440.
    EXPECT_EQ(profile.GetHintTimer(), -1.0f);
    EXPECT_EQ(profile.GetStats()->chapterPlayTime, 500.0f);
    EXPECT_EQ(profile.GetStats()->scoredPlayTime, 500.0f);
    EXPECT_EQ(profile.GetStats()->lastHintTimerSetting, 60.0f);

    profile.SetHintTimer(0.5f);
    EXPECT_FALSE(profile.IsHintReady());
    profile.AddPlayTime(0.5f);
    // 0.5 - 0.5 lands exactly on 0, and 0 already counts as ready. The times used here have exact
    // float forms, so plain equality holds.
    EXPECT_EQ(profile.GetHintTimer(), 0.0f);
    EXPECT_TRUE(profile.IsHintReady());

    // Using a hint starts the wait anew and counts for the chapter and for the game.
    profile.UseHint();
    EXPECT_EQ(profile.GetHintTimer(), GetHintRechargeSeconds());
    EXPECT_EQ(profile.GetStats()->chapterHintsUsed, 1);
    EXPECT_EQ(profile.GetStats()->gameHintsUsed, 1);
    EXPECT_FALSE(profile.IsHintReady());

    profile.AddTimePenalty(1800.0f);
    // 500 + 0.5 + 1800 = 2300.5: a penalty goes to the scored time only, so the chapter's play
    // time stays at 500.5.
    EXPECT_EQ(profile.GetStats()->scoredPlayTime, 2300.5f);
    EXPECT_EQ(profile.GetStats()->chapterPlayTime, 500.5f);
}

TEST(PlayerProfile, BestTimeKeepsTheSmallestAndZeroIsNone)
{
    PlayerProfile profile;
    // A stored 0 means no time yet, so 90 is taken although it is larger; after that 120 is
    // refused and 60 accepted.
    profile.SetBestTime(4, 90);
    profile.SetBestTime(4, 120);
    EXPECT_EQ(profile.GetStats()->bestHobTimes[4], 90);
    profile.SetBestTime(4, 60);
    EXPECT_EQ(profile.GetStats()->bestHobTimes[4], 60);
    profile.SetBestTime(-1, 5);
    profile.SetBestTime(32, 5);
    for (std::int32_t i = 0; i < ProfileStats::slotCount; ++i)
        EXPECT_EQ(profile.GetStats()->bestHobTimes[i], i == 4 ? 60 : 0) << i;
}

TEST(PlayerProfile, AccuracyOfTheGameCounters)
{
    PlayerProfile profile;
    // With no clicks the answer is 0, so there is no division by zero.
    EXPECT_EQ(profile.GetAccuracyPercent(), 0);
    // The argument marks a miss: false, true, false makes 2 hits in 3 clicks, and 200 / 3 is cut
    // to 66.
    profile.CountHobClick(false);
    profile.CountHobClick(true);
    profile.CountHobClick(false);
    EXPECT_EQ(profile.GetAccuracyPercent(), 66);
    const ProfileStats& stats = *profile.GetStats();
    EXPECT_EQ(stats.chapterHits, 2);
    EXPECT_EQ(stats.chapterClicks, 3);
    EXPECT_EQ(stats.gameHits, 2);
    EXPECT_EQ(stats.gameClicks, 3);

    // A skipped puzzle (true) counts as finished too, hence 2 finished and 1 skipped.
    profile.CountPuzzle(false);
    profile.CountPuzzle(true);
    EXPECT_EQ(stats.chapterPuzzlesFinished, 2);
    EXPECT_EQ(stats.gamePuzzlesFinished, 2);
    EXPECT_EQ(stats.chapterPuzzlesSkipped, 1);
    EXPECT_EQ(stats.gamePuzzlesSkipped, 1);
}

TEST(PlayerProfile, ObjectiveStatesOnlyMoveForward)
{
    PlayerProfile profile;
    profile.MarkStateDone(3);
    profile.MarkStateSeen(3);
    EXPECT_TRUE(profile.IsStateDone(3));
    // IsStateSeen asks for exactly the seen state, so it is false for a state that is done.
    EXPECT_FALSE(profile.IsStateSeen(3));

    profile.MarkStateSeen(7);
    EXPECT_TRUE(profile.IsStateSeen(7));
    profile.MarkStateDone(7);
    EXPECT_TRUE(profile.IsStateDone(7));

    profile.MarkStateSeen(128);
    profile.MarkStateDone(-1);
    EXPECT_FALSE(profile.IsStateSeen(128));
    EXPECT_FALSE(profile.IsStateDone(-1));
}

TEST(PlayerProfile, IndexedAccessorsIgnoreIndexesOutsideTheirRange)
{
    PlayerProfile profile;
    for (std::int32_t index : {-1, 32}) {
        profile.SetHobValue(index, 3.0f);
        profile.SetPuzzleValue(index, 3.0f);
        EXPECT_EQ(profile.GetHobValue(index), 0.0f);
        EXPECT_EQ(profile.GetPuzzleValue(index), 0.0f);
    }
    profile.SetTutorialFlag(16, true);
    EXPECT_FALSE(profile.GetTutorialFlag(16));
    // Comparing every stored byte shows that the refused writes did not land in a neighbouring
    // field either.
    EXPECT_EQ(Stored(*profile.GetStats()), Stored(ProfileStats{}));

    profile.SetHobValue(31, 2.5f);
    profile.SetPuzzleValue(0, 0.25f);
    profile.SetTutorialFlag(15, true);
    EXPECT_EQ(profile.GetHobValue(31), 2.5f);
    EXPECT_EQ(profile.GetPuzzleValue(0), 0.25f);
    EXPECT_TRUE(profile.GetTutorialFlag(15));
    profile.GetStats()->tutorialFlags[14] = 2; // only 1 reads as set
    EXPECT_FALSE(profile.GetTutorialFlag(14));
}

TEST(PlayerProfile, ResetStatsClearsTheChapterOrTheWholeGame)
{
    // Stored byte ranges cleared for any chapter, and for chapter 0 only.
    const std::vector<std::pair<int, int>> chapterFields = {{64, 88}, {124, 132}};
    // Ranges are half-open byte offsets. What they leave out, such as the best times from 404 and
    // the tutorial flags from 539, must survive even a reset of the whole game.
    const std::vector<std::pair<int, int>> gameFields = {{88, 124}, {132, 144}, {148, 404}, {555, 683}};
    struct Case {
        std::int32_t chapter;
        std::int32_t stored;
        bool wholeGame;
    };
    // A chapter above 6 is stored as 6 and a negative one as 0, and the negative one resets the
    // whole game just as 0 does.
    for (const Case c : {Case{3, 3, false}, Case{9, 6, false}, Case{0, 0, true}, Case{-2, 0, true}}) {
        SCOPED_TRACE(c.chapter);
        PlayerProfile profile;
        FillWithOnes(*profile.GetStats());
        profile.ResetStats(c.chapter);

        std::vector<std::uint8_t> expected(ProfileStats::storedSize, 1);
        expected[2 * playerNameUnits - 1] = expected[2 * playerNameUnits - 2] = 0;
        auto clear = [&expected](const std::vector<std::pair<int, int>>& ranges) {
            for (auto [from, to] : ranges)
                std::fill(expected.begin() + from, expected.begin() + to, 0);
        };
        clear(chapterFields);
        if (c.wholeGame)
            clear(gameFields);
        // The chapter lies in bytes 128 to 131, so it must be set after the range 124 to 132 is
        // cleared.
        StoreInt32(expected.data() + 128, c.stored);
        EXPECT_EQ(Stored(*profile.GetStats()), expected);
    }
}

TEST(PlayerProfile, CreateNamesAllThreeBlocksAndKeepsTheProgress)
{
    PlayerProfile profile;
    // With mode 2 the next line writes to the third block, which Create must renew too.
    profile.SetMode(2);
    profile.GetStats()->playsStarted = 4;
    profile.progressSizes[1] = 3;
    profile.progress.Reserve(3);
    std::memcpy(profile.progress.data, "abc", 3);
    profile.progress.count = 3;

    profile.Create(u"Abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(profile.GetMode(), 0);
    EXPECT_EQ(profile.GetStats(), &profile.stats[0]);
    for (const ProfileStats& block : profile.stats) {
        EXPECT_EQ(std::u16string(block.name), u"Abcdefghijklmnopqrs");
        EXPECT_EQ(block.active, 1);
        EXPECT_EQ(block.playsStarted, 0);
    }
    EXPECT_EQ(profile.progressSizes[1], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(profile.progress.data), 3), "abc");

    profile.SetMode(1);
    EXPECT_TRUE(profile.IsNotExtrasMode());
    profile.CountPlayStart();
    profile.AddTotalTime(2.0f);
    EXPECT_EQ(profile.stats[1].playsStarted, 1);
    EXPECT_EQ(profile.stats[1].timeSincePlayStart, 2.0f);
    EXPECT_EQ(profile.stats[0].playsStarted, 0);
    profile.SetMode(2);
    EXPECT_FALSE(profile.IsNotExtrasMode());

    profile.Clear();
    EXPECT_FALSE(profile.IsActive());
    EXPECT_EQ(profile.GetMode(), 0);
    EXPECT_EQ(profile.progressSizes[1], 0);
}
