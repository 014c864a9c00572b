#pragma once
// Splits wide text into tokens at any of a set of delimiter units. Runs of delimiters
// collapse, so no token is ever empty.
#include "Strevan/Common/widestring.h"

class Tokenizer {
public:
    const char16_t* text;   // not copied: must outlive the tokenizer
    WideString delimiters;
    WideString token;       // for the caller to copy the current token into
    const char16_t* cursor; // where the next scan starts
    const char16_t* tokenStart;

    Tokenizer(const char16_t* text, const char16_t* delimiters);

    // Finds the next token; the current one then runs from tokenStart up to cursor.
    bool Next();

private:
    bool IsDelimiter(char16_t unit) const;
};
