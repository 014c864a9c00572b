#pragma once
// The part of a resource path after its last "/": "Game/Puzzle/Birds" gives "Birds".
#include "Strevan/Common/widestring.h"

#include <cstdint>

inline WideString LastPathPart(const WideString& path)
{
    std::int32_t start = path.count;
    while (start > 0 && path.data[start - 1] != u'/')
        --start;
    return path.Mid(start, path.count - start);
}
