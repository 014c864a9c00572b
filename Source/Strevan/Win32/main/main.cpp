// The game program's entry on Linux: the arguments become one command line again. The
// end-to-end driver starts first when the environment asks for it.
#include "Port/e2e/driver.h"
#include "Port/w32/module.h"
#include "Strevan/Win32/winmain.h"

int main(int argc, char** argv)
{
    if (const int status = port::e2e::StartFromEnvironment())
        return status;
    std::string commandLine = JoinCommandLine(argc, argv);
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
