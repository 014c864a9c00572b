/*
 * Hashes zero-terminated text for HashMap's keys; null and empty text give the same hash.
 */
#include "Strevan/Common/hashmap.h"

namespace {
constexpr std::uint32_t fnvPrime = 0x01000193u;
}

std::uint32_t HashWideText(const char16_t* text)
{
    std::uint32_t h = fnvOffsetBasis;
    if (text)
        for (; *text; ++text)
            h = HashWideUnit(h, *text);
    return h;
}

std::uint32_t HashNarrowText(const char* text)
{
    std::uint32_t h = fnvOffsetBasis;
    // Byte 0xE9 enters as 0xFFFFFFE9, so text beyond ASCII hashes differently from plain bytewise
    // FNV-1a.
    if (text)
        for (; *text; ++text)
            h = (h ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*text)))) * fnvPrime;
    return h;
}
