/*
 * Runs small flight recipes through MakeFlights in a temporary folder and reads the binary results
 * back float by float. A second test feeds it faulty recipes and checks the line number and
 * message of each refusal.
 */
#include "flightrecipe.h"

#include "badrecipes.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace {

float FloatAt(const std::string& bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    // Building the value by shifts makes the result independent of the host's byte order. The
    // inner cast to an unsigned byte stops a char such as 0x80 from being sign-extended over the
    // higher bits.
    for (std::size_t i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
    return std::bit_cast<float>(bits);
}

TEST(MakeFlights, EachKeyIsNineLittleEndianFloats)
{
    TempFolder folder;
    folder.Write("title.flight", "# a flight\n"
                                 "flight title/a.cinematic\n"
                                 "key 300 -900 -3000 0.2 -0.15 0.05 520\n"
                                 "key 0 0 0 0 0 0 640\n"
                                 "flight b.cinematic\n"
                                 "key 1 2 3 4 5 6 7\n");
    MakeFlights(folder / "title.flight", folder / "media");
    const std::string a = TempFolder::Read(folder / "media/title/a.cinematic");
    ASSERT_EQ(a.size(), 72u);
    // A key line has seven numbers but a record has nine floats: two zeros go between the sixth
    // number and the last. Two keys make 2 * 9 * 4 = 72 bytes.
    const float expected[] = {300, -900, -3000, 0.2f, -0.15f, 0.05f, 0, 0, 520, 0, 0, 0, 0, 0, 0, 0, 0, 640};
    for (std::size_t i = 0; i < 18; ++i)
        EXPECT_EQ(FloatAt(a, 4 * i), expected[i]) << "float " << i;
    EXPECT_EQ(TempFolder::Read(folder / "media/b.cinematic").size(), 36u);
}

TEST(MakeFlights, BadStatementsNameTheirLine)
{
    // A flight without keys is reported at its own flight line, a repeated path at the second
    // flight line.
    ExpectBadRecipes("bad.flight",
                     {
                         {"key 0 0 0 0 0 0 640\n", 1, "a key before any flight"},
                         {"flight a.cinematic\nkey 0 0 0 0 0 640\n", 2, "key <px>"},
                         {"flight a.cinematic\nkey 0 0 0 0 0 0 0\n", 2, ""},
                         {"flight a.cinematic\n", 1, "has no key"},
                         {"flight a.png\nkey 0 0 0 0 0 0 640\n", 1, ".cinematic"},
                         {"flight a.cinematic\nkey 0 0 0 0 0 0 640\nflight a.cinematic\nkey 0 0 0 0 0 0 1\n", 3,
                          "made twice"},
                         {"camera 1\n", 1, "unknown statement"},
                     },
                     MakeFlights);
}

} // namespace
