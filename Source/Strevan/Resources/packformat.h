#pragma once
// The layout of the media archive, shared by the reader and the tool that builds it.
// All integers are unsigned 32-bit little-endian.
//
// Header (76 bytes): magic and format version, entry count, directory size, the SHA-1
// of the plain directory, the compression level; the rest is zero. The enciphered
// directory follows; entry data lies at the offsets the directory gives, each entry
// one zlib stream enciphered on its own.
// Directory record: name length n (with the terminating zero), n name bytes (folders
// separated by '\'), offset, unpacked size, packed size.
#include "buildsettings.h"

#include <cstdint>

namespace packformat {

inline constexpr char magic[12] = {'O', 'r', 'v', 'e', 'n', 'd', 'e', 'l', 'P', 'a', 'c', 'k'};
inline constexpr std::uint32_t version = 1;

inline constexpr std::uint32_t magicOffset = 0;
inline constexpr std::uint32_t versionOffset = 12;
inline constexpr std::uint32_t entryCountOffset = 16;
inline constexpr std::uint32_t directorySizeOffset = 20;
inline constexpr std::uint32_t digestOffset = 44;
inline constexpr std::uint32_t levelOffset = 68;
inline constexpr std::uint32_t headerSize = 76;

// A record's fixed fields: name length before the name, offset and sizes after it.
inline constexpr std::uint32_t recordNameLengthSize = 4;
inline constexpr std::uint32_t recordTrailerSize = 12;
inline constexpr std::uint32_t recordOffsetField = 0; // within the trailer
inline constexpr std::uint32_t recordUnpackedField = 4;
inline constexpr std::uint32_t recordPackedField = 8;

inline constexpr std::int32_t highestLevel = 9;

// Keystream bytes dropped before the directory and before an entry.
inline constexpr std::uint32_t directoryDrop = buildsettings::packDirectoryDrop;
inline constexpr std::uint32_t EntryDrop(std::uint32_t packedSize)
{
    return buildsettings::packEntryDropBase + packedSize % buildsettings::packEntryDropModulus;
}

inline std::uint32_t ReadU32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

inline void WriteU32(std::uint8_t* at, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

} // namespace packformat
