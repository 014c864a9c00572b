// The game program's entry on Linux: the arguments become one command line again. A
// close signal is a close request from the first moment on. The end-to-end driver starts
// next when the environment asks for it (its paths are taken from where the program was
// started); then the program moves to its own folder, as the game's shortcut starts it
// there, and stops at once when no window can be shown.
#include "Port/e2e/driver.h"
#include "Port/w32/closesignals.h"
#include "Port/w32/module.h"
#include "Port/w32/process.h"
#include "Port/w32/videodevice.h"
#include "Strevan/Win32/winmain.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    port::ListenForCloseSignals();
    if (const int status = port::e2e::StartFromEnvironment())
        return status;
    const std::string programName = std::filesystem::path(argc > 0 ? argv[0] : "").filename().string();
    if (!port::EnterExecutableFolder()) {
        std::fprintf(stderr, "%s: cannot enter the program's own folder\n", programName.c_str());
        return 1;
    }
    if (const std::string missing = port::MissingVideoDevice(); !missing.empty()) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), missing.c_str());
        return 1;
    }
    std::string commandLine = JoinCommandLine(argc, argv);
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
