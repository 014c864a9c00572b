/*
 * Builds narrow strings by measuring the text and handing counted runs to the shared text buffer,
 * which holds the storage.
 */
#include "Strevan/Common/narrowstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::int32_t TextLength(const char* text) { return static_cast<std::int32_t>(std::strlen(text)); }

} // namespace

void NarrowString::Assign(const char* text)
{
    if (!text)
        CopyUnits(nullptr, 0);
    else
        CopyUnits(text, TextLength(text));
}

void NarrowString::Assign(const NarrowString& other)
{
    if (this != &other)
        CopyUnits(other.data, other.count);
}

void NarrowString::Append(const NarrowString& other) { AppendBuffer(other); }

void NarrowString::AppendText(const char* text)
{
    if (text)
        AppendUnits(text, TextLength(text));
}

// Unlike Assign and AppendText, needs a text that is not null, since its length is taken at once.
bool NarrowString::Equals(const char* text) const { return EqualsUnits(text, TextLength(text)); }

void NarrowString::AssignJoined(Run a, Run b)
{
    // Built apart: writing here directly could overwrite or move bytes that a or b still point to.
    NarrowString joined;
    joined.Reserve(a.count + b.count + 1);
    joined.AppendUnits(a.text, a.count);
    joined.AppendUnits(b.text, b.count);
    Assign(joined);
}

void NarrowString::Format(const char* format, ...)
{
    Reserve(formatReservation);
    va_list arguments;
    va_start(arguments, format);
    // Returns the length the whole text needs, so FinishFormat can tell a cut text.
    const int written = std::vsnprintf(data, static_cast<std::size_t>(capacity - 1), format, arguments);
    va_end(arguments);
    FinishFormat(written);
}
