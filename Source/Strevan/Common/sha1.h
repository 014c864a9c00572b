#pragma once
// SHA-1 (FIPS 180-1) as a stack value: no heap memory.
#include "Strevan/Common/ihash.h"

#include <cstdint>

class SHA1 : public IHash {
public:
    static constexpr std::uint32_t digestSize = 20;
    static constexpr std::uint32_t blockSize = 64;

    SHA1() { Init(); }

    void Init() override;
    void UpdateXor(const std::uint8_t* data, std::uint32_t length, std::uint8_t pad) override;
    void Update(const std::uint8_t* data, std::uint32_t length) override;
    void Final() override;
    // The chaining state as big-endian bytes: the digest once Final has run.
    void GetDigest(std::uint8_t* out) override;
    std::uint32_t GetDigestSize() override { return digestSize; }
    std::uint32_t GetBlockSize() override { return blockSize; }

    std::uint32_t h[5];
    // The first 64 bytes hold the pending input block; compression expands it in place
    // into the 80-word message schedule.
    std::uint32_t schedule[80];
    std::uint32_t blockFill;   // bytes waiting in the block, 0..63
    std::uint64_t totalLength; // bytes hashed since Init

private:
    // Compresses the 64 bytes at block, each XORed with pad. block may be this->Block().
    void Compress(const std::uint8_t* block, std::uint8_t pad);
    std::uint8_t* Block() { return reinterpret_cast<std::uint8_t*>(schedule); }
};
