#pragma once
// UTF-16 text (char16_t units): everything the player sees, XML contents, names of
// flags, interactions and items. Compared, searched and counted in code units, with no
// normalisation, surrogate awareness or case folding.
#include "Strevan/Common/textbuffer.h"

#include <cstdint>

class WideString : public TextBuffer<char16_t> {
public:
    WideString() = default;
    explicit WideString(const char16_t* text) { Assign(text); } // null: empty
    WideString(const WideString&) = default;
    WideString& operator=(const WideString&) = default;

    void Assign(const char16_t* text); // null: empty
    void Assign(const WideString& other);
    // n <= 0 leaves the string unchanged.
    void AssignRange(const char16_t* text, std::int32_t n);
    void Append(const char16_t* text); // null: nothing
    void Append(const WideString& other);
    // n <= 0 appends nothing. The text must not lie inside this string.
    void AppendRange(const char16_t* text, std::int32_t n);

    // A position above the count appends. Returns the new count.
    std::int32_t Insert(std::int32_t position, const char16_t* text);
    // First occurrence at or after start, or -1 (also for null or empty text).
    std::int32_t Find(std::int32_t start, const char16_t* text) const;
    // Up to n units from start, both clamped to the text.
    WideString Mid(std::int32_t start, std::int32_t n) const;
    // As Mid, and the units are removed from this string.
    WideString Extract(std::int32_t start, std::int32_t n);

    // White space: units 9 to 13, 32 and U+3000.
    void TrimLeft();
    void TrimRight();

    bool Equals(const WideString& other) const { return EqualsUnits(other.data, other.count); }
    bool Equals(const char16_t* text) const;

    // printf into the string ("%ls" for wide text). Text longer than capacity - 2 units
    // (1023 for a string that had no more room) leaves the string empty.
    void Format(const char16_t* format, ...);
};
