/*
 * Returning to the title drops the queued menus before setting the exit scene; opening the options
 * returns early without Close.
 */
#include "Game/gameui/confirmtitlemenu.h"

#include "Game/gameui/menusystem.h"

void ConfirmTitleMenu::OnButton(std::int32_t id)
{
    if (id == openOptions) {
        OpenDialog(u"Options");
        return;
    }
    if (id == returnToTitle) {
        MenuSystem& menus = *MenuSystem::Instance();
        menus.DropQueuedMenus();
        menus.SetExitScene(SceneRefTitle);
    }
    Close();
}
