/*
 * Checks how WinMain turns one command line into the argv of RunGame, and how JoinCommandLine goes
 * the other way. The RunGame defined here records its arguments and returns 42, which WinMain must
 * pass back.
 */
#include "Strevan/Win32/winmain.h"

#include "Port/w32/module.h"
#include "Strevan/Win32/identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> runArguments;

} // namespace

int RunGame(int argc, char** argv)
{
    // Copies the strings, since argv need not outlive the call, and replaces those of the case
    // before.
    runArguments.assign(argv, argv + argc);
    return 42;
}

namespace {

TEST(WinMain, SplitsTheCommandLineAtBlanks)
{
    char executable[260] = {};
    GetModuleFileNameA(nullptr, executable, sizeof(executable));
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"  a  b ", {"a", "b"}},
        {"", {}},
        {"   ", {}},
        {"one", {"one"}},
        {"x\ty z", {"x\ty", "z"}},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), 1), 42);
        ASSERT_EQ(runArguments.size(), c.words.size() + 1) << '"' << c.line << '"';
        EXPECT_EQ(runArguments[0], executable);
        for (std::size_t i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(runArguments[i + 1], c.words[i]) << '"' << c.line << '"';
    }
    EXPECT_STREQ(GetExeName(), "test_strevan_win32");
}

TEST(JoinCommandLine, JoinsTheArgumentsAfterTheProgram)
{
    char program[] = "orvendel", first[] = "a", second[] = "b c";
    char* argv[] = {program, first, second};
    // The blank inside "b c" gets no quotes, so splitting the result again would give three words,
    // not two.
    EXPECT_EQ(JoinCommandLine(3, argv), "a b c");
    EXPECT_EQ(JoinCommandLine(1, argv), "");
}

} // namespace
