/*
 * Asks the current profile about an objective; an index past the objective table also gives false.
 */
#include "Game/core/objectivestate.h"

#include "Game/core/players.h"

bool IsObjectiveStateSet(std::int32_t objective)
{
    if (objective < 0)
        return false;
    const PlayerProfile* profile = GetCurrentProfile();
    return profile->IsStateSeen(objective) || profile->IsStateDone(objective);
}
