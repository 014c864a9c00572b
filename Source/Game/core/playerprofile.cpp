/*
 * Keeps one player's statistics in a block per game mode and does the counting, timing and flag
 * work on the block that current points at. SetMode moves that pointer and so decides which mode
 * later calls read and change; Clear and Create go back to mode 0. Changes stay in memory until
 * the players are saved. An index outside its table is ignored on writing and gives 0 or false on
 * reading.
 */
#include "Game/core/playerrecords.h"
#include "Game/core/players.h"

#include <algorithm>

namespace {

// 0 <= index < count.
bool IsValidIndex(std::int32_t index, std::int32_t count)
{
    // As unsigned, -1 becomes 4294967295, so one comparison refuses negative indexes too.
    return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(count);
}

} // namespace

PlayerProfile::PlayerProfile()
{
    // Also gives current its first target; the other methods use that pointer without checking it.
    Clear();
}

void PlayerProfile::Clear()
{
    for (ProfileStats& block : stats)
        block = ProfileStats{};
    SetMode(0);
    std::fill(std::begin(progressSizes), std::end(progressSizes), 0);
    progress.count = 0;
}

void PlayerProfile::Create(const char16_t* name)
{
    // Every mode gets the name and the active mark, so both can be read whichever mode is current.
    for (ProfileStats& block : stats) {
        block = ProfileStats{};
        CopyPlayerName(block.name, name);
        block.active = 1;
    }
    SetMode(0);
}

// newMode is not checked and must be a valid index into stats.
void PlayerProfile::SetMode(std::int32_t newMode)
{
    mode = newMode;
    current = &stats[newMode];
}

void PlayerProfile::SetDifficulty(std::int32_t difficulty)
{
    current->difficulty = difficulty;
}

std::int32_t PlayerProfile::GetDifficulty() const
{
    return current->difficulty;
}

void PlayerProfile::AddTotalTime(float seconds)
{
    current->timeSincePlayStart += seconds;
}

void PlayerProfile::CountPlayStart()
{
    current->timeSincePlayStart = 0.0f;
    ++current->playsStarted;
}

void PlayerProfile::AddPlayTime(float seconds)
{
    current->chapterPlayTime += seconds;
    current->scoredPlayTime += seconds;
    // The hint timer runs down with play and stops at -1: 0.5 left after a step of 3 seconds gives
    // -2.5, stored as -1.
    current->hintTimer -= seconds;
    if (current->hintTimer < -1.0f)
        current->hintTimer = -1.0f;
}

// Adds to the scored time alone; the chapter's play time and the hint timer do not move.
void PlayerProfile::AddTimePenalty(float seconds)
{
    current->scoredPlayTime += seconds;
}

// Restarts the wait that AddPlayTime runs down. Readiness is not checked here; that is what
// IsHintReady is for.
void PlayerProfile::UseHint()
{
    current->hintTimer = GetHintRechargeSeconds();
    ++current->chapterHintsUsed;
    ++current->gameHintsUsed;
}

bool PlayerProfile::IsHintReady() const
{
    return current->hintTimer <= 0.0f;
}

float PlayerProfile::GetHintTimer() const
{
    return current->hintTimer;
}

void PlayerProfile::SetHintTimer(float seconds)
{
    current->hintTimer = seconds;
    current->lastHintTimerSetting = seconds;
}

// A miss raises only the clicks, so hits stay at or below clicks and the accuracy cannot pass 100
// through this method.
void PlayerProfile::CountHobClick(bool miss)
{
    ++current->chapterClicks;
    ++current->gameClicks;
    if (!miss) {
        ++current->chapterHits;
        ++current->gameHits;
    }
}

void PlayerProfile::CountPuzzle(bool skipped)
{
    ++current->chapterPuzzlesFinished;
    ++current->gamePuzzlesFinished;
    if (skipped) {
        ++current->chapterPuzzlesSkipped;
        ++current->gamePuzzlesSkipped;
    }
}

std::int32_t PlayerProfile::GetAccuracyPercent() const
{
    if (current->gameClicks <= 0)
        return 0;
    // Rounds down: 7 hits in 9 clicks give 700 / 9 = 77. The product is taken in 64 bits because
    // hits * 100 could overflow 32.
    return static_cast<std::int32_t>(std::int64_t{current->gameHits} * 100 / current->gameClicks);
}

void PlayerProfile::SetHobValue(std::int32_t index, float seconds)
{
    if (IsValidIndex(index, ProfileStats::slotCount))
        current->hobTimes[index] = seconds;
}

float PlayerProfile::GetHobValue(std::int32_t index) const
{
    return IsValidIndex(index, ProfileStats::slotCount) ? current->hobTimes[index] : 0.0f;
}

