/*
 * Checks that a log marks each line with the frame in which its first character was written, or
 * with "-" before frame 0, and that opening gives null when the file cannot be made.
 */
#include "Port/e2e/framelog.h"

#include "Port/e2e/frameclock.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

using port::e2e::FrameClock;
using port::e2e::FrameLog;

TEST(FrameLog, EachLineCarriesTheFrameItBeganIn)
{
    TempFolder folder;
    const std::string path = (folder / "run.log").string();
    {
        FrameClock clock;
        // Declared after the clock it is given, so it is destroyed first; the end of the scope
        // closes the file before it is read back.
        std::unique_ptr<FrameLog> log = FrameLog::Open(path.c_str(), clock);
        ASSERT_NE(log, nullptr);
        log->Write("start-up\n");
        clock.BeginFrame();
        log->Write("two lines\nin one print\nand a line ");
        clock.BeginFrame();
        log->Write("finished in frame 1\n");
        // Nine more frames after frame 1 make frame 10.
        for (int i = 0; i < 9; ++i)
            clock.BeginFrame();
        log->Write("\n");
        // The last line has no newline; closing the log adds one.
        log->Write("left open");
    }
    EXPECT_EQ(TempFolder::Read(path), "- start-up\n"
                                      "0 two lines\n"
                                      "0 in one print\n"
                                      "0 and a line finished in frame 1\n"
                                      "10 \n"
                                      "10 left open\n");
}

TEST(FrameLog, FileThatCannotBeMade)
{
    TempFolder folder;
    FrameClock clock;
    EXPECT_EQ(FrameLog::Open((folder / "no/such/folder/run.log").c_str(), clock), nullptr);
}

} // namespace
