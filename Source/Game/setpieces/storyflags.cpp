#include "Game/setpieces/storyflags.h"

#include "Game/core/gamestate.h"

bool IsFlagSet(const char16_t* flag) { return GetGameState()->IsEventSet(WideString(flag)); }

void SetFlagOnce(const char16_t* flag)
{
    if (!IsFlagSet(flag))
        GetGameState()->SetEvent(WideString(flag), true);
}
