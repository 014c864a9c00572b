/*
 * Checks how a CharacterSet grows from its built-in ASCII characters through range expressions and
 * text files. Both inputs add to one set, so duplicates do not raise the count, and malformed
 * input throws.
 */
#include "characterset.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(CharacterSet, AlwaysHoldsPrintableAscii)
{
    const CharacterSet set;
    EXPECT_EQ(set.Characters().size(), 95u);
    EXPECT_EQ(*set.Characters().begin(), u' ');
    EXPECT_EQ(*set.Characters().rbegin(), u'~');
}

TEST(CharacterSet, Ranges)
{
    CharacterSet set;
    set.AddRange("U+00C0-U+00C2");
    set.AddRange("0x3002");
    set.AddRange("U+0041-U+0042"); // already there
    // 95 built in, three from the first range and one from the second make 99; A and B add
    // nothing.
    EXPECT_EQ(set.Characters().size(), 99u);
    EXPECT_TRUE(set.Characters().count(u'\u00C1'));
    EXPECT_TRUE(set.Characters().count(u'\u3002'));
    // Refused here are a missing prefix, a reversed range, bad digits, a code past U+10FFFF, an
    // empty text and a range without its end.
    for (const char* bad : {"C0-C2", "U+00C2-U+00C0", "U+zz", "U+110000", "", "U+41-"})
        EXPECT_THROW(set.AddRange(bad), std::runtime_error) << bad;
}

TEST(CharacterSet, TextFiles)
{
    const TempFolder folder;
    const auto writeFile = [&folder](const std::string& name, const std::string& bytes) {
        folder.Write(name, bytes);
        return (folder / name).string();
    };
    CharacterSet set;
    // é, the ideographic full stop, a line end (left out) and an emoji (beyond the first plane).
    set.AddTextFile(writeFile("utf8.txt", "\xEF\xBB\xBF\xC3\xA9\xE3\x80\x82\r\n\xF0\x9F\x98\x80"));
    // UTF-16LE with its mark: U+0416.
    set.AddTextFile(writeFile("utf16.txt", std::string("\xFF\xFE\x16\x04\x0A\x00", 6)));
    // 95 + 3: neither the byte order marks nor the line ends are counted.
    EXPECT_EQ(set.Characters().size(), 98u);
    EXPECT_TRUE(set.Characters().count(u'\u00E9'));
    EXPECT_TRUE(set.Characters().count(u'\u3002'));
    EXPECT_TRUE(set.Characters().count(u'\u0416'));
    EXPECT_FALSE(set.Characters().count(u'\n'));
    EXPECT_EQ(set.Skipped(), std::set<char32_t>{0x1F600});

    // In order: a sequence cut short, an overlong form of zero, an encoded surrogate (U+D800) and
    // a byte that UTF-8 never uses.
    for (const std::string bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "a\xFF"})
        EXPECT_THROW(set.AddTextFile(writeFile("bad.txt", bad)), std::runtime_error);
    EXPECT_THROW(set.AddTextFile((folder / "missing.txt").string()), std::runtime_error);
}

} // namespace
