#pragma once

// Number of UTF-16 units before the terminator.
int WideTextLength(const char16_t* text);

// The white space of trimming and splitting: units 9 to 13, 32 and U+3000.
constexpr bool IsWideWhiteSpace(char16_t unit) { return (unit >= 9 && unit <= 13) || unit == 32 || unit == 0x3000; }
