#include "Strevan/Common/xmltext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Strip(std::u16string text)
{
    text.resize(static_cast<std::size_t>(StripXmlComments(text.data(), static_cast<std::int32_t>(text.size()))));
    return text;
}

std::u16string DecodeEntities(const std::u16string& text)
{
    WideString out(u"=");
    DecodeXmlEntities(text.data(), static_cast<std::int32_t>(text.size()), out);
    return {out.data, static_cast<std::size_t>(out.count)};
}

struct TextCase {
    std::u16string text;
    std::u16string result;
};

TEST(StripXmlComments, RemovesEachCommentWithItsNestedOnes)
{
    const TextCase cases[] = {
        {u"no comment", u"no comment"},
        {u"a<!--b-->c", u"ac"},
        {u"<!---->x<!-- y -->z<!--w-->", u"xz"},
        {u"a<!--b<!--c-->d-->e", u"ae"},           // the nested opening needs its own closing
        {u"a<!--b<!--c--><!--d-->e-->f-->g", u"af-->g"},
        {u"a<!--b", u"a"},                          // never closed: runs to the end
        {u"a<!--b<!--c-->d", u"a"},
        {u"a<!-->b-->c", u"ac"},                    // the closing is sought behind the opening
        {u"a<!--->b-->c", u"ac"},
        {u"a-->b", u"a-->b"},
        // Removal may join text into a new opening; the search goes on behind it.
        {u"<<!--x-->!--y-->", u"<!--y-->"},
        // Openings and closings cut by the ends of the text.
        {u"<!-", u"<!-"},
        {u"!--a-->", u"!--a-->"},
        {u"a<!--", u"a"},
        {u"<!--a--", u""},
        {u"<!--a-->", u""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Strip(c.text), c.result) << testing::PrintToString(c.text);
}

TEST(StripXmlComments, IsLinearInTheNumberOfComments)
{
    std::u16string text;
    for (int i = 0; i < 50000; ++i)
        text += u"<e/><!-- c -->";
    EXPECT_EQ(Strip(text).size(), 4u * 50000);
}

TEST(DecodeXmlEntities, ReplacesKnownReferencesAndKeepsTheRest)
{
    const TextCase cases[] = {
        {u"a &gt; &lt; &amp; &apos; &quot; b", u"a > < & ' \" b"},
        {u"&amp;lt;", u"&lt;"},                    // decoded once
        {u"&#65;", u"A"},
        {u"&#x41;&#x3a9;&#xFFFF;&#x0041;", u"A\u03A9\uFFFFA"},
        {u"&#65535;&#99999;&#-1;&# 66;&#+67;", u"\uFFFF\u869F\uFFFFBC"}, // low 16 bits; blanks and a sign
        {u"&#6x;&#x;", u"\u0006&#x;"},             // decimal stops at the first other unit
        {u"&#;", u"&#;"},
        {u"&#123456;", u"&#123456;"},              // six units
        {u"&#x10000;", u"&#x10000;"},
        {u"&#xG1;&#x1 ;", u"&#xG1;&#x1 ;"},       // a malformed hex reference stays
        {u"&#65", u"&#65"},
        {u"&#&#65;", std::u16string(1, u'\0')},      // any one to five units are read as a number
        {u"a & b &", u"a & b &"},
        {u"&AMP;&amp &unknown;", u"&AMP;&amp &unknown;"},
        {u"", u""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(DecodeEntities(c.text), u"=" + c.result) << testing::PrintToString(c.text);
}

TEST(DecodeXmlEntities, ScansLongRunsOfBrokenReferencesInLinearTime)
{
    std::u16string text;
    for (int i = 0; i < 50000; ++i)
        text += u"&#&";
    EXPECT_EQ(DecodeEntities(text), u"=" + text);
}

TEST(AppendXmlEscaped, WritesTheFiveMarkupCharactersAsReferencesThatDecodeBack)
{
    const char16_t* text = u"a&b<c>d\"e'f \u00e9";
    WideString out(u"=");
    AppendXmlEscaped(text, out);
    EXPECT_EQ(std::u16string(out.data), u"=a&amp;b&lt;c&gt;d&quot;e&apos;f \u00e9");
    EXPECT_EQ(DecodeEntities(std::u16string(out.data + 1)), u"=a&b<c>d\"e'f \u00e9");
    const std::int32_t count = out.count;
    AppendXmlEscaped(nullptr, out);
    EXPECT_EQ(out.count, count);
}

} // namespace
