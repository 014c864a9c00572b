#pragma once
// RC4 with a lengthened key schedule (the key pass runs 256 times in a row) and a
// chosen number of dropped keystream bytes. Enciphering and deciphering are the same
// call. A plain value: no heap memory.
#include <cstdint>

class Rc4Cipher {
public:
    static constexpr std::uint32_t keySchedulePasses = 256;

    // length must be at least 1.
    void SetKey(const std::uint8_t* key, std::uint32_t length, std::uint32_t drop)
    {
        SetKeyWithPasses(key, length, drop, keySchedulePasses);
    }
    // SetKey with the given number of key passes; one pass is plain RC4.
    void SetKeyWithPasses(const std::uint8_t* key, std::uint32_t length, std::uint32_t drop, std::uint32_t passes);

    // XORs the data in place with the next length keystream bytes.
    void Crypt(std::uint8_t* data, std::uint32_t length);
    // out[k] = in[k] XOR the next keystream byte.
    void Crypt2(const std::uint8_t* in, std::uint8_t* out, std::uint32_t length);

    std::uint32_t i = 0;
    std::uint32_t j = 0;
    std::uint32_t S[256] = {};
};
