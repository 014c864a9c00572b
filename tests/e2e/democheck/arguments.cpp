/*
 * Turns command-line text into game text, numbers and bytes; the number readers refuse an argument
 * that does not parse to its last character, so "12x" is no number.
 */
#include "e2e/democheck/arguments.h"

#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/stringconversion.h"

#include <charconv>

WideString Wide(std::string_view text)
{
    WideString wide;
    NarrowToWide(NarrowString(std::string(text).c_str()), wide);
    return wide;
}

bool ReadNumber(std::string_view text, int smallest, int largest, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    // value may already be overwritten when the range check fails, so callers must go by the
    // result.
    return !text.empty() && failure == std::errc{} && stop == end && value >= smallest && value <= largest;
}

bool ReadDecimal(std::string_view text, double smallest, double largest, double& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    // The comparisons also refuse nan, which from_chars can read.
    return !text.empty() && failure == std::errc{} && stop == end && value >= smallest && value <= largest;
}

bool ReadHexBytes(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    // Empty text passes and gives no bytes.
    bytes.clear();
    for (std::size_t at = 0; at < text.size(); at += 2) {
        unsigned value = 0;
        const char* start = text.data() + at;
        const auto [stop, failure] = std::from_chars(start, start + 2, value, 16);
        // For "0g" the parse stops after one digit, which the second test catches.
        if (failure != std::errc{} || stop != start + 2)
            return false;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return true;
}
