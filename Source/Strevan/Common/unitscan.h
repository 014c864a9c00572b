#pragma once
// Searches of UTF-16 text for one or two units, eight units at a time where the
// processor has SSE2 (every x86-64 one), one at a time elsewhere.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace unitscan {

#if defined(__SSE2__)
// Bit 2k of the mask is set where unit k of the eight matched.
template <class Match>
inline const char16_t* FindWide(const char16_t* at, const char16_t* end, Match match)
{
    for (; end - at >= 8; at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int mask = _mm_movemask_epi8(match(units));
        if (mask != 0)
            return at + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
    }
    return at;
}
#endif

} // namespace unitscan

// The first unit equal to `unit` in [at, end), or end.
inline const char16_t* FindUnit(const char16_t* at, const char16_t* end, char16_t unit)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    at = unitscan::FindWide(at, end, [&](__m128i units) { return _mm_cmpeq_epi16(units, wanted); });
#endif
    while (at < end && *at != unit)
        ++at;
    return at;
}

// The first unit equal to a or b in [at, end), or end.
inline const char16_t* FindEitherUnit(const char16_t* at, const char16_t* end, char16_t a, char16_t b)
{
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(static_cast<short>(a));
    const __m128i second = _mm_set1_epi16(static_cast<short>(b));
    at = unitscan::FindWide(at, end, [&](__m128i units) {
        return _mm_or_si128(_mm_cmpeq_epi16(units, first), _mm_cmpeq_epi16(units, second));
    });
#endif
    while (at < end && *at != a && *at != b)
        ++at;
    return at;
}
