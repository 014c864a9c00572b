#pragma once
// Wide engine text as a std::string, for comparing in expectations.
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/widestring.h"

#include <string>

inline std::string Narrow(const WideString& text)
{
    NarrowString narrow;
    WideToNarrow(text, narrow);
    return narrow.data;
}
