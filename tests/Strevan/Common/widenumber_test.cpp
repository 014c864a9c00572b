/*
 * Checks reading numbers from 16-bit text: leading white space is skipped, reading stops at the
 * first unit that does not belong to the number, and null or text without a number gives 0.
 */
#include "Strevan/Common/widenumber.h"

#include <gtest/gtest.h>

namespace {

TEST(WideTextToInt, ReadsLikeTheDecimalConversion)
{
    // Values out of range stop at the limits: 99999999999 gives INT32_MAX. A sign must touch its
    // digits, so "- 5" gives 0.
    const struct {
        const char16_t* text;
        std::int32_t expected;
    } cases[] = {
        {nullptr, 0},         {u"", 0},          {u"abc", 0},         {u"42", 42},
        {u"  \t-17", -17},    {u"+8", 8},        {u"12px", 12},       {u"3.9", 3},
        {u"0x1F", 0},         {u"- 5", 0},       {u"7\u00e9", 7},     {u"99999999999", INT32_MAX},
        {u"-99999999999", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideTextToInt(c.text), c.expected) << (c.text ? "text case" : "null");
}

TEST(WideTextToFloat, ReadsLikeTheDecimalConversion)
{
    const struct {
        const char16_t* text;
        float expected;
    } cases[] = {
        {nullptr, 0.0f}, {u"", 0.0f}, {u"x1", 0.0f}, {u" 1.5", 1.5f}, {u"-0.25z", -0.25f}, {u"2e2", 200.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideTextToFloat(c.text), c.expected);
}

} // namespace
