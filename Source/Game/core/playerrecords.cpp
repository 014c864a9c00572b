/*
 * Turns options, high score rows and profile statistics into bytes and back. One Visit function
 * per record lists its fields, and a RecordWriter or a RecordReader is passed through it, so both
 * directions share one order. A field's offset comes only from the sizes of the fields visited
 * before it; moving, adding or dropping one shifts everything behind it in the stored entries.
 * Neither class checks bounds, so the caller must supply a buffer of the record's full stored
 * size.
 */
#include "Game/core/playerrecords.h"

#include <bit>
#include <cstring>

namespace {

// Visits the fields of a record in stored order; the same walk writes and reads.
class RecordWriter {
public:
    explicit RecordWriter(std::uint8_t* out) : at_(out) {}

    void Int32(std::int32_t value)
    {
        StoreInt32(at_, value);
        at_ += 4;
    }
    // The float's bits are stored as an integer, so reading gives back exactly the same value.
    void Float(float value) { Int32(std::bit_cast<std::int32_t>(value)); }
    void Byte(std::uint8_t value) { *at_++ = value; }
    void Name(const char16_t* name)
    {
        for (std::int32_t i = 0; i < playerNameUnits; ++i) {
            *at_++ = static_cast<std::uint8_t>(name[i]);
            *at_++ = static_cast<std::uint8_t>(name[i] >> 8);
        }
    }

private:
    std::uint8_t* at_;
};

class RecordReader {
public:
    explicit RecordReader(const std::uint8_t* in) : at_(in) {}

    // Takes a reference where the writer takes a value; this lets the same Visit function fill a
    // record here and read a const one there.
    void Int32(std::int32_t& value)
    {
        value = LoadInt32(at_);
        at_ += 4;
    }
    void Float(float& value)
    {
        std::int32_t bits;
        Int32(bits);
        value = std::bit_cast<float>(bits);
    }
    void Byte(std::uint8_t& value) { value = *at_++; }
    void Name(char16_t* name)
    {
        for (std::int32_t i = 0; i < playerNameUnits; ++i, at_ += 2)
            name[i] = static_cast<char16_t>(at_[0] | at_[1] << 8);
        name[playerNameUnits - 1] = 0;
    }

private:
    const std::uint8_t* at_;
};

// Options, row and statistics walks; Record is the record or its const form.
template <class Fields, class Record>
void VisitOptions(Fields& f, Record& o)
{
    // Reserved values are carried through as well: they hold their place in the layout and come
    // back unchanged on the next save.
    for (auto& value : o.reserved)
        f.Int32(value);
    f.Int32(o.launchCount);
    f.Int32(o.profileIndex);
    f.Float(o.musicVolume);
    f.Float(o.soundVolume);
    f.Float(o.ambientVolume);
    f.Float(o.voiceVolume);
    f.Byte(o.wideScreen);
    f.Byte(o.fullScreen);
    f.Byte(o.cursorOption);
    f.Byte(o.optionFlag5);
    f.Byte(o.extrasUnlocked);
    f.Byte(o.lowDetail);
    for (auto& value : o.reservedTail)
        f.Byte(value);
}

template <class Fields, class Record>
void VisitRow(Fields& f, Record& r)
{
    f.Name(r.name);
    f.Int32(r.score);
    f.Int32(r.percent);
}

// The numbers in the reserved names match the byte offsets, which helps in checking a change: from
// reserved52 up to reserved92 there are ten fields of four bytes, 40 in all.
template <class Fields, class Record>
void VisitStats(Fields& f, Record& s)
{
    f.Name(s.name);
    f.Byte(s.active);
    for (auto& value : s.reserved41)
        f.Byte(value);
    f.Int32(s.playsStarted);
    f.Float(s.timeSincePlayStart);
    f.Int32(s.reserved52);
    f.Int32(s.completedGames);
    f.Int32(s.difficulty);
    f.Float(s.chapterPlayTime);
    f.Int32(s.chapterHits);
    f.Int32(s.chapterClicks);
    f.Int32(s.chapterHintsUsed);
    f.Int32(s.chapterPuzzlesFinished);
    f.Int32(s.chapterPuzzlesSkipped);
    f.Float(s.scoredPlayTime);
    f.Int32(s.reserved92);
    f.Int32(s.gameHits);
    f.Int32(s.gameClicks);
    f.Int32(s.gameHintsUsed);
    f.Int32(s.gamePuzzlesFinished);
    f.Int32(s.gamePuzzlesSkipped);
    f.Float(s.hintTimer);
    f.Float(s.lastHintTimerSetting);
    f.Int32(s.reserved124);
    f.Int32(s.chapter);
    f.Int32(s.journalPage);
    f.Int32(s.journalEntriesKnown);
    f.Int32(s.journalEntriesRead);
    f.Float(s.extrasPosition);
    for (auto& value : s.puzzleValues)
        f.Float(value);
    for (auto& value : s.hobTimes)
        f.Float(value);
    for (auto& value : s.bestHobTimes)
        f.Int32(value);
    for (auto& value : s.reserved532)
        f.Byte(value);
    f.Byte(s.tutorialAnswered);
    f.Byte(s.reserved536);
    f.Byte(s.gameCompleted);
    f.Byte(s.bonusCompleted);
    for (auto& value : s.tutorialFlags)
        f.Byte(value);
    for (auto& value : s.objectiveStates)
        f.Byte(value);
    for (auto& value : s.reservedTail)
        f.Byte(value);
}

} // namespace

void WriteRecord(const PlayerOptions& options, std::uint8_t* out)
{
    RecordWriter writer(out);
    VisitOptions(writer, options);
}

void WriteRecord(const HighScoreRow& row, std::uint8_t* out)
{
    RecordWriter writer(out);
    VisitRow(writer, row);
}

void WriteRecord(const ProfileStats& stats, std::uint8_t* out)
{
    RecordWriter writer(out);
    VisitStats(writer, stats);
}

void ReadRecord(const std::uint8_t* in, PlayerOptions& options)
{
    RecordReader reader(in);
    VisitOptions(reader, options);
}

void ReadRecord(const std::uint8_t* in, HighScoreRow& row)
{
    RecordReader reader(in);
    VisitRow(reader, row);
}

void ReadRecord(const std::uint8_t* in, ProfileStats& stats)
{
    RecordReader reader(in);
    VisitStats(reader, stats);
}

// Shifts instead of copying memory, so the byte order does not depend on the machine: 0x12345678
// is stored as 78 56 34 12.
void StoreInt32(std::uint8_t* out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::int32_t i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t LoadInt32(const std::uint8_t* in)
{
    // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not
    // pass through an int's sign bit.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
                                     static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24);
}

void CopyPlayerName(char16_t* target, const char16_t* name)
{
    std::int32_t n = 0;
    for (; name && n < playerNameUnits - 1 && name[n]; ++n)
        target[n] = name[n];
    // n is at most 19 here, so at least one terminator is written. Clearing the whole rest also
    // keeps units of an earlier, longer name out of the stored record.
    std::memset(target + n, 0, static_cast<std::size_t>(playerNameUnits - n) * sizeof(char16_t));
}

bool PlayerNameEquals(const char16_t* stored, const char16_t* text)
{
    const char16_t* other = text ? text : u"";
    for (std::int32_t i = 0; i < playerNameUnits; ++i) {
        // A shorter text differs at its terminator and returns here, so the loop does not read
        // past its end.
        if (stored[i] != other[i])
            return false;
        if (stored[i] == 0)
            return true;
    }
    // All 20 units matched without a terminator, which does not count as a stored name.
    return false;
}
