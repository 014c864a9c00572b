#include "Port/w32/process.h"

#include "support/heldsignals.h"

#include <gtest/gtest.h>

namespace {

// The crash window starts from the crash signal's handler, which holds that signal back;
// the window's program must not begin with it held back. grep reads its own mask: 0 when
// no signal is held back.
TEST(RunProgramAndWait, TheProgramStartsWithNoSignalHeldBack)
{
    const SignalsHeldBack asInACrashHandler({SIGSEGV, SIGTERM});
    char program[] = "/bin/grep";
    char quiet[] = "-qE";
    char noneHeldBack[] = "^SigBlk:[[:space:]]+0+$";
    char status[] = "/proc/self/status";
    char* arguments[] = {program, quiet, noneHeldBack, status, nullptr};
    EXPECT_EQ(port::RunProgramAndWait(program, arguments), 0);
}

} // namespace
