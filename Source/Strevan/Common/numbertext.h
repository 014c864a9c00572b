#pragma once
// Numbers written as text.
#include <cstdint>

// Two upper-case hex digits per byte, high nibble first, then a terminating zero:
// out holds 2 * length + 1 characters.
void BytesToHex(const std::uint8_t* data, int length, char* out);

// Writes a duration of s seconds as the parts asked for, in the order hours, minutes,
// seconds, hundredths: "1:02:05.25" with all four, "5.50" with seconds and hundredths,
// "0.05" with hundredths only. A part not asked for is dropped, not carried into the
// next. A part that does not fit in capacity units (terminator included) ends the text
// after the parts before it. Returns out.
char16_t* FormatDuration(bool hours, bool minutes, bool seconds, bool hundredths, float s, char16_t* out,
                         int capacity);
