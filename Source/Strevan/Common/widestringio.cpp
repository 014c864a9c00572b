/*
 * Moves units directly between a stream and a string's own buffer.
 */
#include "Strevan/Common/widestringio.h"

#include <algorithm>

std::int32_t ReadWideString(IIOStream& stream, WideString& target, std::int32_t n)
{
    if (n < 1)
        return 0;
    const std::int64_t bytesLeft = std::max<std::int64_t>(std::int64_t{stream.GetSize()} - stream.GetPosition(), 0);
    // Capped before reserving, so a huge n costs no memory: 1000 with 10 bytes left becomes 5.
    n = static_cast<std::int32_t>(std::min<std::int64_t>(n, bytesLeft / 2));
    target.Reserve(n + 1);
    const std::int32_t bytesRead = n > 0 ? stream.Read(target.data, n * 2) : 0;
    // An odd last byte forms no unit: 7 bytes give 3 units.
    target.count = bytesRead / 2;
    target.data[target.count] = 0;
    return bytesRead;
}

std::int32_t WriteWideString(IIOStream& stream, const WideString& source)
{
    if (source.count <= 0)
        return source.count;
    return stream.Write(source.data, source.count * 2);
}
