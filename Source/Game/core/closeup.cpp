/*
 * Keeps one process-wide flag behind a setter and a getter; it starts out false.
 */
#include "Game/core/closeup.h"

namespace {
bool closeUpOpen = false;
}

void SetCloseUpOpen(bool open)
{
    closeUpOpen = open;
}

bool IsCloseUpOpen()
{
    return closeUpOpen;
}
