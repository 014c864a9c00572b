#pragma once
// Where a line of text may break, with the Chinese, Japanese and Korean rules.

// Characters that must not begin a line (closing punctuation, small kana, ...).
bool CannotStartLine(char16_t c);
// Characters that must not end a line (opening brackets, currency signs, ...).
bool CannotEndLine(char16_t c);
// Chinese and Japanese characters, between which a line may break; Hangul is not among them.
bool IsBreakingIdeograph(char16_t c);
// Whether a line may end with previous and the next one begin with next.
bool CanBreak(char16_t next, char16_t previous);
