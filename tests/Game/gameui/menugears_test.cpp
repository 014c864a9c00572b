#include "Game/gameui/menugears.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

namespace {

using MenuGearsTest = UITestBed;

TEST_F(MenuGearsTest, MeshingGearsTurnAgainstTheirDriverBySize)
{
    MenuGears gears;
    gears.Setup();
    ASSERT_EQ(gears.gears.count, 7);
    EXPECT_NEAR(gears.gears[0].speed, -0.2618f, 1e-4f);
    EXPECT_NEAR(gears.gears[1].speed, 0.2904f, 1e-4f);
    EXPECT_NEAR(gears.gears[2].speed, -0.4563f, 1e-4f);
    EXPECT_EQ(gears.emitters.count, 4);
    EXPECT_TRUE(gears.IsActive());
    gears.Stop();
    EXPECT_FALSE(gears.IsActive());
}

} // namespace
