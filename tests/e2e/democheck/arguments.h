#pragma once
// Reading the checker's command-line arguments.
#include "Strevan/Common/widestring.h"

#include <string>
#include <string_view>

// The argument as game text.
WideString Wide(std::string_view text);
// A decimal number in smallest..largest, the whole argument.
bool ReadNumber(std::string_view text, int smallest, int largest, int& value);
// A decimal number in smallest..largest, the whole argument.
bool ReadDecimal(std::string_view text, double smallest, double largest, double& value);
