/*
 * Edits a counted, terminated UTF-16 text held in one buffer. Edits that shift units use memmove,
 * because the old and new ranges overlap, and then set the new count. Searching and cutting work
 * on unit positions. Extract builds on Mid, and Format lets FormatWideV write straight into the
 * buffer.
 */
#include "Strevan/Common/widestring.h"

#include "Strevan/Common/wideformat.h"
#include "Strevan/Common/widetext.h"

#include <cstdarg>
#include <cstring>

void WideString::Assign(const char16_t* text)
{
    if (!text)
        CopyUnits(nullptr, 0);
    else
        CopyUnits(text, WideTextLength(text));
}

void WideString::Assign(const WideString& other)
{
    // Assigning a string to itself would copy the buffer onto itself, so it is skipped.
    if (this != &other)
        CopyUnits(other.data, other.count);
}

void WideString::AssignRange(const char16_t* text, std::int32_t n)
{
    if (n > 0)
        CopyUnits(text, n);
}

void WideString::Append(const char16_t* text)
{
    if (text)
        AppendUnits(text, WideTextLength(text));
}

void WideString::Append(const WideString& other) { AppendBuffer(other); }

void WideString::AppendRange(const char16_t* text, std::int32_t n)
{
    if (n > 0)
        AppendUnits(text, n);
}

std::int32_t WideString::Insert(std::int32_t position, const char16_t* text)
{
    if (position > count)
        position = count;
    const std::int32_t length = text ? WideTextLength(text) : 0;
    if (length == 0)
        return count;
    // Room is made before the tail moves: "XY" at 1 in "abc" shifts "bc" to 3 and gives "aXYbc".
    // The text must not lie in this string, and position must not be negative.
    Reserve(count + length + 1);
    std::memmove(data + position + length, data + position, Bytes(count - position));
    std::memcpy(data + position, text, Bytes(length));
    SetCount(count + length);
    return count;
}

std::int32_t WideString::Find(std::int32_t start, const char16_t* text) const
{
    if (count <= 0 || start >= count || !text)
        return -1;
    const std::int32_t length = WideTextLength(text);
    if (length == 0 || length > count)
        return -1;
    // The last start tried is count - length: "ab" from 1 in "abcab" is found at 3.
    for (std::int32_t p = start; p + length <= count; ++p)
        if (std::memcmp(data + p, text, Bytes(length)) == 0)
            return p;
    return -1;
}

WideString WideString::Mid(std::int32_t start, std::int32_t n) const
{
    if (start > count)
        start = count;
    // With 5 units, start 3 and n 9, two units remain.
    if (n > count - start)
        n = count - start;
    WideString part;
    part.Reserve(n + 1);
    part.AssignRange(data + start, n);
    return part;
}

WideString WideString::Extract(std::int32_t start, std::int32_t n)
{
    WideString part = Mid(start, n);
    if (part.count > 0) {
        // A part that is not empty proves that start was below the count, so Mid's clamping of
        // start need not be repeated.
        const std::int32_t end = start + part.count;
        std::memmove(data + start, data + end, Bytes(count - end));
        SetCount(count - part.count);
    }
    return part;
}

void WideString::TrimLeft()
{
    std::int32_t i = 0;
    while (i < count && IsWideWhiteSpace(data[i]))
        ++i;
    if (i > 0) {
        std::memmove(data, data + i, Bytes(count - i));
        SetCount(count - i);
    }
}

void WideString::TrimRight()
{
    std::int32_t end = count;
    while (end > 0 && IsWideWhiteSpace(data[end - 1]))
        --end;
    if (end < count)
        SetCount(end);
}

// The text must not be null: its length is measured without a check.
bool WideString::Equals(const char16_t* text) const { return EqualsUnits(text, WideTextLength(text)); }

void WideString::Format(const char16_t* format, ...)
{
    Reserve(formatReservation);
    va_list arguments;
    va_start(arguments, format);
    const int written = FormatWideV(data, capacity - 1, format, arguments);
    va_end(arguments);
    // Gets the length, or -1 for a text that was cut or a malformed format.
    FinishFormat(written);
}
