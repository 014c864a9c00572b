// The scenario player's time limit, over a stand-in game.
#include "support/tempfolder.h"
#include "support/toolrun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

TEST(PlayDemo, TheTimeLimitEndsAGameThatIgnoresTheCloseRequest)
{
    // The player beside a scenario of its own, and a build folder whose game ignores
    // SIGTERM (the close request) and would sleep long past the test's bound.
    TempFolder tree;
    tree.Write("e2e/stall.sh", "opening=none\n");
    tree.Write("e2e/stall.txt", "");
    std::filesystem::copy_file(SOURCE_ROOT "/tests/e2e/playdemo.sh", tree / "e2e/playdemo.sh");
    tree.Write("build/orvendel", "#!/bin/sh\ntrap '' TERM\nexec sleep 60\n");
    std::filesystem::permissions(tree / "build/orvendel", std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    tree.Write("build/crashwindow", "");
    tree.Write("build/vendor.xml", "");
    std::filesystem::create_directories(tree / "build/media");

    // Two seconds to the close request, one more to the kill.
    const auto start = std::chrono::steady_clock::now();
    const ToolRun run = RunTool("env", {"PLAYDEMO_LIMIT=2", "PLAYDEMO_GRACE=1", "bash", (tree / "e2e/playdemo.sh").string(),
                                        (tree / "build").string(), "false", "stall"});
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_LT(took, std::chrono::seconds(30)) << "the game outlived the limit and its grace";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.errors, testing::HasSubstr("playdemo: the stall run ran past its time limit of 2 s"));
}

} // namespace
