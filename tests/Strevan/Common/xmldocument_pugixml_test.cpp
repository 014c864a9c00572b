// XmlDocument against pugixml on generated documents of the subset both read alike:
// no '>' in text or values, no CDATA, processing instructions or DOCTYPE, character
// references of at most five units, only blanks as white space inside values.
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/widetext.h"
#include "Strevan/Common/xmldocument.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Brings pugixml's wide text to the UTF-16 units that XmlDocument hands out. A value above U+FFFF
// becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D and whose
// lower ten give 0xDE00. Where wchar_t has 16 bits, values pass through unchanged.
std::u16string ToUtf16(const std::wstring& codePoints)
{
    std::u16string units;
    for (wchar_t c : codePoints) {
        const auto value = static_cast<std::uint32_t>(c);
        if (value >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(value));
        }
    }
    return units;
}

std::u16string FromPugi(const char* text) { return ToUtf16(pugi::as_wide(text)); }

// The way back, to feed pugixml. A high surrogate takes the next unit with it, so the input must
// hold whole pairs; the generator writes its one such character as a pair and spells references in
// digits. U+4E2D takes the three-byte branch and gives E4 B8 AD.
std::string ToUtf8(const std::u16string& units)
{
    std::string bytes;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | c >> 6);
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | c >> 12);
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | c >> 18);
            bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// pugixml keeps the blanks around a text while GetText drops them, so its side is trimmed before
