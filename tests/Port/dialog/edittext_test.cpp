/*
 * Checks a text buffer that holds at most its bound in bytes and keeps a CR LF pair whole under
 * the caret, and the conversions between UTF-8 and Latin-1.
 */
#include "Port/dialog/edittext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EditText, StopsAtItsBound)
{
    port::EditText comment(512);
    comment.Insert(std::string(510, 'a'));
    // Two places are left after 510, so "bc" goes in and "d" is dropped; index 509 is the last
    // "a".
    comment.Insert("bcd");
    EXPECT_EQ(comment.Text().size(), 512u);
    EXPECT_EQ(comment.Text().substr(509), "abc");
    comment.Insert("e");
    EXPECT_EQ(comment.Text().size(), 512u);

    comment.Backspace();
    comment.NewLine(); // "\r\n" does not fit in the one place left
    EXPECT_EQ(comment.Text().size(), 511u);
    comment.SetText(std::string(600, 'z'));
    EXPECT_EQ(comment.Text().size(), 512u);
}

TEST(EditText, CaretStepsOverLineBreaksAsOne)
{
    port::EditText text;
    text.Insert("ab");
    text.NewLine();
    text.Insert("c");
    EXPECT_EQ(text.Text(), "ab\r\nc");
    // The first step goes from 5 to 4, the second over the whole break to 2.
    text.MoveLeft();
    text.MoveLeft();
    EXPECT_EQ(text.Caret(), 2);
    text.MoveRight();
    EXPECT_EQ(text.Caret(), 4);
    text.Backspace();
    EXPECT_EQ(text.Text(), "abc");
    text.MoveToStart();
    text.Delete();
    text.Insert("x");
    EXPECT_EQ(text.Text(), "xbc");
    text.MoveToStart();
    text.Backspace(); // nothing before the start
    EXPECT_EQ(text.Text(), "xbc");
    text.MoveToEnd();
    text.Delete(); // nothing after the end
    EXPECT_EQ(text.Caret(), 3);
}

TEST(Utf8ToLatin1, KeepsLatin1AndMarksTheRest)
{
    // A multi-byte character that Latin-1 lacks gives one "?", not one for each byte.
    struct Case {
        std::string utf8, latin1;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xE4\xB8\xAD!", "?!"},
        {"\xF0\x9F\x98\x80", "?"},
        {"\xFF", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(port::Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
    EXPECT_EQ(port::Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
}

} // namespace
