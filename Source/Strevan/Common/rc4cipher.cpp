#include "Strevan/Common/rc4cipher.h"

#include "Strevan/Common/exception.h"

#include <bit>
#include <cstring>

namespace {

constexpr const char* rc4CipherSource = "Source/Strevan/Common/rc4cipher";
constexpr std::uint32_t stateSize = 256;

static_assert(std::endian::native == std::endian::little, "keystream words are laid out byte 0 first");

// One output step: advances the state and returns the keystream byte. The indices
// wrap as bytes, which keeps j's chain to one addition.
template <class Index>
inline std::uint32_t NextByte(std::uint32_t* S, Index& i, Index& j)
{
    i = static_cast<Index>((i + 1) & 255);
    const std::uint32_t si = S[i];
    j = static_cast<Index>((j + si) & 255);
    const std::uint32_t sj = S[j];
    S[i] = sj;
    S[j] = si;
    return S[(si + sj) & 255];
}

} // namespace

void Rc4Cipher::SetKeyWithPasses(const std::uint8_t* key, std::uint32_t length, std::uint32_t drop,
                                 std::uint32_t passes)
{
    if (length == 0)
        RaiseError("Rc4Cipher::SetKey > empty key", rc4CipherSource, __LINE__);

    for (std::uint32_t k = 0; k < stateSize; ++k)
        S[k] = k;
    // The key position carries over from one pass to the next. A pass reads its key
    // bytes from a row that starts at that position, so the loop never wraps: a short
    // key is laid out once with enough of a second round behind it, a long one is
    // copied again for every pass.
    std::uint8_t row[2 * stateSize];
    const bool shortKey = length < stateSize;
    if (shortKey)
        for (std::uint32_t k = 0; k < stateSize + length; ++k)
            row[k] = key[k % length];
    std::uint8_t scheduleJ = 0; // carries over too
    std::uint32_t keyPosition = 0;
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        const std::uint8_t* passKey = row + keyPosition;
        if (!shortKey) {
            const std::uint32_t first = length - keyPosition < stateSize ? length - keyPosition : stateSize;
            std::memcpy(row, key + keyPosition, first);
            std::memcpy(row + first, key, stateSize - first);
            passKey = row;
        }
        for (std::uint32_t m = 0; m < stateSize; ++m) {
            const std::uint32_t sm = S[m];
            // The sum of state and key byte leaves j's chain one addition long.
            scheduleJ = static_cast<std::uint8_t>(scheduleJ + (sm + passKey[m]));
            S[m] = S[scheduleJ];
            S[scheduleJ] = sm;
        }
        keyPosition = (keyPosition + stateSize) % length;
    }

    i = 0;
    j = 0;
    for (std::uint32_t k = 0; k < drop; ++k)
        NextByte(S, i, j);
}

void Rc4Cipher::Crypt(std::uint8_t* data, std::uint32_t length)
{
    Crypt2(data, data, length);
}

void Rc4Cipher::Crypt2(const std::uint8_t* in, std::uint8_t* out, std::uint32_t length)
{
    auto x = static_cast<std::uint8_t>(i);
    auto y = static_cast<std::uint8_t>(j);
    std::uint32_t* state = S;
    std::uint32_t k = 0;
    // Eight keystream bytes gathered in a word, then one load, XOR and store.
    for (; length - k >= 8; k += 8) {
        std::uint64_t stream = 0;
        for (int b = 0; b < 8; ++b)
            stream |= std::uint64_t{NextByte(state, x, y)} << (8 * b);
        std::uint64_t data;
        std::memcpy(&data, in + k, 8);
        data ^= stream;
        std::memcpy(out + k, &data, 8);
    }
    for (; k < length; ++k)
        out[k] = static_cast<std::uint8_t>(in[k] ^ NextByte(state, x, y));
    i = x;
    j = y;
}
