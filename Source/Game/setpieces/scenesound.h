#pragma once
// Story moments that change what the location sounds like.
#include "Strevan/Common/widestring.h"

// The music and ambience of the sound settings of that name, faded in over the seconds.
void ReplaceSceneSound(const WideString& settings, float fade);
// The current location's own sound settings again.
void RestoreSceneSound(float fade);
