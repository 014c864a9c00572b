#pragma once
// The game's saves as the game program sets them up at start-up: the resource loader
// over its media, the save store keyed to the program and its vendor, the start-up
// configuration. Run in the program's folder with the environment the game runs with,
// so the checker finds the same media, vendor settings and data folder.
class TmrProcess;

// Reads the vendor settings into the process; raises an Exception when a part fails.
void OpenSaveStore(TmrProcess& process, const char* gameProgram);
