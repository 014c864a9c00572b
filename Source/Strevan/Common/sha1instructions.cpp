// SHA-1 compression on the processor's SHA extensions (SHA1RNDS4, SHA1NEXTE, SHA1MSG1,
// SHA1MSG2): four rounds per instruction, the message schedule in four registers.
#include "Strevan/Common/sha1.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

#include <utility>

#define SHA_INSTRUCTIONS __attribute__((target("sha,sse4.1,ssse3")))

namespace {

struct Rounds {
    __m128i abcd;
    __m128i e[2];   // alternate: one feeds the next four rounds, the other takes a
    __m128i msg[4]; // the schedule words of four groups, rotating
};

// Four rounds, group k of twenty; each group also advances the schedule for those
// that follow it.
template <int k>
SHA_INSTRUCTIONS inline void Group(Rounds& r)
{
    constexpr int now = k % 2;
    if constexpr (k == 0)
        r.e[now] = _mm_add_epi32(r.e[now], r.msg[0]);
    else
        r.e[now] = _mm_sha1nexte_epu32(r.e[now], r.msg[k % 4]);
    r.e[1 - now] = r.abcd;
    if constexpr (k >= 3 && k <= 18)
        r.msg[(k + 1) % 4] = _mm_sha1msg2_epu32(r.msg[(k + 1) % 4], r.msg[k % 4]);
    r.abcd = _mm_sha1rnds4_epu32(r.abcd, r.e[now], k / 5);
    if constexpr (k >= 1 && k <= 16)
        r.msg[(k + 3) % 4] = _mm_sha1msg1_epu32(r.msg[(k + 3) % 4], r.msg[k % 4]);
    if constexpr (k >= 2 && k <= 17)
        r.msg[(k + 2) % 4] = _mm_xor_si128(r.msg[(k + 2) % 4], r.msg[k % 4]);
}

template <int... k>
SHA_INSTRUCTIONS inline void AllGroups(Rounds& r, std::integer_sequence<int, k...>)
{
    (Group<k>(r), ...);
}

SHA_INSTRUCTIONS void CompressWithShaInstructions(std::uint32_t state[5], const std::uint8_t* blocks,
                                                  std::size_t count, std::uint8_t pad)
{
    const __m128i byteOrder = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    const __m128i padBytes = _mm_set1_epi8(static_cast<char>(pad));
    Rounds r;
    r.abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; count > 0; --count, blocks += SHA1::blockSize) {
        const __m128i abcdBefore = r.abcd;
        const __m128i eBefore = e;
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * k));
            r.msg[k] = _mm_shuffle_epi8(_mm_xor_si128(bytes, padBytes), byteOrder);
        }
        r.e[0] = e;
        AllGroups(r, std::make_integer_sequence<int, 20>());
        // The twentieth group leaves the next e in e[0].
        e = _mm_sha1nexte_epu32(r.e[0], eBefore);
        r.abcd = _mm_add_epi32(r.abcd, abcdBefore);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(r.abcd, 0x1B));
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e, 3));
}

bool HasShaInstructions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

} // namespace

SHA1::Compression SHA1::ShaInstructionCompression()
{
    static const bool present = HasShaInstructions();
    return present ? CompressWithShaInstructions : nullptr;
}

#else

SHA1::Compression SHA1::ShaInstructionCompression() { return nullptr; }

#endif
