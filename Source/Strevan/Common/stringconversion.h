#pragma once
// Conversions between the string types through the one Latin-1 mapping: a unit up to
// 0xFF is the byte of the same value.
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/widestring.h"

// A source holding any unit above 0xFF gives the empty target.
void WideToNarrow(const WideString& source, NarrowString& target);
void NarrowToWide(const NarrowString& source, WideString& target);
