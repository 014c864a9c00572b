#pragma once
// The program's entry: the command line becomes words for the game's run function.
#include "Port/w32/window.h"

#include <string>

// The game's run function (the game defines it).
int RunGame(int argc, char** argv);

// Splits the command line (changed in place) at blanks into argv after the executable's
// full path, records the executable's file name and runs the game.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);

// The arguments after the program's own name, joined with blanks.
std::string JoinCommandLine(int argc, char** argv);
