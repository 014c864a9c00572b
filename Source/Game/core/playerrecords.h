#pragma once
// The stored form of the players' records: every field at its offset, little-endian,
// names as 20 UTF-16 units. Each record takes exactly its storedSize bytes.
#include "Game/core/players.h"

#include <cstdint>

void WriteRecord(const PlayerOptions& options, std::uint8_t* out);
void WriteRecord(const HighScoreRow& row, std::uint8_t* out);
void WriteRecord(const ProfileStats& stats, std::uint8_t* out);
// A stored name that fills all 20 units loses its last one to the terminator.
void ReadRecord(const std::uint8_t* in, PlayerOptions& options);
void ReadRecord(const std::uint8_t* in, HighScoreRow& row);
void ReadRecord(const std::uint8_t* in, ProfileStats& stats);

void StoreInt32(std::uint8_t* out, std::int32_t value);
std::int32_t LoadInt32(const std::uint8_t* in);

// Copies at most 19 units of name and terminates; null is the empty name.
void CopyPlayerName(char16_t* target, const char16_t* name);
// The stored name equals the text unit for unit, terminator included; null is empty.
bool PlayerNameEquals(const char16_t* stored, const char16_t* text);
