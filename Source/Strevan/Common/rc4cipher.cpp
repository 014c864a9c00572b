#include "Strevan/Common/rc4cipher.h"

#include "Strevan/Common/exception.h"

namespace {

constexpr const char* rc4CipherSource = "Source/Strevan/Common/rc4cipher";

// One output step: advances the state and returns the keystream byte.
inline std::uint8_t NextByte(std::uint32_t* S, std::uint32_t& i, std::uint32_t& j)
{
    i = (i + 1) & 255;
    j = (j + S[i]) & 255;
    const std::uint32_t swapped = S[i];
    S[i] = S[j];
    S[j] = swapped;
    return static_cast<std::uint8_t>(S[(S[i] + S[j]) & 255]);
}

} // namespace

void Rc4Cipher::SetKeyWithPasses(const std::uint8_t* key, std::uint32_t length, std::uint32_t drop,
                                 std::uint32_t passes)
{
    if (length == 0)
        RaiseError("Rc4Cipher::SetKey > empty key", rc4CipherSource, __LINE__);

    for (std::uint32_t k = 0; k < 256; ++k)
        S[k] = k;
    // j and the key position carry over from one pass to the next.
    std::uint32_t scheduleJ = 0;
    std::uint32_t keyPosition = 0;
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        for (std::uint32_t m = 0; m < 256; ++m) {
            scheduleJ = (scheduleJ + S[m] + key[keyPosition]) & 255;
            const std::uint32_t swapped = S[m];
            S[m] = S[scheduleJ];
            S[scheduleJ] = swapped;
            if (++keyPosition == length)
                keyPosition = 0;
        }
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
    std::uint32_t x = i;
    std::uint32_t y = j;
    for (std::uint32_t k = 0; k < length; ++k)
        out[k] = in[k] ^ NextByte(S, x, y);
    i = x;
    j = y;
}
