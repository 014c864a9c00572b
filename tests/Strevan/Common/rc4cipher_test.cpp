#include "Strevan/Common/rc4cipher.h"

#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string Hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

struct KeystreamCase {
    Bytes key;
    std::uint32_t drop;
    const char* keystream; // hex; its length says how many bytes to take
};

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
        EXPECT_EQ(Hex(Keystream(cipher, std::string(c.keystream).size() / 2)), c.keystream)
            << "key " << Hex(c.key) << ", drop " << c.drop << ", " << passes << " passes";
    }
}

TEST(Rc4Cipher, OnePassIsPlainRc4)
{
    const Bytes rfc6229Key = {1, 2, 3, 4, 5};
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
    EXPECT_EQ(viaSetKey.i, 4u);
}

// A keyed cipher and 15 bytes of data for the stream tests.
Rc4Cipher Keyed()
{
    const Bytes key = FromText("pack entry 12");
    Rc4Cipher cipher;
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

TEST(Rc4Cipher, ConsecutiveCallsContinueTheKeystream)
{
    const Bytes plain = Plain();
    Rc4Cipher whole = Keyed();
    Bytes once = plain;
    whole.Crypt(once.data(), 15);

    Rc4Cipher split = Keyed();
    Bytes twice = plain;
    split.Crypt(twice.data(), 10);
    split.Crypt(twice.data() + 10, 5);
    EXPECT_EQ(twice, once);

    Rc4Cipher separate = Keyed();
    Bytes out(15);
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
