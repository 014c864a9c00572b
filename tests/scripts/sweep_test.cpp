// The sweep of orders over a build folder of stand-in programs, each of which fails in its
// own way in some orders.
#include "scripts/scriptrun.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stand-in for a test program, printing as GoogleTest does. It fails unless it runs
// shuffled in the test command's environment with its own variable; "fails" fails in the
// order of seed 2, "crashes" ends with 134 in its test and "stalls" never ends.
constexpr const char* standIn = R"script(
if [ "$GTEST_SHUFFLE" != 1 ] || [ "$SDL_AUDIODRIVER" != dummy ] || [ "$STAND_IN" != own ]; then
    echo "[  FAILED  ] Environment.Missing (0 ms)"
    exit 1
fi
echo "[ RUN      ] Suite.First"
case "$1:$GTEST_RANDOM_SEED" in
    fails:2) echo "[  FAILED  ] Suite.First (0 ms)"; exit 1 ;;
    crashes:*) exit 134 ;;
    stalls:*) exec tail -f /dev/null ;;
esac
echo "[       OK ] Suite.First (0 ms)"
)script";

// A build folder whose whole-program tests are the stand-ins, labelled as the build labels
// them, with one test of a single test beside them.
void WriteStandIns(const TempFolder& build)
{
    build.Write("standin.sh", standIn);
    std::string tests;
    for (const char* behaviour : {"passes", "fails", "crashes", "stalls"}) {
        const std::string name = std::string("test_") + behaviour;
        tests += "add_test(" + name + " /bin/bash " + (build / "standin.sh").string() + " " + behaviour + ")\n" +
                 "set_tests_properties(" + name + " PROPERTIES LABELS program TIMEOUT " +
                 (name == "test_stalls" ? "1" : "60") + " ENVIRONMENT STAND_IN=own)\n";
    }
    tests += "add_test(Suite.Single /bin/bash -c \"echo '[  FAILED  ] Suite.Single (0 ms)'; exit 1\")\n"
             "set_tests_properties(Suite.Single PROPERTIES LABELS single)\n";
    build.Write("CTestTestfile.cmake", tests);
}

TEST(Sweep, NamesEachFailingProgramTestAndSeed)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    };
    const Case cases[] = {
        {{"test_passes", "--seeds", "3"}, 0, {"test_passes: 0 of 3 orders failed", "0 of 3 runs failed"}, {}},
        {{"test_fails", "--seeds", "3"},
         1,
         {"test_fails seed 2: Suite.First\n", "1 of 3 runs failed"},
         {"seed 1:", "seed 3:"}},
        {{"test_fails", "--first-seed", "2", "--seeds", "1"}, 1, {"seeds 2 to 2", "test_fails seed 2: Suite.First\n"}, {}},
        {{"test_crashes", "--seeds", "1"}, 1, {"test_crashes seed 1: ended with status 134 in Suite.First\n"}, {}},
        {{"test_stalls", "--seeds", "1"}, 1, {"test_stalls seed 1: ran past its time limit of 1 s in Suite.First\n"}, {}},
        {{"--seeds", "1"}, 1, {"4 programs", "2 of 4 runs failed"}, {"Single", "Environment"}},
    };
    TempFolder build;
    WriteStandIns(build);
    for (const Case& c : cases) {
        std::vector<std::string> arguments{build.Path().string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ToolRun run = RunScript("sweep", arguments);
        SCOPED_TRACE(run.output + run.errors);
        EXPECT_EQ(run.exitCode, c.exitCode);
        for (const std::string& line : c.shown)
            EXPECT_NE(run.output.find(line), std::string::npos) << line;
        for (const std::string& text : c.notShown)
            EXPECT_EQ(run.output.find(text), std::string::npos) << text;
    }
    EXPECT_NE(TempFolder::Read(build / "sweep/test_stalls.1.log").find("[ RUN      ] Suite.First"), std::string::npos)
        << "a failing run's output is kept";
}

TEST(Sweep, RefusesAProgramTheBuildDoesNotHave)
{
    TempFolder build;
    WriteStandIns(build);
    const ToolRun run = RunScript("sweep", {build.Path().string(), "test_elsewhere"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("sweep: no test program named test_elsewhere in " + build.Path().string()),
              std::string::npos)
        << run.errors;
}

} // namespace
