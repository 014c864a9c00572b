/*
 * Counts the completed interactions among an action's leading acts, stopping at the list's end
 * when the limit exceeds it.
 */
#include "Game/setpieces/completeacts.h"

#include "Game/core/gamerecords.h"
#include "Game/director/iaction.h"

#include <algorithm>

std::int32_t CountCompleteActs(const IAction& action, std::int32_t first)
{
    std::int32_t done = 0;
    for (std::int32_t i = 0; i < std::min(action.acts.count, first); ++i)
        done += action.acts[i].interaction->done ? 1 : 0;
    return done;
}
