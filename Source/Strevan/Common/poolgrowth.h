#pragma once
// The growth rule shared by the pools: capacity + step, or doubled when the step is 0,
// at least 1. A capacity past INT32_MAX cannot be counted: the caller's site raises.
#include "Strevan/Common/exception.h"

#include <cstdint>
#include <cstdlib>

inline constexpr const char* outOfMemoryMessage = "Could not allocate memory.";

inline std::int32_t NextCapacity(std::int32_t capacity, std::int32_t growStep, const char* sourceFile, int line)
{
    const std::int64_t next = growStep == 0 ? std::int64_t{capacity} * 2 : std::int64_t{capacity} + growStep;
    if (next > INT32_MAX)
        RaiseError(outOfMemoryMessage, sourceFile, line);
    return next < 1 ? 1 : static_cast<std::int32_t>(next);
}
