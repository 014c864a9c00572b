/*
 * Pins how Lerp blends two packed 32-bit colours, with exact expected values.
 */
#include "Strevan/Graphics/color.h"

#include <gtest/gtest.h>

namespace {

TEST(Color, LerpBlendsEachChannelAndTruncates)
{
    struct Case {
        std::uint32_t a, b;
        float t;
        std::uint32_t expected;
    };
    // At t = 0.5 a channel going from 0x00 to 0xFF reaches 127.5 and is cut to 0x7F; rounding
    // would give 0x80.
    const Case cases[] = {
        {0x12345678, 0x9ABCDEF0, 0.0f, 0x12345678},
        {0x12345678, 0x9ABCDEF0, 1.0f, 0x9ABCDEF0},
        {0xFF000000, 0xFFFFFFFF, 0.5f, 0xFF7F7F7F},
        {0x00FF0000, 0x0000FF00, 0.25f, 0x00BF3F00},
        {0x000000FF, 0x00000000, 0.999f, 0x00000000}, // 0.255 truncates to 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(Color::Lerp(c.a, c.b, c.t), c.expected) << std::hex << c.a << " " << c.b << " " << c.t;
}

} // namespace
