#pragma once
// Reading the checker's command-line arguments.
#include "Strevan/Common/widestring.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The argument as game text.
WideString Wide(std::string_view text);
// A decimal number in smallest..largest, the whole argument.
bool ReadNumber(std::string_view text, int smallest, int largest, int& value);
// A decimal number in smallest..largest, the whole argument.
bool ReadDecimal(std::string_view text, double smallest, double largest, double& value);
// "0a1bff": one byte per two hex digits.
bool ReadHexBytes(std::string_view text, std::vector<std::uint8_t>& bytes);
