#pragma once
// The key of the media archive. The program keeps it enciphered and deciphers it with
// the built-in key; the archive builder and the game derive it the same way.
#include <array>
#include <cstdint>

inline constexpr std::uint32_t archiveKeyLength = 37;
using ArchiveKey = std::array<std::uint8_t, archiveKeyLength>;

ArchiveKey DeriveArchiveKey();
