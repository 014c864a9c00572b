#include "Strevan/Common/sha1.h"

#include <atomic>
#include <cstring>

namespace {

// Marks the digest rounds' code, which runs without the sanitizers' checks (see BlockRounds).
#define STREVAN_UNCHECKED __attribute__((no_sanitize("address", "undefined")))

STREVAN_UNCHECKED constexpr std::uint32_t RotateLeft(std::uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

void StoreBigEndian(std::uint32_t value, std::uint8_t* bytes)
{
    bytes[0] = static_cast<std::uint8_t>(value >> 24);
    bytes[1] = static_cast<std::uint8_t>(value >> 16);
    bytes[2] = static_cast<std::uint8_t>(value >> 8);
    bytes[3] = static_cast<std::uint8_t>(value);
}

void CopyXor(std::uint8_t* target, const std::uint8_t* source, std::uint32_t length, std::uint8_t pad)
{
    for (std::uint32_t k = 0; k < length; ++k)
        target[k] = source[k] ^ pad;
}

// The eighty rounds of one block copied out of the input. They touch only the chaining
// state and their own words, and run without the sanitizers' checks, which made hashing
// the game program at each start take seconds in the sanitizer build; the copy that
// reads the input is checked.
STREVAN_UNCHECKED void BlockRounds(std::uint32_t state[5], const std::uint32_t (&block)[16], std::uint32_t padWord)
{
    std::uint32_t w[80];
    for (int k = 0; k < 16; ++k)
        w[k] = __builtin_bswap32(block[k]) ^ padWord;
    // Words 16..79 are expanded as the rounds reach them: a separate expansion loop
    // gets vectorised by the compiler into store-forwarding stalls, at a third of
    // the speed.
    auto word = [&w](int k) STREVAN_UNCHECKED {
        if (k >= 16)
            w[k] = RotateLeft(w[k - 3] ^ w[k - 8] ^ w[k - 14] ^ w[k - 16], 1);
        return w[k];
    };

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    auto round = [&](std::uint32_t f, std::uint32_t constant, std::uint32_t scheduled) STREVAN_UNCHECKED {
        const std::uint32_t next = RotateLeft(a, 5) + f + e + constant + scheduled;
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    };
    for (int k = 0; k < 20; ++k)
        round((b & c) | (~b & d), 0x5A827999, word(k));
    for (int k = 20; k < 40; ++k)
        round(b ^ c ^ d, 0x6ED9EBA1, word(k));
    for (int k = 40; k < 60; ++k)
        round((b & c) | (b & d) | (c & d), 0x8F1BBCDC, word(k));
    for (int k = 60; k < 80; ++k)
        round(b ^ c ^ d, 0xCA62C1D6, word(k));

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

#undef STREVAN_UNCHECKED

void CompressPortably(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count, std::uint8_t pad)
{
    const std::uint32_t padWord = pad * 0x01010101u;
    std::uint32_t block[16]; // as laid out in memory: the rounds read its words big-endian
    for (; count > 0; --count, blocks += SHA1::blockSize) {
        std::memcpy(block, blocks, SHA1::blockSize);
        BlockRounds(state, block, padWord);
    }
}

std::atomic<SHA1::Compression> chosen{nullptr};

SHA1::Compression Fastest()
{
    const SHA1::Compression instructions = SHA1::ShaInstructionCompression();
    return instructions ? instructions : CompressPortably;
}

void Compress(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count, std::uint8_t pad)
{
    SHA1::Compression compression = chosen.load(std::memory_order_relaxed);
    if (!compression) {
        compression = Fastest();
        chosen.store(compression, std::memory_order_relaxed);
    }
    compression(state, blocks, count, pad);
}

} // namespace

SHA1::Compression SHA1::PortableCompression() { return CompressPortably; }

void SHA1::UseCompression(Compression compression) { chosen.store(compression ? compression : Fastest()); }

void SHA1::Init()
{
    h[0] = 0x67452301;
    h[1] = 0xEFCDAB89;
    h[2] = 0x98BADCFE;
    h[3] = 0x10325476;
    h[4] = 0xC3D2E1F0;
    blockFill = 0;
    totalLength = 0;
}

void SHA1::Update(const std::uint8_t* data, std::uint32_t length)
{
    UpdateXor(data, length, 0);
}

void SHA1::UpdateXor(const std::uint8_t* data, std::uint32_t length, std::uint8_t pad)
{
    totalLength += length;
    if (blockFill > 0) {
        const std::uint32_t taken = length < blockSize - blockFill ? length : blockSize - blockFill;
        CopyXor(block + blockFill, data, taken, pad);
        blockFill += taken;
        data += taken;
        length -= taken;
        if (blockFill < blockSize)
            return;
        Compress(h, block, 1, 0);
        blockFill = 0;
    }
    const std::uint32_t whole = length / blockSize;
    if (whole > 0)
        Compress(h, data, whole, pad);
    data += whole * blockSize;
    length -= whole * blockSize;
    CopyXor(block, data, length, pad);
    blockFill = length;
}

void SHA1::Final()
{
    std::memset(block + blockFill, 0, blockSize - blockFill);
    block[blockFill] = 0x80;
    if (blockFill >= 56) {
        Compress(h, block, 1, 0);
        std::memset(block, 0, blockSize);
    }
    const std::uint64_t bits = totalLength * 8;
    StoreBigEndian(static_cast<std::uint32_t>(bits >> 32), block + 56);
    StoreBigEndian(static_cast<std::uint32_t>(bits), block + 60);
    Compress(h, block, 1, 0);
    blockFill = 0;
}

void SHA1::GetDigest(std::uint8_t* out)
{
    for (int k = 0; k < 5; ++k)
        StoreBigEndian(h[k], out + 4 * k);
}
