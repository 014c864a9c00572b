/*
 * Pins the pixel rectangles of the crash and error windows for given text units and icon sizes, so
 * a changed margin or size shows up as a number.
 */
#include "Strevan/Win32/errorlayout.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const WindowRect& rect, int left, int top, int right, int bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

TEST(LayoutCrashWindow, UnitEightHeightSixteenIcon32)
{
    const CrashWindowLayout layout = LayoutCrashWindow(8, 16, 32, 32);
    EXPECT_EQ(layout.width, 826);
    EXPECT_EQ(layout.height, 594);
    ExpectRect(layout.sendButton, 562, 552, 674, 580);
    ExpectRect(layout.dontSendButton, 682, 552, 794, 580);
    // 76 is the message height of 48 plus a margin of 14 above and below; the icon, at 32, is
    // lower.
    ExpectRect(layout.header, 0, 0, 826, 76);
    ExpectRect(layout.icon, 14, 14, 46, 46);
    ExpectRect(layout.message, 60, 14, 812, 62);
    ExpectRect(layout.label, 28, 90, 798, 106);
    ExpectRect(layout.comment, 28, 114, 798, 186);
    ExpectRect(layout.crashText, 28, 194, 798, 544);
}

TEST(LayoutErrorWindow, UnitEightHeightSixteenIcon32)
{
    const ErrorWindowLayout layout = LayoutErrorWindow(8, 16, 32, 32);
    EXPECT_EQ(layout.width, 618);
    EXPECT_EQ(layout.height, 178);
    // The button is centred: its middle, 309, is half of 618.
    ExpectRect(layout.okButton, 261, 136, 357, 164);
    ExpectRect(layout.header, 0, 0, 618, 60);
    ExpectRect(layout.line, 0, 60, 618, 62);
    ExpectRect(layout.errorText, 14, 74, 604, 122);
}

TEST(LayoutErrorWindow, TallIconWidensTheHeader)
{
    const ErrorWindowLayout layout = LayoutErrorWindow(8, 16, 48, 48);
    EXPECT_EQ(layout.header.bottom, 28 + 48);
    // The same sum with the 32-pixel icon gives 32 + 42 + 544 = 618, the width in the test before.
    EXPECT_EQ(layout.width, 48 + 42 + 544);
}

} // namespace
