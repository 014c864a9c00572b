#include "Game/gameui/menusystem.h"

bool MenuSystem::IsActive() const
{
    return dialogIndex >= 0 || transition == transitionRunning;
}

void MenuSystem::HandleInput()
{
    // No menu objects exist yet, so an open named menu has nothing to pass input to.
}

void MenuSystem::Update(float)
{
    // No dialogs, transitions or subtitles to advance yet.
}

void MenuSystem::Render()
{
    // Nothing to draw yet.
}

void MenuSystem::CloseAll()
{
    dialogIndex = noDialog;
    transition = -1;
}
