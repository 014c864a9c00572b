/*
 * Requests the program's end on exitProgram; any answer closes the dialog.
 */
#include "Game/gameui/confirmexitmenu.h"

#include "Engine/Win32/gameprocess.h"

void ConfirmExitMenu::OnButton(std::int32_t id)
{
    if (id == exitProgram)
        GameProcess::RequestClose();
    Close();
}
