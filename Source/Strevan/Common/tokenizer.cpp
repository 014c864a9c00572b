/*
 * Walks the text with two pointers and never writes to it: each step skips delimiters, marks a
 * token's start and stops just behind its end.
 */
#include "Strevan/Common/tokenizer.h"

namespace {
constexpr std::int32_t tokenRoom = 257;
}

Tokenizer::Tokenizer(const char16_t* text, const char16_t* delimiters)
    : text(text), delimiters(delimiters), cursor(text), tokenStart(text)
{
    token.Reserve(tokenRoom);
}

bool Tokenizer::Next()
{
    while (*cursor != 0 && IsDelimiter(*cursor))
        ++cursor;
    // Only delimiters were left, so "a,," split at ',' gives one token.
    if (*cursor == 0)
        return false;
    tokenStart = cursor;
    while (*cursor != 0 && !IsDelimiter(*cursor))
        ++cursor;
    return true;
}

bool Tokenizer::IsDelimiter(char16_t unit) const
{
    for (std::int32_t i = 0; i < delimiters.count; ++i)
        if (delimiters.data[i] == unit)
            return true;
    return false;
}
