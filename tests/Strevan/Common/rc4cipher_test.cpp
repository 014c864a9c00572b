/*
 * Checks the stream cipher against fixed keystreams and against a plain reimplementation kept
 * here. Encrypting zeros exposes the keystream, so most checks compare hex text of that. The
 * number of key schedule passes matters: one pass gives standard RC4, while SetKey must match the
 * reference's 256. Since a cipher object advances with every byte, tests that need the same stream
 * twice key a fresh object each time.
 */
#include "Strevan/Common/rc4cipher.h"

#include "support/hextext.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

struct KeystreamCase {
    Bytes key;
    std::uint32_t drop;
    const char* keystream; // hex; its length says how many bytes to take
};

// XOR with zero leaves the keystream byte itself. The cipher is taken by reference, so a further
// call returns the bytes that follow.
Bytes Keystream(Rc4Cipher& cipher, std::size_t count)
{
    Bytes zeros(count, 0);
    cipher.Crypt(zeros.data(), static_cast<std::uint32_t>(zeros.size()));
    return zeros;
}

void ExpectKeystreams(const std::vector<KeystreamCase>& cases, std::uint32_t passes)
{
    for (const KeystreamCase& c : cases) {
        Rc4Cipher cipher;
        cipher.SetKeyWithPasses(c.key.data(), static_cast<std::uint32_t>(c.key.size()), c.drop, passes);
        // Two hex digits stand for one byte, so half the text length is the number of bytes to
        // draw.
        EXPECT_EQ(Hex(Keystream(cipher, std::string(c.keystream).size() / 2)), c.keystream)
            << "key " << Hex(c.key) << ", drop " << c.drop << ", " << passes << " passes";
    }
}

