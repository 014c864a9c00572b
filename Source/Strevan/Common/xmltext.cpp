#include "Strevan/Common/xmltext.h"

#include "Strevan/Common/unitscan.h"
#include "Strevan/Common/widenumber.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::u16string_view commentOpen = u"<!--";
constexpr std::u16string_view commentClose = u"-->";

// The first occurrence of what at or behind from, or npos. Its unit at rare (one that is
// rare in XML text) is sought eight units at a time.
std::size_t Find(std::u16string_view text, std::u16string_view what, std::size_t from, std::size_t rare)
{
    const char16_t* begin = text.data() + std::min(from, text.size());
    const char16_t* end = text.data() + text.size();
    if (static_cast<std::size_t>(end - begin) < what.size())
        return std::u16string_view::npos;
    for (const char16_t* at = begin + rare;; ++at) {
        at = FindUnit(at, end, what[rare]);
        if (static_cast<std::size_t>(end - at) < what.size() - rare)
            return std::u16string_view::npos;
        if (std::u16string_view(at - rare, what.size()) == what)
            return static_cast<std::size_t>(at - rare - text.data());
    }
}

// "<!--" by its '!', "-->" by its '-'.
std::size_t FindOpen(std::u16string_view text, std::size_t from) { return Find(text, commentOpen, from, 1); }
std::size_t FindClose(std::u16string_view text, std::size_t from) { return Find(text, commentClose, from, 0); }

// Where the comment opened at start ends (behind its "-->"), or the text's end; *next
// is the first opening behind that end, or npos.
std::size_t CommentEnd(std::u16string_view text, std::size_t start, std::size_t* next)
{
    std::size_t open = FindOpen(text, start + commentOpen.size());
    std::size_t close = FindClose(text, start + commentOpen.size());
    while (open != std::u16string_view::npos && close != std::u16string_view::npos && open < close) {
        open = FindOpen(text, open + commentOpen.size());
        close = FindClose(text, close + commentClose.size());
    }
    // An opening behind the closing cannot overlap its "-->": it starts behind it.
    *next = close == std::u16string_view::npos ? std::u16string_view::npos : open;
    return close == std::u16string_view::npos ? text.size() : close + commentClose.size();
}

struct NamedEntity {
    std::u16string_view text;
    char16_t unit;
};

constexpr NamedEntity namedEntities[] = {
    {u"&gt;", u'>'}, {u"&lt;", u'<'}, {u"&amp;", u'&'}, {u"&apos;", u'\''}, {u"&quot;", u'"'},
};

constexpr std::size_t maxReferenceUnits = 5;
constexpr std::size_t maxHexDigits = 4;

int HexDigit(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

// "x" and one to four hex digits; false for anything else.
bool ReadHex(std::u16string_view units, char16_t* unit)
{
    if (units.size() < 2 || units.size() > 1 + maxHexDigits)
        return false;
    std::uint32_t value = 0;
    for (char16_t digit : units.substr(1)) {
        const int d = HexDigit(digit);
        if (d < 0)
            return false;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    *unit = static_cast<char16_t>(value);
    return true;
}

// Reads the reference at text[0] (an '&'). Returns the units it takes, 0 when it is
// not one: the caller then copies the '&' (or "&#") as written.
std::size_t ReadReference(std::u16string_view text, char16_t* unit)
{
    for (const NamedEntity& entity : namedEntities)
        if (text.starts_with(entity.text)) {
            *unit = entity.unit;
            return entity.text.size();
        }
    if (!text.starts_with(u"&#"))
        return 0;
    // Only the first units matter: a ';' further away (or none) leaves "&#" as written.
    const std::size_t length = text.substr(2, maxReferenceUnits + 1).find(u';');
    if (length == std::u16string_view::npos || length == 0 || length > maxReferenceUnits)
        return 0;
    const std::u16string_view units = text.substr(2, length);
    if (units[0] == u'x') {
        if (!ReadHex(units, unit))
            return 0;
    } else {
        char16_t number[maxReferenceUnits + 1] = {}; // the units alone: nothing behind them is read
        units.copy(number, units.size());
        *unit = static_cast<char16_t>(static_cast<std::uint32_t>(WideTextToInt(number)) & 0xFFFF);
    }
    return 2 + length + 1;
}

bool IsPathSeparator(char16_t unit) { return unit == u'/' || unit == u'\\'; }

} // namespace

std::int32_t StripXmlComments(char16_t* text, std::int32_t count)
{
    const std::u16string_view view(text, static_cast<std::size_t>(count));
    std::size_t start = FindOpen(view, 0);
    if (start == std::u16string_view::npos)
        return count;
    // Kept text moves down to `kept`; every search reads at or behind `read`, which the
    // moves never reach.
    std::size_t kept = start;
    std::size_t read = CommentEnd(view, start, &start);
    while (start != std::u16string_view::npos) {
        std::memmove(text + kept, text + read, (start - read) * sizeof(char16_t));
        kept += start - read;
        read = CommentEnd(view, start, &start);
    }
    std::memmove(text + kept, text + read, (view.size() - read) * sizeof(char16_t));
    return static_cast<std::int32_t>(kept + view.size() - read);
}

std::int32_t DecodeXmlEntitiesInPlace(char16_t* text, std::int32_t count)
{
    // The decoded text never runs ahead of the units still to be read.
    const std::u16string_view view(text, static_cast<std::size_t>(count));
    std::size_t written = 0;
    std::size_t copied = 0;
    const auto keep = [&](std::size_t end) {
        if (written != copied)
            std::memmove(text + written, text + copied, (end - copied) * sizeof(char16_t));
        written += end - copied;
    };
    const auto nextAmpersand = [&](std::size_t from) {
        const std::size_t at = static_cast<std::size_t>(FindUnit(text + from, text + count, u'&') - text);
        return at == view.size() ? std::u16string_view::npos : at;
    };
    for (std::size_t at = nextAmpersand(0); at != std::u16string_view::npos; at = nextAmpersand(at)) {
        char16_t unit = 0;
        const std::size_t taken = ReadReference(view.substr(at), &unit);
        if (taken == 0) {
            at += view.substr(at).starts_with(u"&#") ? 2 : 1;
            continue;
        }
        keep(at);
        text[written++] = unit;
        at += taken;
        copied = at;
    }
    keep(view.size());
    return static_cast<std::int32_t>(written);
}

void DecodeXmlEntities(const char16_t* text, std::int32_t count, WideString& out)
{
    const std::int32_t base = out.count;
    out.AppendRange(text, count);
    out.SetLength(base + DecodeXmlEntitiesInPlace(out.data + base, count));
}

bool NextPathComponent(const char16_t*& cursor, std::u16string_view& component)
{
    while (*cursor != 0 && IsPathSeparator(*cursor))
        ++cursor;
    const char16_t* start = cursor;
    while (*cursor != 0 && !IsPathSeparator(*cursor))
        ++cursor;
    component = std::u16string_view(start, static_cast<std::size_t>(cursor - start));
    return cursor != start;
}

void AppendXmlEscaped(const char16_t* text, WideString& out)
{
    for (const char16_t* unit = text; unit && *unit; ++unit) {
        switch (*unit) {
        case u'&': out.Append(u"&amp;"); break;
        case u'<': out.Append(u"&lt;"); break;
        case u'>': out.Append(u"&gt;"); break;
        case u'"': out.Append(u"&quot;"); break;
        case u'\'': out.Append(u"&apos;"); break;
        default: out.AppendRange(unit, 1); break;
        }
    }
}
