/*
 * Checks batch building from a parsed fragment and from a fragment file, using folders made for
 * each test. Both functions return an error message that is empty on success, so comparing with ""
 * tells the outcome.
 */
#include "batchwriter.h"

#include "Strevan/Common/xmldocument.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildBatch, RefusesPathsThatLeaveTheFolder)
{
    TempFolder folder;
    folder.Write("inside/a.bin", "a");
    // This file really exists, so a path that climbs to it cannot be refused merely because
    // nothing is there.
    folder.Write("outside.bin", "b");
    for (const char16_t* path : {u"../outside.bin", u"/etc/passwd", u"c:a.bin", u"a\\..\\..\\outside.bin"}) {
        WideString fragment(u"<B><Resource type=\"raw\" name=\"x\" path=\"");
        fragment.Append(path);
        fragment.Append(u"\"/></B>");
        XmlDocument document(fragment.data);
        std::vector<std::uint8_t> batch;
        EXPECT_NE(BuildBatch(document.GetRoot(), folder / "inside", batch), "");
    }
}

TEST(WriteBatchFile, WritesTheBatchOfAFragmentFile)
{
    TempFolder folder;
    folder.Write("media/a.bin", "alpha");
    folder.Write("batch.xml", "<Batch>\n<Resource type=\"raw\" name=\"a\" path=\"a.bin\"/>\n</Batch>\n");
    ASSERT_EQ(WriteBatchFile(folder / "batch.xml", folder / "media", folder / "a.batch"), "");

    // The same fragment without its line breaks: equal bytes show that whitespace between elements
    // does not reach the batch.
    XmlDocument fragment(u"<Batch><Resource type=\"raw\" name=\"a\" path=\"a.bin\"/></Batch>");
    std::vector<std::uint8_t> expected;
    ASSERT_EQ(BuildBatch(fragment.GetRoot(), folder / "media", expected), "");
    EXPECT_EQ(TempFolder::Read(folder / "a.batch"), std::string(expected.begin(), expected.end()));
    EXPECT_NE(WriteBatchFile(folder / "missing.xml", folder / "media", folder / "b.batch"), "");
}

} // namespace
