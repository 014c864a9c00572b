/*
 * Pins the stored byte layout of the player records and the rules for their names. WriteRecord
 * turns a record into bytes, which are checked at fixed offsets; ReadRecord then has to take them
 * back so that a second write gives the same bytes. A field that moved would make records saved
 * earlier read wrongly.
 */
#include "Game/core/playerrecords.h"

#include "Game/core/storedrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return LoadInt32(bytes.data() + offset);
}

} // namespace

TEST(WriteRecord, OptionsFieldsAtTheirOffsets)
{
    PlayerOptions options = {};
    options.reserved[2] = -7;
    // Four different bytes, so that a swapped byte order would show.
    options.launchCount = 0x01020304;
    options.profileIndex = 2;
    options.musicVolume = 0.5f;
    options.voiceVolume = 0.25f;
    options.wideScreen = 1;
    options.fullScreen = 2;
    options.cursorOption = 3;
    options.optionFlag5 = 4;
    options.extrasUnlocked = 5;
    options.lowDetail = 6;
    options.reservedTail[73] = 9;
    const std::vector<std::uint8_t> bytes = Stored(options);

    EXPECT_EQ(Int32At(bytes, 8), -7);
    EXPECT_EQ(bytes[12], 0x04); // little-endian
    EXPECT_EQ(bytes[15], 0x01);
    EXPECT_EQ(Int32At(bytes, 16), 2);
    // Floats are compared by their IEEE 754 bits: 0.5 is 0x3F000000 and 0.25 is 0x3E800000.
    EXPECT_EQ(Int32At(bytes, 20), 0x3F000000);
    EXPECT_EQ(Int32At(bytes, 32), 0x3E800000);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 36, bytes.begin() + 42),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    // The tail follows the six flags at 42, so its element 73 is byte 42 + 73 = 115.
    EXPECT_EQ(bytes[115], 9);

    PlayerOptions read;
    ReadRecord(bytes.data(), read);
    EXPECT_EQ(Stored(read), bytes);
}

TEST(WriteRecord, RowAndStatisticsFieldsAtTheirOffsets)
{
    HighScoreRow row = {};
    CopyPlayerName(row.name, u"Ann");
    row.score = 24480;
    row.percent = 80;
    const std::vector<std::uint8_t> rowBytes = Stored(row);
    EXPECT_EQ(std::vector<std::uint8_t>(rowBytes.begin(), rowBytes.begin() + 8),
              (std::vector<std::uint8_t>{'A', 0, 'n', 0, 'n', 0, 0, 0}));
    EXPECT_EQ(Int32At(rowBytes, 40), 24480);
    EXPECT_EQ(Int32At(rowBytes, 44), 80);

    ProfileStats stats = {};
    stats.active = 1;
    stats.completedGames = 3;
    stats.hintTimer = -1.0f;
    stats.chapter = 6;
    stats.puzzleValues[0] = 1.0f;
    stats.bestHobTimes[31] = 77;
    stats.tutorialAnswered = 1;
    stats.gameCompleted = 1;
    stats.bonusCompleted = 1;
    stats.tutorialFlags[15] = 1;
    stats.objectiveStates[127] = 2;
    const std::vector<std::uint8_t> bytes = Stored(stats);
    EXPECT_EQ(bytes[40], 1);
    EXPECT_EQ(Int32At(bytes, 56), 3);
    // These are the bits of -1.0; as a number they exceed the largest int32, hence the cast.
    EXPECT_EQ(Int32At(bytes, 116), static_cast<std::int32_t>(0xBF800000u));
    EXPECT_EQ(Int32At(bytes, 128), 6);
    EXPECT_EQ(Int32At(bytes, 148), 0x3F800000);
    EXPECT_EQ(Int32At(bytes, 404 + 31 * 4), 77);
    EXPECT_EQ(bytes[535], 1);
    EXPECT_EQ(bytes[537], 1);
    EXPECT_EQ(bytes[538], 1);
    EXPECT_EQ(bytes[539 + 15], 1);
    EXPECT_EQ(bytes[555 + 127], 2);
    EXPECT_EQ(bytes[723], 0);

    ProfileStats read;
    ReadRecord(bytes.data(), read);
    EXPECT_EQ(Stored(read), bytes);
}

TEST(ReadRecord, AStoredNameAlwaysEndsWithinItsUnits)
{
    std::vector<std::uint8_t> bytes(HighScoreRow::storedSize, 'x');
    HighScoreRow row;
    ReadRecord(bytes.data(), row);
    // Two 'x' bytes make the unit 0x7878. The stored name has no terminator, so ReadRecord must
    // put one in the 20th unit, which leaves 19.
    EXPECT_EQ(std::u16string(row.name), std::u16string(19, u'\x7878'));
}

TEST(CopyPlayerName, KeepsNineteenUnitsAndClearsTheRest)
{
    char16_t name[playerNameUnits];
    // Filled with 0xFF so that a unit CopyPlayerName leaves untouched would show.
    std::memset(name, 0xFF, sizeof name);
    CopyPlayerName(name, u"Abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(std::u16string(name), u"Abcdefghijklmnopqrs");
    CopyPlayerName(name, u"Bo");
    // All 20 units are compared, not only those before the terminator: the rest of the longer name
    // must be zeroed.
    EXPECT_EQ(std::u16string(name, playerNameUnits), std::u16string(u"Bo") + std::u16string(18, u'\0'));
    CopyPlayerName(name, nullptr);
    EXPECT_EQ(name[0], 0);

    EXPECT_TRUE(PlayerNameEquals(name, u""));
    // A null name is treated as the empty one, both here and when copied.
    EXPECT_TRUE(PlayerNameEquals(name, nullptr));
    CopyPlayerName(name, u"Bo");
    EXPECT_TRUE(PlayerNameEquals(name, u"Bo"));
    EXPECT_FALSE(PlayerNameEquals(name, u"bo"));
    EXPECT_FALSE(PlayerNameEquals(name, u"Bob"));
    EXPECT_FALSE(PlayerNameEquals(name, u"B"));
}
