/*
 * Reads and sets named events of the current game state, skipping the write when the event is
 * already set.
 */
#include "Game/setpieces/storyflags.h"

#include "Game/core/gamestate.h"

bool IsFlagSet(const WideString& flag) { return GetGameState()->IsEventSet(flag); }

bool IsFlagSet(const char16_t* flag) { return IsFlagSet(WideString(flag)); }

void SetFlagOnce(const char16_t* flag)
{
    if (!IsFlagSet(flag))
        GetGameState()->SetEvent(WideString(flag), true);
}
