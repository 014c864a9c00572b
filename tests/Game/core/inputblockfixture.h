#pragma once
// Counts the input block down to nothing, as the director's updates would.
#include "Game/core/inputblock.h"

inline void LiftInputBlock()
{
    for (std::int32_t i = 0; i < inputBlockUpdates; ++i)
        CountDownInputBlock();
}
