#pragma once
// The characters a font is baked for: ranges and the characters of text files, always
// with U+0020-U+007E. Glyph files hold UTF-16 units, so only the first plane is kept.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// "U+0041".
std::string CodePointName(char32_t code);

class CharacterSet {
public:
    CharacterSet(); // U+0020-U+007E

    // "U+0400-U+04FF", "0x400-0x4FF" or a single "U+00E9". Throws std::runtime_error on bad text.
    void AddRange(const std::string& range);
    // Every character of a UTF-8 (or, with its byte-order mark, UTF-16LE) text file, control
    // characters apart. Throws std::runtime_error when the file cannot be read or decoded.
    void AddTextFile(const std::string& path);
    void Add(char32_t code);

    const std::set<char16_t>& Characters() const { return characters; }
    // Characters outside the first plane that were left out.
    const std::set<char32_t>& Skipped() const { return skipped; }

private:
    std::set<char16_t> characters;
    std::set<char32_t> skipped;
};
