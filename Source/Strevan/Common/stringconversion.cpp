/*
 * Converts whole strings between the wide and narrow types, sizing the target's buffer before
 * writing into it.
 */
#include "Strevan/Common/stringconversion.h"

#include "Strevan/Common/latin1.h"

void WideToNarrow(const WideString& source, NarrowString& target)
{
    target.SetLength(source.count);
    // A nonzero result discards the whole text, including units already converted.
    if (source.count > 0 && UnitsToLatin1(source.data, source.count, target.data, 0) != 0)
        target.SetLength(0);
}

void NarrowToWide(const NarrowString& source, WideString& target)
{
    // The extra unit holds the terminator, needed even when the source is empty.
    target.Reserve(source.count + 1);
    Latin1ToUnits(source.data, source.count, target.data);
    target.count = source.count;
    target.data[target.count] = 0;
}
