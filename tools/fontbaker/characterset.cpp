/*
 * Collects the code points to bake from range texts and text files into two ordered sets. AddRange
 * and AddTextFile parse or decode their input and pass each code point to Add, the one place that
 * decides whether it is kept, noted as skipped or dropped. Parsing and decoding finish before the
 * first Add, so input that is rejected leaves the sets as they were.
 */
#include "characterset.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// "U+XXXX" or "0xXXXX".
char32_t ParseCodePoint(const std::string& text, const std::string& range)
{
    std::size_t prefix = 0;
    if (text.size() > 2 && (text.compare(0, 2, "U+") == 0 || text.compare(0, 2, "0x") == 0))
        prefix = 2;
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text.substr(prefix), &used, 16);
    } catch (const std::exception&) {
        // Zero never equals the number of digits expected, as a recognised prefix has at least one
        // character after it, so the test below rejects the text. This covers overflow as well as
        // missing digits.
        used = 0;
    }
    if (prefix == 0 || used != text.size() - prefix || value > 0x10FFFF)
        throw std::runtime_error("bad character range \"" + range + "\" (expected U+XXXX-U+YYYY)");
    return static_cast<char32_t>(value);
}

std::vector<char32_t> DecodeUtf16Le(const std::string& bytes, const std::string& path)
{
    std::vector<char32_t> codes;
    // Starts after the two bytes of the byte-order mark; U+FEFF is no control character, so Add
    // would keep it.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = static_cast<unsigned char>(bytes[i + 2]) | static_cast<unsigned char>(bytes[i + 3]) << 8;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The low half is
                // skipped here, the high half by the loop.
                codes.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (IsSurrogate(unit))
            throw std::runtime_error(path + ": unpaired surrogate in UTF-16 text");
        codes.push_back(unit);
    }
    return codes;
}

std::vector<char32_t> DecodeUtf8(const std::string& bytes, const std::string& path)
{
    std::vector<char32_t> codes;
    std::size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // 80 to BF can't start a character, C0 and C1 could only start overlong forms, and F5
        // upwards would pass U+10FFFF.
        const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                                         : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        if (length == 0 || i + length > bytes.size())
            throw std::runtime_error(path + ": not UTF-8 text at byte " + std::to_string(i));
        // The mask keeps the lead's payload bits: C3 A9 has length 2, so 0x03 << 6 | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                throw std::runtime_error(path + ": not UTF-8 text at byte " + std::to_string(i));
            code = code << 6 | (next & 0x3F);
        }
        // The least value that needs each length, indexed by that length; E0 80 80 decodes to 0,
        // below 0x800, and is refused.
        const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < shortest[length] || code > 0x10FFFF || IsSurrogate(code))
            throw std::runtime_error(path + ": not UTF-8 text at byte " + std::to_string(i));
        codes.push_back(code);
        i += length;
    }
    return codes;
}

} // namespace

std::string CodePointName(char32_t code)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

CharacterSet::CharacterSet()
{
    for (char32_t code = 0x20; code <= 0x7E; ++code)
        Add(code);
}

void CharacterSet::AddRange(const std::string& range)
{
    const std::size_t dash = range.find('-');
    const char32_t first = ParseCodePoint(range.substr(0, dash), range);
    const char32_t last = dash == std::string::npos ? first : ParseCodePoint(range.substr(dash + 1), range);
    if (last < first)
        throw std::runtime_error("bad character range \"" + range + "\" (its end lies before its start)");
    for (char32_t code = first; code <= last; ++code)
        Add(code);
}

void CharacterSet::AddTextFile(const std::string& path)
{
    // Binary mode keeps Windows from changing line ends, which would shift the bytes of UTF-16
    // text.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const bool utf16 = bytes.compare(0, 2, "\xFF\xFE") == 0;
    for (char32_t code : utf16 ? DecodeUtf16Le(bytes, path) : DecodeUtf8(bytes, path))
        Add(code);
}

void CharacterSet::Add(char32_t code)
{
    // A range may span these; they are dropped without an entry in skipped.
    if (IsControl(code) || IsSurrogate(code))
        return;
    if (code > 0xFFFF)
        skipped.insert(code);
    else
        characters.insert(static_cast<char16_t>(code));
}
