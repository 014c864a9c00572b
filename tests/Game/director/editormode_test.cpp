/*
 * Checks the editor mode, which is kept as one current number and text: a mode is entered from
 * mode 0, and mode 0 can be entered from a running mode too.
 */
#include "Game/director/editormode.h"

#include <gtest/gtest.h>

TEST(EditorMode, ModeTitles)
{
    const char16_t* titles[] = {u"",          u"Rain Editor", u"HOB Scene Editor", u"Matching Game Editor",
                                u"Cursor Editor", u"Inventory", u"Events",         u"Navigation Zones",
                                u""};
    for (std::int32_t mode = 0; mode <= 8; ++mode)
        EXPECT_TRUE(WideString(GetEditorModeTitle(mode)).Equals(titles[mode])) << mode;
    // A number outside the table gives an empty title, not an error.
    EXPECT_TRUE(WideString(GetEditorModeTitle(-1)).Equals(u""));
}

TEST(EditorMode, AnotherModeIsRefusedWhileOneIsActiveButLeavingAlwaysWorks)
{
    EXPECT_EQ(GetEditorMode(), 0);
    ASSERT_TRUE(EnterEditorMode(2, u"\tclick to pop\n"));
    // A refused call leaves both the mode and its text untouched.
    EXPECT_FALSE(EnterEditorMode(3, u"other"));
    EXPECT_EQ(GetEditorMode(), 2);
    EXPECT_TRUE(GetEditorText().Equals(u"\tclick to pop\n"));

    EXPECT_TRUE(EnterEditorMode(0, nullptr));
    EXPECT_EQ(GetEditorMode(), 0);
    EXPECT_TRUE(GetEditorText().Equals(u""));
    EXPECT_TRUE(EnterEditorMode(0, u""));
    EXPECT_TRUE(EnterEditorMode(3, u"matching"));
    EXPECT_EQ(GetEditorMode(), 3);
}
