#include "Game/gameui/menusystem.h"

#include <gtest/gtest.h>

TEST(MenuSystem, ActiveWhileADialogIsOpenOrATransitionRuns)
{
    MenuSystem& menus = *MenuSystem::Instance();
    EXPECT_EQ(menus.dialogIndex, -1);
    EXPECT_EQ(menus.transition, -1);
    EXPECT_FALSE(menus.IsActive());

    menus.OpenTestDialog(0);
    EXPECT_TRUE(menus.IsActive());
    menus.CloseAll();
    EXPECT_FALSE(menus.IsActive());

    menus.transition = MenuSystem::transitionRunning;
    EXPECT_TRUE(menus.IsActive());
    menus.transition = 0;
    EXPECT_FALSE(menus.IsActive());

    menus.OpenTestDialog(MenuSystem::namedMenuDialog);
    menus.transition = MenuSystem::transitionRunning;
    menus.CloseAll();
    EXPECT_EQ(menus.dialogIndex, -1);
    EXPECT_EQ(menus.transition, -1);
}
