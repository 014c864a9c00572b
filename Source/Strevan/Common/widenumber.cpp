#include "Strevan/Common/widenumber.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
// The ASCII units up to the first other one: nothing beyond it can be part of a number.
std::string AsciiPrefix(const char16_t* text)
{
    std::string ascii;
    if (text)
        for (; *text != 0 && *text < 0x80; ++text)
            ascii += static_cast<char>(*text);
    return ascii;
}
} // namespace

std::int32_t WideTextToInt(const char16_t* text)
{
    const long long value = std::strtoll(AsciiPrefix(text).c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

float WideTextToFloat(const char16_t* text)
{
    return static_cast<float>(std::strtod(AsciiPrefix(text).c_str(), nullptr));
}
