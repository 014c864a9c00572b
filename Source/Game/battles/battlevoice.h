#pragma once
// A random line of a voice set, as the battles' characters speak them.
#include "Game/core/voices.h"
#include "Strevan/Common/widestring.h"

inline void PlayVoice(const char16_t* set, bool force, float delay)
{
    Voices::Instance()->PlayRandom(WideString(set), force, delay);
}