TEST(Rc4Cipher, OnePassIsPlainRc4)
{
    const Bytes rfc6229Key = {1, 2, 3, 4, 5};
    // Dropping 256 or 1536 bytes starts the output at that offset of the same stream.
    ExpectKeystreams({{rfc6229Key, 0, "b2396305f03dc027ccc3524a0a1118a8"},
                      {rfc6229Key, 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
                      {rfc6229Key, 1536, "d8729db41882259bee4f825325f5a130"}},
                     1);

    Rc4Cipher cipher;
    const Bytes key = FromText("Key");
    cipher.SetKeyWithPasses(key.data(), 3, 0, 1);
    Bytes text = FromText("Plaintext");
    cipher.Crypt(text.data(), static_cast<std::uint32_t>(text.size()));
    EXPECT_EQ(Hex(text), "bbf316e8d940af0ad3");
}

TEST(Rc4Cipher, SetKeyCarriesScheduleStateAcrossPasses)
{
    ExpectKeystreams({{{1, 2, 3, 4, 5}, 0, "a516b0f800f46f0f42d426cdd3a7241b"},
                      {FromText("Key"), 0, "6542c3bc6eb651cdf24bda06578e480a"},
                      {FromText("Key"), 5, "b651cdf24bda06578e480a"}, // the same stream, 5 bytes on
                      {{0}, 0, "e91d8fee6f96241644d35aad89b82896"}},
                     Rc4Cipher::keySchedulePasses);

    Rc4Cipher viaSetKey;
    const Bytes key = FromText("Key");
    viaSetKey.SetKey(key.data(), 3, 0);
    EXPECT_EQ(Hex(Keystream(viaSetKey, 4)), "6542c3bc");
    // The index counts generated bytes from 0, so four bytes with nothing dropped leave it at 4.
    EXPECT_EQ(viaSetKey.i, 4u);
}

// A keyed cipher and 15 bytes of data for the stream tests.
Rc4Cipher Keyed()
{
    const Bytes key = FromText("pack entry 12");
    Rc4Cipher cipher;
    // Both sides of a comparison must use the same drop count as well as the same key, which is
    // why they share this helper.
    cipher.SetKey(key.data(), static_cast<std::uint32_t>(key.size()), 17);
    return cipher;
}

Bytes Plain()
{
    Bytes plain(15);
    for (std::size_t k = 0; k < plain.size(); ++k)
        plain[k] = static_cast<std::uint8_t>(k * 7 + 3);
    return plain;
}

// The cipher as written out step by step: 256 key passes whose j and key position carry
// over, then the dropped and the returned keystream bytes.
Bytes ReferenceKeystream(const Bytes& key, std::uint32_t drop, std::size_t count)
{
    std::uint32_t S[256];
    for (std::uint32_t k = 0; k < 256; ++k)
        S[k] = k;
    std::uint32_t j = 0;
    std::size_t position = 0;
    // Neither j nor position is reset between passes. With a 27-byte key, 256 steps leave the
    // position at 13, so the second pass starts at key byte 13; a 256-byte key starts each pass at
    // byte 0.
    for (int pass = 0; pass < 256; ++pass)
        for (std::uint32_t m = 0; m < 256; ++m) {
            j = (j + S[m] + key[position]) % 256;
            std::swap(S[m], S[j]);
            // The remainder needs a key of at least one byte.
            position = (position + 1) % key.size();
        }
    std::uint32_t i = 0;
    // Only generation starts again from zero; the permutation left by the key passes is kept.
    j = 0;
    Bytes stream;
    for (std::size_t k = 0; k < drop + count; ++k) {
        i = (i + 1) % 256;
        j = (j + S[i]) % 256;
        std::swap(S[i], S[j]);
        // Dropped bytes still advance i, j and the swaps, and are merely not stored.
        if (k >= drop)
            stream.push_back(static_cast<std::uint8_t>(S[(S[i] + S[j]) % 256]));
    }
    return stream;
}

TEST(Rc4Cipher, MatchesTheStepByStepCipherForEveryKeyLength)
{
    // Keys shorter and longer than the state; reads in pieces that start and end
    // inside the eight-byte runs of the stream.
    for (std::size_t length : {1, 3, 27, 255, 256, 257, 600}) {
        Bytes key(length);
        for (std::size_t k = 0; k < length; ++k)
            key[k] = static_cast<std::uint8_t>(k * 37 + length);
        Rc4Cipher cipher;
        cipher.SetKey(key.data(), static_cast<std::uint32_t>(length), 3);
        Bytes stream;
        // Counting the 3 dropped bytes, the reads end at stream positions 6, 22, 40, 41 and 50, so
        // one of them stops exactly on a multiple of eight.
        for (std::size_t piece : {3, 16, 18, 1, 9}) {
            const Bytes part = Keystream(cipher, piece);
            stream.insert(stream.end(), part.begin(), part.end());
        }
        EXPECT_EQ(Hex(stream), Hex(ReferenceKeystream(key, 3, stream.size()))) << length << "-byte key";
    }
}

TEST(Rc4Cipher, ConsecutiveCallsContinueTheKeystream)
{
    const Bytes plain = Plain();
    Rc4Cipher whole = Keyed();
    Bytes once = plain;
    whole.Crypt(once.data(), 15);

    Rc4Cipher split = Keyed();
    Bytes twice = plain;
    // Ten bytes leave the stream in mid-run, and the second call must resume at byte 10 instead of
    // starting over.
    split.Crypt(twice.data(), 10);
    split.Crypt(twice.data() + 10, 5);
    EXPECT_EQ(twice, once);

    Rc4Cipher separate = Keyed();
    Bytes out(15);
    // Crypt2 reads one buffer and writes another; the result must equal that of the in-place call.
    separate.Crypt2(plain.data(), out.data(), 15);
    EXPECT_EQ(out, once);
    EXPECT_NE(once, plain);
}

TEST(Rc4Cipher, SameKeyRestoresTheData)
{
    const Bytes plain = Plain();
    Rc4Cipher encipher = Keyed();
    Bytes data = plain;
    encipher.Crypt(data.data(), 15);
    Rc4Cipher decipher = Keyed();
    decipher.Crypt(data.data(), 15);
    EXPECT_EQ(data, plain);
}

TEST(Rc4Cipher, EmptyKeyRaises)
{
    // The pointer is valid and only the length is zero, so the length alone must cause the raise.
    // It runs in a child process because the filter exits.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            const std::uint8_t key[1] = {7};
            Rc4Cipher cipher;
            cipher.SetKey(key, 0, 0);
        },
        testing::ExitedWithCode(raisedExitCode),
        "raised 0xE0000001 Rc4Cipher::SetKey > empty key @ Source/Strevan/Common/rc4cipher:");
}

} // namespace