void PlayerProfile::SetBestTime(std::int32_t index, std::int32_t seconds)
{
    if (!IsValidIndex(index, ProfileStats::slotCount))
        return;
    std::int32_t& best = current->bestHobTimes[index];
    // 0 means no time yet. With 95 stored, 120 changes nothing and 80 replaces it.
    if (best == 0 || seconds < best)
        best = seconds;
}

void PlayerProfile::SetPuzzleValue(std::int32_t index, float value)
{
    if (IsValidIndex(index, ProfileStats::slotCount))
        current->puzzleValues[index] = value;
}

float PlayerProfile::GetPuzzleValue(std::int32_t index) const
{
    return IsValidIndex(index, ProfileStats::slotCount) ? current->puzzleValues[index] : 0.0f;
}

void PlayerProfile::SetJournalPage(std::int32_t page)
{
    current->journalPage = page;
}

std::int32_t PlayerProfile::GetJournalPage() const
{
    return current->journalPage;
}

void PlayerProfile::SetJournalEntriesKnown(std::int32_t count)
{
    current->journalEntriesKnown = count;
}

std::int32_t PlayerProfile::GetJournalEntriesKnown() const
{
    return current->journalEntriesKnown;
}

void PlayerProfile::SetJournalEntriesRead(std::int32_t count)
{
    current->journalEntriesRead = count;
}

std::int32_t PlayerProfile::GetJournalEntriesRead() const
{
    return current->journalEntriesRead;
}

void PlayerProfile::SetExtrasPosition(float position)
{
    current->extrasPosition = position;
}

std::int32_t PlayerProfile::GetChapter() const
{
    return current->chapter;
}

void PlayerProfile::SetTutorialFlag(std::int32_t index, bool done)
{
    if (IsValidIndex(index, ProfileStats::tutorialFlagCount))
        current->tutorialFlags[index] = done ? 1 : 0;
}

bool PlayerProfile::GetTutorialFlag(std::int32_t index) const
{
    return IsValidIndex(index, ProfileStats::tutorialFlagCount) && current->tutorialFlags[index] == 1;
}

void PlayerProfile::MarkStateSeen(std::int32_t index)
{
    // Moves on only from hidden, so seeing an objective again cannot take a done one back.
    if (IsValidIndex(index, ProfileStats::objectiveCount) && current->objectiveStates[index] == ProfileStats::objectiveHidden)
        current->objectiveStates[index] = ProfileStats::objectiveSeen;
}

void PlayerProfile::MarkStateDone(std::int32_t index)
{
    if (IsValidIndex(index, ProfileStats::objectiveCount) && current->objectiveStates[index] < ProfileStats::objectiveDone)
        current->objectiveStates[index] = ProfileStats::objectiveDone;
}

bool PlayerProfile::IsStateSeen(std::int32_t index) const
{
    // An exact match: a done objective no longer counts as seen, so a caller who wants either
    // state has to ask both.
    return IsValidIndex(index, ProfileStats::objectiveCount) && current->objectiveStates[index] == ProfileStats::objectiveSeen;
}

bool PlayerProfile::IsStateDone(std::int32_t index) const
{
    return IsValidIndex(index, ProfileStats::objectiveCount) && current->objectiveStates[index] == ProfileStats::objectiveDone;
}

// Starts a chapter: its own counters are cleared for any chapter, the whole game's only for
// chapter 0. Difficulty, best times and tutorial flags are kept in both cases.
void PlayerProfile::ResetStats(std::int32_t chapter)
{
    ProfileStats& s = *current;
    s.reserved124 = 0;
    // A negative chapter becomes 0 and therefore also clears the whole game's values below.
    s.chapter = std::clamp(chapter, 0, ProfileStats::lastChapter);
    s.chapterPlayTime = 0.0f;
    s.chapterHits = 0;
    s.chapterClicks = 0;
    s.chapterHintsUsed = 0;
    s.chapterPuzzlesFinished = 0;
    s.chapterPuzzlesSkipped = 0;
    if (s.chapter != 0)
        return;
    s.lastHintTimerSetting = 0.0f;
    s.hintTimer = 0.0f;
    s.scoredPlayTime = 0.0f;
    s.reserved92 = 0;
    s.gameHits = 0;
    s.gameClicks = 0;
    s.gameHintsUsed = 0;
    s.gamePuzzlesFinished = 0;
    s.gamePuzzlesSkipped = 0;
    s.journalPage = 0;
    s.journalEntriesKnown = 0;
    s.journalEntriesRead = 0;
    std::fill(std::begin(s.puzzleValues), std::end(s.puzzleValues), 0.0f);
    std::fill(std::begin(s.hobTimes), std::end(s.hobTimes), 0.0f);
    std::fill(std::begin(s.objectiveStates), std::end(s.objectiveStates), ProfileStats::objectiveHidden);
}
