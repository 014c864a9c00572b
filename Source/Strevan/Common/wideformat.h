#pragma once
// printf for UTF-16 text. "%ls" takes char16_t text, "%s" 8-bit text widened per byte,
// "%c" one unit; numbers take the usual flags, width, precision and length modifiers.
#include <cstdarg>

// Formats into buffer (capacity units, terminator included). Returns the length, or -1
// when the text needs more than capacity - 1 units or the format is malformed; the
// buffer then holds what fitted, terminated when capacity > 0.
int FormatWideV(char16_t* buffer, int capacity, const char16_t* format, va_list arguments);
int FormatWide(char16_t* buffer, int capacity, const char16_t* format, ...);
