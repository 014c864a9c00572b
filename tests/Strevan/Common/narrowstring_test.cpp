/*
 * Checks the byte string's editing operations together with its bookkeeping. The count leaves out
 * the terminating zero, the capacity includes it, and an empty string still has a readable zero at
 * its start. Sources that overlap the destination are covered too, as is formatted text that is
 * too long.
 */
#include "Strevan/Common/narrowstring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string NarrowText(const NarrowString& s) { return std::string(s.data, static_cast<std::size_t>(s.count)); }

TEST(NarrowString, AssignAndAppend)
{
    NarrowString s;
    EXPECT_EQ(s.capacity, 1);
    EXPECT_EQ(s.data[0], 0);
    s.Assign("media");
    s.AppendText("\\ui");
    s.AppendText(nullptr);
    s.Append(NarrowString("\\x.png"));
    EXPECT_EQ(NarrowText(s), "media\\ui\\x.png");
    // The pieces have 5, 3 and 6 characters, so count is 14 and capacity 15.
    EXPECT_EQ(s.capacity, s.count + 1);
    s.Append(s);
    EXPECT_EQ(NarrowText(s), "media\\ui\\x.pngmedia\\ui\\x.png");
    s.Assign(static_cast<const char*>(nullptr));
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.data[0], 0);
}

TEST(NarrowString, EqualsIsExact)
{
    const NarrowString name("sfx.click");
    EXPECT_TRUE(name.Equals("sfx.click"));
    EXPECT_FALSE(name.Equals("SFX.click"));
    EXPECT_FALSE(name.Equals("sfx.clic"));
    EXPECT_FALSE(name.Equals("sfx.clicks"));
}

TEST(NarrowString, ToLowerLeavesHighBytesAlone)
{
    // '[' and '@' are the neighbours of 'Z' and 'A', so a range check that is off by one would
    // change them.
    NarrowString s("AbZ[\xC0\xDE@");
    s.ToLower();
    EXPECT_EQ(NarrowText(s), "abz[\xC0\xDE@");
}

TEST(NarrowString, SetLengthKeepsTheUnitsBelow)
{
    NarrowString s("abcdef");
    s.SetLength(3);
    EXPECT_EQ(NarrowText(s), "abc");
    EXPECT_EQ(s.data[3], 0);
    s.SetLength(5);
    EXPECT_EQ(s.count, 5);
    // Only the first three units are compared; what lengthening puts in the new ones is left open.
    EXPECT_EQ(std::string(s.data, 3), "abc");
    EXPECT_EQ(s.data[5], 0);
    s.SetLength(10);
    EXPECT_EQ(s.capacity, 11);
}

TEST(NarrowString, AssignJoinedBuildsOnceAndMayReadItself)
{
    NarrowString s("dir\\");
    s.AssignJoined({s.data, s.count}, {"file.txt", 8});
    EXPECT_EQ(NarrowText(s), "dir\\file.txt");
    EXPECT_EQ(s.capacity, 13);
    // Source and destination overlap in swapped order: writing "file" straight over the start
    // would destroy "dir" before it was read.
    s.AssignJoined({s.data + 4, 4}, {s.data, 3});
    EXPECT_EQ(NarrowText(s), "filedir");
    s.AssignJoined({"", 0}, {"", 0});
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.data[0], 0);
}

TEST(NarrowString, FormatBeyondItsBoundLeavesTheStringEmpty)
{
    NarrowString s("old");
    s.Format("hint_border%d", 3);
    EXPECT_EQ(NarrowText(s), "hint_border3");
    EXPECT_EQ(s.capacity, 1025);

    // With capacity 1025 the longest text kept is 1023 characters; 1024 empties the string instead
    // of being cut short. Reserving 2048 below moves that limit to 2046.
    s.Format("%s", std::string(1023, 'x').c_str());
    EXPECT_EQ(s.count, 1023);
    s.Format("%s", std::string(1024, 'x').c_str());
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.data[0], 0);

    NarrowString roomy;
    roomy.Reserve(2048);
    roomy.Format("%s", std::string(2046, 'y').c_str());
    EXPECT_EQ(roomy.count, 2046);
    roomy.Format("%s", std::string(2047, 'y').c_str());
    EXPECT_EQ(roomy.count, 0);
}

} // namespace
