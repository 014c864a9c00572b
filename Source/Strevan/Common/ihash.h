#pragma once
// A message digest fed in pieces: Init, any number of Update/UpdateXor, Final, GetDigest.
#include <cstdint>

class IHash {
public:
    virtual ~IHash() = default;

    virtual void Init() = 0;
    // Hashes each byte XORed with pad; pad 0 is the same as Update.
    virtual void UpdateXor(const std::uint8_t* data, std::uint32_t length, std::uint8_t pad) = 0;
    virtual void Update(const std::uint8_t* data, std::uint32_t length) = 0;
    // Pads the message and processes the last block(s).
    virtual void Final() = 0;
    // Writes GetDigestSize() bytes.
    virtual void GetDigest(std::uint8_t* out) = 0;
    virtual std::uint32_t GetDigestSize() = 0;
    virtual std::uint32_t GetBlockSize() = 0;
};
