#pragma once
// SHA-1 (FIPS 180-1) as a stack value: no heap memory. Whole blocks are compressed on
// the processor's SHA instructions where it has them (checked once, at run time), by
// portable code elsewhere.
#include "Strevan/Common/ihash.h"

#include <cstddef>
#include <cstdint>

class SHA1 : public IHash {
public:
    static constexpr std::uint32_t digestSize = 20;
    static constexpr std::uint32_t blockSize = 64;

    // Compresses count 64-byte blocks into the chaining state, each byte XORed with pad.
    using Compression = void (*)(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count,
                                 std::uint8_t pad);
    static Compression PortableCompression();
    // Null where the processor has no SHA instructions.
    static Compression ShaInstructionCompression();
    // Test aid: the compression every digest uses from now on (null: the fastest present).
    static void UseCompression(Compression compression);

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
    std::uint8_t block[blockSize]; // the pending input, already XORed with its pad
    std::uint32_t blockFill;       // bytes waiting in the block, 0..63
    std::uint64_t totalLength;     // bytes hashed since Init
};
