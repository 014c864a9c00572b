/*
 * Checks that the three settable identity texts keep up to 127 characters and become empty for
 * longer or null input, and that the version text is fixed.
 */
#include "Strevan/Win32/identity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SetApplicationName, KeepsUpTo127CharactersElseEmpties)
{
    struct Case {
        void (*set)(const char*);
        const char* (*get)();
    } texts[] = {{SetApplicationName, GetApplicationName}, {SetExeName, GetExeName}, {SetSupportEmail, GetSupportEmail}};
    const std::string fits(127, 'a'), tooLong(128, 'b');
    for (const Case& text : texts) {
        text.set("Orvendel Thornmere");
        EXPECT_STREQ(text.get(), "Orvendel Thornmere");
        text.set(fits.c_str());
        EXPECT_EQ(text.get(), fits);
        text.set(tooLong.c_str());
        EXPECT_STREQ(text.get(), "");
        // The text is already empty here, so a value goes in first to make the effect of null
        // visible.
        text.set("x");
        text.set(nullptr);
        EXPECT_STREQ(text.get(), "");
    }
}

TEST(GetVersionText, IsTheBuildVersion) { EXPECT_STREQ(GetVersionText(), "11.09.13.200"); }

} // namespace
