/*
 * Checks the SHA-1 implementation against known digests and against OpenSSL. Messages are fed
 * whole, in pieces and through the XOR variant, with lengths chosen around the 64-byte block and
 * the padding limit. Every hash follows the same order: Update calls, then Final, then GetDigest.
 * The compression function is a shared setting, so the test that switches it must also clear it.
 */
#include "Strevan/Common/sha1.h"

#include "support/hextext.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// OpenSSL's sha.h declares a function named SHA1 too.
using Sha1 = class SHA1;

// Finishes the hash as well as reading it, so call it once per message; hashing again needs Init
// or a new object.
std::string Digest(Sha1& hash)
{
    std::uint8_t digest[Sha1::digestSize];
    hash.Final();
    hash.GetDigest(digest);
    return Hex(digest, sizeof digest);
}

std::string DigestOf(const std::string& message)
{
    Sha1 hash;
    hash.Update(reinterpret_cast<const std::uint8_t*>(message.data()), static_cast<std::uint32_t>(message.size()));
    return Digest(hash);
}

// Gives the expected value by way of OpenSSL's EVP interface, independently of the class under
// test.
std::string OpenSslDigestOf(const std::vector<std::uint8_t>& message)
{
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(message.data(), message.size(), digest, &length, EVP_sha1(), nullptr);
    return Hex(digest, length);
}

struct KnownDigest {
    std::string message;
    const char* digest;
};

TEST(Sha1, KnownDigests)
{
    // Padding takes one byte and the length eight. 55 + 9 = 64 just fills a block, while 56 + 9 =
    // 65 needs another.
    const KnownDigest cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"}, // one final block
        {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"}, // length spills into a second
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
    };
    for (const KnownDigest& c : cases)
        EXPECT_EQ(DigestOf(c.message), c.digest) << c.message.size() << " bytes";
}

TEST(Sha1, PiecesEqualOneUpdateAndOpenSsl)
{
    // The fixed seed makes every run use the same messages and the same cuts.
    std::mt19937 random(1109);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> message(random() % 10001);
        for (std::uint8_t& byte : message)
            byte = static_cast<std::uint8_t>(random());

        Sha1 whole;
        whole.Update(message.data(), static_cast<std::uint32_t>(message.size()));
        Sha1 pieces;
        for (std::size_t at = 0; at < message.size();) {
            // A piece has 0 to 149 bytes, so empty updates occur too. The minimum keeps the last
            // one inside the message.
            const std::size_t piece = std::min<std::size_t>(random() % 150, message.size() - at);
            pieces.Update(message.data() + at, static_cast<std::uint32_t>(piece));
            at += piece;
        }
        const std::string expected = OpenSslDigestOf(message);
        ASSERT_EQ(Digest(whole), expected) << message.size() << " bytes";
        ASSERT_EQ(Digest(pieces), expected) << message.size() << " bytes";
    }
}

TEST(Sha1, UpdateXorHashesTheXoredBytes)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> message(300);
    for (std::uint8_t& byte : message)
        byte = static_cast<std::uint8_t>(random());

    for (std::uint8_t pad : {0x00, 0x36, 0x5C, 0xFF}) {
        std::vector<std::uint8_t> xored = message;
        for (std::uint8_t& byte : xored)
            byte ^= pad;
        Sha1 hash;
        // Pieces that start inside a block, cross it, and cover whole blocks straight.
        hash.UpdateXor(message.data(), 10, pad);
        // 54 bytes complete the block begun by the first 10, two whole blocks follow, and 18 bytes
        // stay buffered for the next call.
        hash.UpdateXor(message.data() + 10, 200, pad);
        hash.UpdateXor(message.data() + 210, 90, pad);
        EXPECT_EQ(Digest(hash), OpenSslDigestOf(xored)) << int{pad};
    }
}

