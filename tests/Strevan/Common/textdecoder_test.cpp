#include "Strevan/Common/textdecoder.h"

#include "Strevan/Common/memorystream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::u16string DecodeBytes(Bytes bytes)
{
    MemoryStream source(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
    MemoryStream target(FilePath(""), 0, 0, streamReadable | streamWritable);
    DecodeTextToMemory(source, target);
    EXPECT_EQ(target.GetSize() % 2, 0);
    return {reinterpret_cast<const char16_t*>(target.Bytes()), static_cast<std::size_t>(target.GetSize() / 2)};
}

Bytes Concat(Bytes head, const std::string& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(DecodeTextStream, ChoosesTheEncodingByItsMark)
{
    struct Case {
        Bytes bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {{0xFF, 0xFE, 0x41, 0x00}, u"A"},
        {{0xFE, 0xFF, 0x00, 0x41}, u"A"},
        {{0xEF, 0xBB, 0xBF, 0x41}, u"A"},
        {{0x41, 0x42}, u"AB"},
        {{0xE9}, std::u16string{0xE9, 0}},             // the missing second byte counts as 0
        {{0xC3, 0xA9}, u"\u00C3\u00A9"},               // no mark: one unit per byte
        {{0xEF, 0x41}, u"\u00EF\u0041"},
        {{0xFE, 0x41, 0x42}, u"\u00FEAB"},
        {{0xEF, 0xBB, 0x41}, u""},                     // a broken UTF-8 mark gives nothing
        {{0xEF, 0xBB}, u""},
        {{}, std::u16string{0, 0}},
        {{0xFF, 0xFE, 0x41, 0x00, 0x42}, u"A"},        // the odd last byte forms no unit
        {{0xFE, 0xFF, 0x00, 0x41, 0x00}, u"A"},
        {{0xFF, 0xFE}, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeBytes(c.bytes), c.units) << testing::PrintToString(c.bytes);
}

TEST(DecodeTextStream, DecodesUtf8AfterItsMark)
{
    const Bytes mark = {0xEF, 0xBB, 0xBF};
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xEF\xBF\xBD", u"\uFFFD"},
        // Every byte of an invalid or cut sequence is one U+FFFD.
        {"\xC3", u"\uFFFD"},
        {"\xE2\x82" "A", u"\uFFFD\uFFFDA"},
        {"\x80" "A", u"\uFFFDA"},
        {"\xC0\x80", u"\uFFFD\uFFFD"},                 // overlong
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},       // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},       // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xFF" "A\xC3\xA9", u"\uFFFDA\u00E9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeBytes(Concat(mark, c.bytes)), c.units) << testing::PrintToString(c.bytes);
}

TEST(DecodeTextStream, UnitsSplitAcrossChunksArriveWhole)
{
    // FE FF: 2 + 4999 units = 10 000 bytes.
    Bytes bigEndian = {0xFE, 0xFF};
    std::u16string expected;
    for (char16_t unit = 0; expected.size() < 4999; unit = static_cast<char16_t>(unit + 257)) {
        bigEndian.push_back(static_cast<unsigned char>(unit >> 8));
        bigEndian.push_back(static_cast<unsigned char>(unit));
        expected.push_back(unit);
    }
    ASSERT_EQ(bigEndian.size(), 10000u);
    EXPECT_EQ(DecodeBytes(bigEndian), expected);

    // A text of exactly one chunk behind the mark ends with an empty read.
    Bytes littleEndian = {0xFF, 0xFE};
    littleEndian.resize(2 + 4096, 0x41);
    EXPECT_EQ(DecodeBytes(littleEndian), std::u16string(2048, u'\u4141'));

    // UTF-8 sequences of 2, 3 and 4 bytes, shifted so that every cut position meets the
    // chunk boundaries.
    const Bytes mark = {0xEF, 0xBB, 0xBF};
    const struct {
        std::string bytes;
        std::u16string units;
    } sequences[] = {{"\xC3\xA9", u"\u00E9"}, {"\xE2\x82\xAC", u"\u20AC"}, {"\xF0\x9F\x98\x80", u"\U0001F600"}};
    for (const auto& sequence : sequences)
        for (std::size_t shift = 0; shift < sequence.bytes.size(); ++shift) {
            std::string text(shift, 'A');
            std::u16string units(shift, u'A');
            while (text.size() + 3 < 10000) {
                text += sequence.bytes;
                units += sequence.units;
            }
            EXPECT_EQ(DecodeBytes(Concat(mark, text)), units) << sequence.bytes.size() << " bytes, shift " << shift;
        }
}

TEST(DecodeTextStream, Utf8SequencesAnywhereInPlainRunsDecode)
{
    // Plain text is taken many bytes at a time: a sequence at every offset of a run.
    const Bytes mark = {0xEF, 0xBB, 0xBF};
    for (std::size_t offset = 0; offset <= 40; ++offset) {
        std::string text = std::string(offset, 'a') + "\xE2\x82\xAC" + std::string(40 - offset, 'b');
        std::u16string units = std::u16string(offset, u'a') + u"\u20AC" + std::u16string(40 - offset, u'b');
        EXPECT_EQ(DecodeBytes(Concat(mark, text)), units) << "offset " << offset;
    }
}

} // namespace

namespace {

std::u16string Units(const MemoryStream& stream, std::int32_t from = 0)
{
    return {reinterpret_cast<const char16_t*>(stream.Bytes() + from), static_cast<std::size_t>((stream.GetSize() - from) / 2)};
}

TEST(DecodeTextToMemory, WritesWhereAWriteOfTheUnitsWould)
{
    // Units go straight into a memory stream's bytes: the result must be what writing
    // them through the stream gives, whatever the stream's kind, room and position.
    std::string utf8 = "\xEF\xBB\xBF";
    while (utf8.size() < 9000)
        utf8 += "plain \xC3\xA9 and \xF0\x9F\x98\x80 ";
    Bytes littleEndian = {0xFF, 0xFE};
    littleEndian.resize(5001, 0x42);
    Bytes bigEndian = {0xFE, 0xFF};
    bigEndian.resize(9000, 0x43);
    Bytes latin1(7000, 0xE9);
    for (Bytes bytes : {Bytes(utf8.begin(), utf8.end()), littleEndian, bigEndian, latin1}) {
        SCOPED_TRACE(bytes.size());
        MemoryStream source(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
        MemoryStream written(FilePath(""), 0, 0, streamReadable | streamWritable);
        DecodeTextStream(source, written);
        const std::u16string expected = Units(written);
        EXPECT_EQ(DecodeBytes(bytes), expected);

        // A caller's buffer: filled up to its length (a unit cut in half too), the rest dropped.
        for (const std::size_t length : {expected.size() * 2, expected.size(), std::size_t{7}}) {
            std::vector<char> buffer(length);
            MemoryStream bounded(buffer.data(), static_cast<std::int32_t>(length), streamReadable | streamWritable);
            source.Seek(0, seekFromStart);
            DecodeTextToMemory(source, bounded);
            EXPECT_EQ(bounded.GetPosition(), static_cast<std::int32_t>(std::min(length, expected.size() * 2)));
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), bounded.GetPosition() / 2),
                      expected.substr(0, bounded.GetPosition() / 2));
        }

        // A growing stream positioned past its end: the gap reads as zeros.
        MemoryStream gapped(FilePath(""), 0, 0, streamReadable | streamWritable);
        gapped.Write("ab", 2);
        gapped.Seek(6, seekFromStart);
        source.Seek(0, seekFromStart);
        DecodeTextToMemory(source, gapped);
        EXPECT_EQ(std::string(gapped.Bytes(), 6), std::string("ab\0\0\0\0", 6));
        EXPECT_EQ(Units(gapped, 6), expected);

        // A growing stream with a size limit stops at it.
        MemoryStream limited(FilePath(""), 0, 1000, streamReadable | streamWritable);
        source.Seek(0, seekFromStart);
        DecodeTextToMemory(source, limited);
        EXPECT_EQ(Units(limited), expected.substr(0, 500));
    }
}

} // namespace
