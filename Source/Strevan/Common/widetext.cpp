/*
 * Measures text by scanning for its zero unit; null is not accepted.
 */
#include "Strevan/Common/widetext.h"

int WideTextLength(const char16_t* text)
{
    int length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}
