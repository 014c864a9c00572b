#pragma once
// "ConfirmExit": asked on the title screen before the program ends.
#include "Game/gameui/basicmenu.h"

class ConfirmExitMenu : public BasicMenu {
public:
    static constexpr std::int32_t exitProgram = 2;

    using BasicMenu::BasicMenu;

    void OnButton(std::int32_t id) override;
};
