/*
 * Checks how FilePath splits a path into directory, file name, base name and extension, and how
 * the parts follow a change of directory.
 */
#include "Strevan/Common/filepath.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* text;
    const char* path;
    const char* directory;
    const char* fileName;
    const char* baseName;
    const char* extension;
};

// Doesn't read the text field, so callers that test a changed path leave it empty.
void ExpectParts(const FilePath& p, const PathCase& c)
{
    EXPECT_STREQ(p.path.data, c.path);
    EXPECT_STREQ(p.directory.data, c.directory);
    EXPECT_STREQ(p.fileName.data, c.fileName);
    EXPECT_STREQ(p.baseName.data, c.baseName);
    EXPECT_STREQ(p.extension.data, c.extension);
}

TEST(FilePath, SplitsIntoItsParts)
{
    // The directory keeps its separator or drive colon. The extension starts after the last dot of
    // the file name, so "a.tar.gz" gives "a.tar" and "gz", and a dot in the directory doesn't
    // count.
    const PathCase cases[] = {
        {"media/ui/button.png", "media\\ui\\button.png", "media\\ui\\", "button.png", "button", "png"},
        {"noext", "noext", "", "noext", "noext", ""},
        {"C:readme.txt", "C:readme.txt", "C:", "readme.txt", "readme", "txt"},
        {".cfg", ".cfg", "", ".cfg", "", "cfg"},
        {"a.tar.gz", "a.tar.gz", "", "a.tar.gz", "a.tar", "gz"},
        {"dir/", "dir\\", "dir\\", "", "", ""},
        {"dir.d\\file", "dir.d\\file", "dir.d\\", "file", "file", ""},
        {"name.", "name.", "", "name.", "name", ""},
        {"", "", "", "", "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectParts(FilePath(c.text), c);
    }
}

TEST(FilePath, SetDirectoryKeepsTheFileName)
{
    FilePath p("old/x.sav");
    // A missing separator is added as a backslash, but forward slashes given here stay, unlike in
    // the constructor.
    p.SetDirectory("data");
    ExpectParts(p, {"", "data\\x.sav", "data\\", "x.sav", "x", "sav"});
    p.SetDirectory("save/slot/");
    ExpectParts(p, {"", "save/slot/x.sav", "save/slot/", "x.sav", "x", "sav"});
    p.SetDirectory("");
    ExpectParts(p, {"", "x.sav", "", "x.sav", "x", "sav"});
}

TEST(FilePath, CopiesAreIndependent)
{
    FilePath original("a/b.c");
    FilePath copy(original);
    copy.SetDirectory("z");
    EXPECT_STREQ(original.path.data, "a\\b.c");
    EXPECT_STREQ(copy.path.data, "z\\b.c");
}

} // namespace
