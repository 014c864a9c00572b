/*
 * Checks that the dialog font measures to a unit of 5 to 10 and a height of 12 to 20.
 */
#include "Port/dialog/dialog.h"

#include <gtest/gtest.h>

namespace {

TEST(MeasureDialogFont, GivesAUsableUnitAndHeight)
{
    int unit = 0, height = 0;
    ASSERT_TRUE(port::MeasureDialogFont(unit, height));
    EXPECT_GE(unit, 5);
    EXPECT_LE(unit, 10);
    EXPECT_GE(height, 12);
    EXPECT_LE(height, 20);
}

} // namespace
