#pragma once
// The story flags of the current game state, as the set pieces read and set them.
#include "Strevan/Common/widestring.h"

// Whether the flag is set now.
bool IsFlagSet(const WideString& flag);
bool IsFlagSet(const char16_t* flag);
// Sets the flag unless it is set already.
void SetFlagOnce(const char16_t* flag);