// Each compression this processor has must give the digests OpenSSL gives, for lengths
// around the block edges and for whole runs of blocks fed in one call.
TEST(Sha1, EveryCompressionAgreesAroundTheBlockEdges)
{
    // The hardware variant is returned as null where the processor lacks it, so it is added to the
    // list only after a check.
    std::vector<Sha1::Compression> compressions = {Sha1::PortableCompression()};
    if (Sha1::ShaInstructionCompression())
        compressions.push_back(Sha1::ShaInstructionCompression());
    else
        std::printf("no SHA instructions here: only the portable compression is checked\n");

    std::mt19937 random(109);
    std::vector<std::uint8_t> message(64 * 70 + 1);
    for (std::uint8_t& byte : message)
        byte = static_cast<std::uint8_t>(random());
    std::vector<std::size_t> lengths;
    // Extras of 55 and 56 fall on either side of the padding limit, and 63 and 0 on either side of
    // a block edge. With 2 blocks and 55 extra the length is 183.
    for (std::size_t blocks : {0, 1, 2, 3, 64})
        for (std::size_t extra : {0, 1, 55, 56, 63})
            lengths.push_back(64 * blocks + extra);
    lengths.push_back(message.size());

    for (Sha1::Compression compression : compressions) {
        // Set for the class and not for one object, so it must come before the hashes below are
        // made and fed.
        Sha1::UseCompression(compression);
        for (std::size_t length : lengths) {
            const std::vector<std::uint8_t> prefix(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(length));
            Sha1 whole;
            whole.Update(prefix.data(), static_cast<std::uint32_t>(length));
            // An odd piece first, so the rest crosses the block edge before whole blocks.
            Sha1 split;
            // Short messages may end within this piece; the second call then gets length 0.
            const std::uint32_t first = static_cast<std::uint32_t>(std::min<std::size_t>(length, 7));
            split.UpdateXor(prefix.data(), first, 0x36);
            split.UpdateXor(prefix.data() + first, static_cast<std::uint32_t>(length) - first, 0x36);
            std::vector<std::uint8_t> xored = prefix;
            for (std::uint8_t& byte : xored)
                byte ^= 0x36;
            // A failed EXPECT carries on, whereas an ASSERT would leave the function before the
            // compression is cleared.
            EXPECT_EQ(Digest(whole), OpenSslDigestOf(prefix)) << length << " bytes";
            EXPECT_EQ(Digest(split), OpenSslDigestOf(xored)) << length << " bytes";
        }
    }
    // Without this the last compression tried would stay selected for the tests that follow.
    Sha1::UseCompression(nullptr);
}

// Hashing 512 MiB takes too long under the sanitizers, so both sides start from the state
// a long prefix of whole blocks would leave (chaining values unchanged) and hash a tail.
TEST(Sha1, LengthBeyond512MiB)
{
    // Each prefix is a multiple of 64, so no partial block is pending. The first lies just below
    // 2^29 bytes, which is 2^32 bits, and the 100-byte tail carries the length across that limit.
    const std::uint64_t prefixes[] = {(1ull << 29) - 64, 1ull << 29, (1ull << 32) + 64 * 5, 1ull << 40};
    std::vector<std::uint8_t> tail(100, 0x5A);
    for (std::uint64_t prefix : prefixes) {
        Sha1 hash;
        hash.totalLength = prefix;
        hash.Update(tail.data(), static_cast<std::uint32_t>(tail.size()));

        SHA_CTX reference;
        SHA1_Init(&reference);
        // OpenSSL keeps the length in bits as two 32-bit halves. Multiplying by 8 gives the low
        // half, and shifting right by 29 leaves the high one: 2^29 bytes are stored as 0 and 1.
        reference.Nl = static_cast<SHA_LONG>(prefix << 3);
        reference.Nh = static_cast<SHA_LONG>(prefix >> 29);
        SHA1_Update(&reference, tail.data(), tail.size());
        std::uint8_t expected[SHA_DIGEST_LENGTH];
        SHA1_Final(expected, &reference);

        EXPECT_EQ(Digest(hash), Hex(expected, sizeof expected)) << prefix;
    }
}

TEST(Sha1, InitRestartsAndDigestBeforeFinalIsTheState)
{
    Sha1 hash;
    std::uint8_t state[Sha1::digestSize];
    // Before any data or Final, this reads out the standard's five starting words, high byte
    // first.
    hash.GetDigest(state);
    EXPECT_EQ(Hex(state, sizeof state), "67452301efcdab8998badcfe10325476c3d2e1f0");

    hash.Update(reinterpret_cast<const std::uint8_t*>("xyz"), 3);
    // Must discard the buffered "xyz" and its length; otherwise the digest would not be that of
    // "abc" alone.
    hash.Init();
    hash.Update(reinterpret_cast<const std::uint8_t*>("abc"), 3);
    EXPECT_EQ(Digest(hash), "a9993e364706816aba3e25717850c26c9cd0d89d");

    IHash& asInterface = hash;
    EXPECT_EQ(asInterface.GetDigestSize(), 20u);
    EXPECT_EQ(asInterface.GetBlockSize(), 64u);
}

} // namespace
