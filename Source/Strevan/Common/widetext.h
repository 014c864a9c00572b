#pragma once

// Number of UTF-16 units before the terminator.
int WideTextLength(const char16_t* text);