// the comparison. A text of nothing but white space lets begin reach end and gives an empty
// string.
std::u16string Trimmed(const std::u16string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsWideWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWideWhiteSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

class DocumentGenerator {
public:
    explicit DocumentGenerator(std::uint32_t seed) : random_(seed) {}

    std::u16string Document()
    {
        std::u16string text;
        if (Chance(2))
            text += Pick({u"", u"\n", u"  \r\n", u"<!-- before -->\n"});
        if (Chance(2))
            text += std::u16string(u"<?xml version=\"1.0\"?>") + Pick({u"", u"\n", u"\r\n"});
        elements_ = 0;
        Element(text, 0);
        text += Pick({u"", u"\n", u"<!-- after -->"});
        return text;
    }

private:
    // Seeded once and used with plain remainders, so a given seed yields the same series of
    // documents on each run.
    std::mt19937 random_;
    int elements_ = 0;

    bool Chance(std::uint32_t n) { return random_() % n == 0; }
    std::uint32_t Below(std::uint32_t n) { return random_() % n; }
    template <std::size_t N>
    const char16_t* Pick(const char16_t* const (&choices)[N]) { return choices[Below(N)]; }

    // Half of the references are hexadecimal, as both 2 and 3 land in the default case. Values
    // start at 1, because a zero unit would end the strings the test compares.
    std::u16string Reference()
    {
        switch (Below(4)) {
        case 0: return Pick({u"&amp;", u"&lt;", u"&gt;", u"&apos;", u"&quot;"});
        case 1: {
            std::uint32_t value = 1 + Below(0xFFFD);
            // A lone surrogate has no UTF-8 form, so that range is replaced by an 'A'. The largest
            // value, 65533, has the five digits the subset allows.
            if (value >= 0xD800 && value <= 0xDFFF)
                value = 0x41;
            std::u16string digits;
            for (char c : std::to_string(value))
                digits += static_cast<char16_t>(c);
            return u"&#" + digits + u";";
        }
        default: {
            const std::uint32_t value = 1 + Below(0xD7FF);
            static const char16_t hex[] = u"0123456789abcdefABCDEF";
            std::u16string digits;
            // Takes the lowest digit first, hence the insertion at the front. Adding 6 moves a
            // digit of 10 to 15 from the lower-case to the upper-case letters of the table: 10 is
            // 'a', 16 is 'A'.
            for (std::uint32_t v = value; v != 0; v >>= 4)
                digits.insert(digits.begin(), hex[(v & 15) + (Chance(2) && (v & 15) >= 10 ? 6 : 0)]);
            return u"&#x" + digits + u";";
        }
        }
    }

    // Text of a value or a text run: no '<', '>', lone '&' or the given quote.
    std::u16string Characters(bool inValue, char16_t quote)
    {
        // The order matters: values draw from the first 21 entries alone, which keeps tab, line
        // breaks and U+3000 out of them.
        static const char16_t* const pieces[] = {
            u"a", u"Z", u"7", u" ", u"  ", u".", u",", u"/", u"=", u"-", u"?", u"!", u"(", u")", u"$", u"'", u"\"",
            u"\u00E9", u"\u03A9", u"\u4E2D", u"\U0001F600", u"\t", u"\n", u"\r\n", u"\u3000",
        };
        std::u16string text;
        for (std::uint32_t n = Below(12); n > 0; --n) {
            if (Chance(6)) {
                text += Reference();
                continue;
            }
            const std::u16string piece = pieces[Below(inValue ? 21 : std::size(pieces))];
            // Drops a piece that would close the value early. Text runs pass 0 as the quote, which
            // no piece contains, so both quote characters stay in.
            if (piece.find(quote) == std::u16string::npos)
                text += piece;
        }
        return text;
    }

    void Element(std::u16string& text, int depth)
    {
        ++elements_;
        const std::u16string name = Pick({u"a", u"b", u"item", u"Node1", u"x_y", u"Settings"});
        text += u"<" + name;
        std::u16string used;
        for (std::uint32_t n = Below(4); n > 0; --n) {
            const char16_t attribute = u"ikvTn"[Below(5)];
            if (used.find(attribute) != std::u16string::npos)
                continue;
            used += attribute;
            const char16_t quote = Chance(2) ? u'"' : u'\'';
            text += Pick({u" ", u"  ", u"\n\t"});
            text += attribute;
            text += u'=';
            text += quote;
            text += Characters(true, quote);
            text += quote;
        }
        // Ends the recursion: the root is at depth 0, so at most seven levels arise. Past 80
        // elements each new one is a leaf, though the loops already running may still add some.
        if (Chance(5) || depth >= 6 || elements_ > 80) {
            text += Pick({u"/>", u" />"});
            return;
        }
        text += u">";
        for (std::uint32_t n = Below(7); n > 0; --n) {
            if (Chance(3))
                text += Characters(false, 0);
            if (Chance(8))
                text += u"<!-- note - here -->";
            if (!Chance(3))
                Element(text, depth + 1);
        }
        text += u"</" + name + Pick({u">", u" >"});
    }
};

// Both trees side by side, element by element in document order.
struct Element {
    const XmlNode* ours;
    pugi::xml_node theirs;
    std::u16string path; // from the root, without the root's name
};

void Compare(const XmlNode* ours, pugi::xml_node theirs, const std::u16string& path, std::vector<Element>& elements)
{
    SCOPED_TRACE(testing::PrintToString(path));
    // Added before the children are visited, which puts the list in document order; the lookups
    // checked later rely on that.
    elements.push_back({ours, theirs, path});
    ASSERT_EQ(std::u16string(ours->GetName()), FromPugi(theirs.name()));

    std::vector<std::u16string> ourAttributes, theirAttributes;
    for (std::int32_t i = 0; i < ours->GetAttributeCount(); ++i) {
        ourAttributes.emplace_back(ours->GetAttributeName(i));
        ourAttributes.emplace_back(ours->GetAttributeValue(i));
    }
    for (pugi::xml_attribute attribute : theirs.attributes()) {
        theirAttributes.push_back(FromPugi(attribute.name()));
        theirAttributes.push_back(FromPugi(attribute.value()));
    }
    EXPECT_EQ(ourAttributes, theirAttributes);

    // A child element or comment splits pugixml's text into several nodes, so the direct ones are
    // joined first: x, a child, then z gives xz.
    std::u16string theirText;
    std::vector<pugi::xml_node> theirChildren;
    for (pugi::xml_node child : theirs.children()) {
        if (child.type() == pugi::node_pcdata)
            theirText += FromPugi(child.value());
        else if (child.type() == pugi::node_element)
            theirChildren.push_back(child);
    }
    EXPECT_EQ(std::u16string(ours->GetText()), Trimmed(theirText));

    // Must stop here on a difference, as the loop indexes theirChildren by our count.
    ASSERT_EQ(ours->GetChildCount(), static_cast<std::int32_t>(theirChildren.size()));
    for (std::int32_t i = 0; i < ours->GetChildCount(); ++i) {
        const std::u16string childPath = (path.empty() ? u"" : path + u"/") + ours->GetChild(i)->GetName();
        Compare(ours->GetChild(i), theirChildren[static_cast<std::size_t>(i)], childPath, elements);
    }
}

TEST(XmlDocument, ReadsGeneratedDocumentsAsPugixmlDoes)
{
    // Both removed options would rewrite what XmlDocument keeps: white space in values and CR LF
    // line ends. parse_ws_pcdata is added because a run of blanks between two children counts in
    // the joined text.
    constexpr unsigned pugiOptions = (pugi::parse_default & ~pugi::parse_wconv_attribute & ~pugi::parse_eol) | pugi::parse_ws_pcdata;
    DocumentGenerator generator(7);
    XmlDocument ours;
    for (int round = 0; round < 300; ++round) {
        const std::u16string text = generator.Document();
        SCOPED_TRACE(testing::PrintToString(text));
        const std::string utf8 = ToUtf8(text);

        pugi::xml_document theirs;
        ASSERT_TRUE(theirs.load_buffer(utf8.data(), utf8.size(), pugiOptions, pugi::encoding_utf8));
        if (round % 2 == 0) {
            // Without the mark, Load would take each byte as a unit of its own instead of decoding
            // UTF-8.
            std::string bytes = "\xEF\xBB\xBF" + utf8;
            MemoryStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
            ours.Load(stream);
        } else {
            ours.Parse(text.c_str());
        }
        ASSERT_NE(ours.GetRoot(), nullptr);

        std::vector<Element> elements;
        Compare(ours.GetRoot(), theirs.document_element(), u"", elements);
        // A difference inside Compare ends only that call, so the test checks for it here and
        // stops before using the list.
        if (HasFailure())
            return;
        ASSERT_EQ(ours.nodes.count, static_cast<std::int32_t>(elements.size()));

        // Every path: the index holds the later element of a path, FindChild the first in
        // depth-first order, FindChildren all of them in document order.
        const std::u16string rootName = ours.GetRoot()->GetName();
        // Filled in document order, so front() and back() of a group are the first and the last
        // element of a path.
        std::map<std::u16string, std::vector<const XmlNode*>> byPath;
        for (const Element& element : elements)
            byPath[element.path].push_back(element.ours);
        MemPodPool<XmlNode*> found;
        for (const Element& element : elements) {
            const std::u16string full = element.path.empty() ? rootName : rootName + u"/" + element.path;
            const std::vector<const XmlNode*>& same = byPath[element.path];
            EXPECT_EQ(ours.FindPath(full.c_str()), same.back());
            if (element.path.empty())
                continue;
            const XmlNode* first = ours.GetRoot()->FindChild(element.path.c_str());
            EXPECT_EQ(first, same.front());
            const pugi::xml_node theirFirst = theirs.first_element_by_path(ToUtf8(full).c_str());
            // Maps pugixml's node back to ours through the list. Compare has passed by now, so the
            // path exists in both trees.
            EXPECT_EQ(std::find_if(elements.begin(), elements.end(), [&](const Element& e) { return e.theirs == theirFirst; })->ours, first);
            ours.GetRoot()->FindChildren(element.path.c_str(), found);
            EXPECT_EQ(std::vector<const XmlNode*>(found.data, found.data + found.count), same);
        }
    }
}

} // namespace
