/*
 * Checks where debug text ends up: in the log chosen by port::OpenDebugLog, and on the console as
 * well if the ORVENDEL_DEBUG switch is on. The switch is set before the log is opened, and each
 * print is then looked for in both places.
 */
#include "Port/w32/debugoutput.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <string>

namespace {

// Gathers the arguments into the va_list that PrintDebugText takes and hands back its result.
int Print(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = port::PrintDebugText(format, arguments);
    va_end(arguments);
    return result;
}

// Once the program's log is open, debug text goes there; the console shows it only
// with the debug switch.
TEST(PrintDebugText, GoesToTheLogAndToTheConsoleOnlyWithTheSwitch)
{
    struct Case {
        const char* debugSwitch; // null: unset
        bool console;
    } cases[] = {{"1", true}, {"", false}, {"0", false}, {nullptr, false}};
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debugSwitch ? c.debugSwitch : "unset");
        if (c.debugSwitch)
            setenv("ORVENDEL_DEBUG", c.debugSwitch, 1);
        else
            unsetenv("ORVENDEL_DEBUG");
        const std::string log = (folder / "debug.log").string();
        ASSERT_TRUE(port::OpenDebugLog(log.c_str()));
        testing::internal::CaptureStdout();
        // The result counts the characters after formatting, newline included: 24 up to the
        // bracket, then a space, the 2 and the newline make 27.
        EXPECT_EQ(Print("ShaderManager::Restore() %d\n", 2), 27);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console ? "ShaderManager::Restore() 2\n" : "");
        EXPECT_EQ(TempFolder::Read(folder / "debug.log"), "ShaderManager::Restore() 2\n") << "each start begins anew";
    }
    // The last log that opened did so with the switch unset. The failed open must not turn the
    // console on, although the switch is now 1, and must leave the earlier log in use.
    setenv("ORVENDEL_DEBUG", "1", 1);
    EXPECT_FALSE(port::OpenDebugLog((folder / "no folder" / "debug.log").string().c_str()));
    testing::internal::CaptureStdout();
    Print("still %s\n", "logged");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a log that cannot be made changes nothing";
    unsetenv("ORVENDEL_DEBUG");
    EXPECT_EQ(TempFolder::Read(folder / "debug.log"), "ShaderManager::Restore() 2\nstill logged\n");
}

} // namespace
