/*
 * Counts down director updates after a block; a second block restarts the full count instead of
 * adding to it.
 */
#include "Game/core/inputblock.h"

namespace {
std::int32_t updatesBlocked = 0;
} // namespace

void BlockInput()
{
    updatesBlocked = inputBlockUpdates;
}

bool IsInputBlocked()
{
    return updatesBlocked > 0;
}

void CountDownInputBlock()
{
    if (updatesBlocked > 0)
        --updatesBlocked;
}
