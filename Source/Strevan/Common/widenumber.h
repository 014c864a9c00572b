#pragma once
// Numbers in wide text, read as the C library's decimal conversions read them: leading
// white space, an optional sign, then digits up to the first other unit. Text without
// digits (or null) gives 0. No locale is involved.
#include <cstdint>

// Values beyond the 32-bit range stop at its ends.
std::int32_t WideTextToInt(const char16_t* text);
float WideTextToFloat(const char16_t* text);
