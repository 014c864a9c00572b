#pragma once
// Counts the input block down to nothing, as the director's updates would: a test's
// last click must not keep the next test's scene from its input.
#include "Game/core/inputblock.h"

inline void LiftInputBlock()
{
    for (std::int32_t i = 0; i < inputBlockUpdates; ++i)
        CountDownInputBlock();
}
