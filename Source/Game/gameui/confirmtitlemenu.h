#pragma once
// "ConfirmMainMenu": asked during play before returning to the title screen; its
// "Options" button hands the dialog over to the options menu.
#include "Game/gameui/basicmenu.h"

class ConfirmTitleMenu : public BasicMenu {
public:
    static constexpr std::int32_t returnToTitle = 2;
    static constexpr std::int32_t openOptions = 3;

    using BasicMenu::BasicMenu;

    void OnButton(std::int32_t id) override;
};
