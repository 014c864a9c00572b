#include "Port/w32/videodevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(MissingVideoDevice, WithoutADisplayStopsBeforeSdlProbesAndPrintsNothing)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"})
        unsetenv(name);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const std::string missing = port::MissingVideoDevice();
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (to run without a window, set "
                       "SDL_VIDEODRIVER=offscreen)");
    EXPECT_EQ(printed, "") << "the probes' complaints come before the one line that matters";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(MissingVideoDevice, AHeadlessDriverNamedIsEnough)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EQ(port::MissingVideoDevice(), "");
}

} // namespace
