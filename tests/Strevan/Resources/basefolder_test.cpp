/*
 * Checks that LeavesFolder flags a whole ".." part, a leading slash of either kind and a drive
 * colon in any part, while dots inside a longer part, as in "a..b.png" or "..a", pass.
 */
#include "Strevan/Resources/basefolder.h"

#include <gtest/gtest.h>

namespace {

TEST(LeavesFolder, RefusesParentsRootsAndDrives)
{
    struct Case {
        const char* name;
        bool leaves;
    } cases[] = {
        {"a.png", false},        {"ui\\a.png", false},      {"a..b.png", false}, {"..a", false},
        {"..", true},            {"..\\..\\x", true},       {"ui\\..\\x", true}, {"ui/../x", true},
        {"x\\..", true},         {"\\etc\\passwd", true},   {"/etc/passwd", true}, {"c:x", true},
        {"ui\\c:\\x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeavesFolder(c.name), c.leaves) << c.name;
}

} // namespace
