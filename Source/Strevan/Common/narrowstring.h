#pragma once
// 8-bit text: resource names and types, file paths, error formats, HTTP fields.
#include "Strevan/Common/textbuffer.h"

#include <cstdint>

class NarrowString : public TextBuffer<char> {
public:
    // A counted run of text, not necessarily terminated.
    struct Run {
        const char* text;
        std::int32_t count;
    };

    NarrowString() = default;
    explicit NarrowString(const char* text) { Assign(text); } // null: empty
    NarrowString(const NarrowString&) = default;
    NarrowString& operator=(const NarrowString&) = default;

    void Assign(const char* text); // null: empty
    void Assign(const NarrowString& other);
    void Append(const NarrowString& other);
    void AppendText(const char* text); // null: nothing

    bool Equals(const char* text) const;

    // The concatenation of a and b, which may point into this string.
    void AssignJoined(Run a, Run b);

    // printf into the string. Text longer than capacity - 2 bytes (1023 for a string
    // that had no more room) leaves the string empty.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
