/*
 * Checks how the port reports whether a video device can be used: an empty answer means nothing is
 * missing, and otherwise the text says what is. The first test asks in a child process with the
 * display variables removed, the second names the offscreen driver.
 */
#include "Port/w32/videodevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(MissingVideoDevice, WithoutADisplayStopsBeforeSdlProbesAndPrintsNothing)
{
    // A fresh copy of the program: other tests of this run start SDL's video for good.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The captures are read back before the report is printed, so the report goes to the real
    // standard error; the anchored pattern matches it whole, with nothing after printed: and video
    // not started.
    EXPECT_EXIT(
        {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"})
                unsetenv(name);
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            const std::string missing = port::MissingVideoDevice();
            const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
            std::fprintf(stderr, "answer: %s\nprinted: %s\nvideo started: %s\n", missing.c_str(), printed.c_str(),
                         SDL_WasInit(SDL_INIT_VIDEO) ? "yes" : "no");
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "^answer: no display: neither DISPLAY nor WAYLAND_DISPLAY is set \\(to run without a window, set "
        "SDL_VIDEODRIVER=offscreen\\)\nprinted: \nvideo started: no\n$");
}

TEST(MissingVideoDevice, AHeadlessDriverNamedIsEnough)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EQ(port::MissingVideoDevice(), "");
}

} // namespace
