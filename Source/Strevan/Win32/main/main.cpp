// The game program's entry on Linux: the arguments become one command line again.
#include "Port/w32/module.h"
#include "Strevan/Win32/winmain.h"

int main(int argc, char** argv)
{
    std::string commandLine = JoinCommandLine(argc, argv);
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
