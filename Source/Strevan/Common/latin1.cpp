/*
 * Converts text between UTF-16 units and single bytes, one element for one, so both sides hold the
 * same count and no terminator is added.
 */
#include "Strevan/Common/latin1.h"

int UnitsToLatin1(const char16_t* source, int count, char* target, char replacement)
{
    int unmapped = 0;
    for (int i = 0; i < count; ++i) {
        if (source[i] > 0xFF) {
            target[i] = replacement;
            ++unmapped;
        } else {
            target[i] = static_cast<char>(static_cast<unsigned char>(source[i]));
        }
    }
    return unmapped;
}

void Latin1ToUnits(const char* source, int count, char16_t* target)
{
    // Going through unsigned char keeps byte 0xE9 at 0x00E9; a signed char would widen to 0xFFE9.
    for (int i = 0; i < count; ++i)
        target[i] = static_cast<unsigned char>(source[i]);
}
