#pragma once
// Starting a helper program and waiting for it, also from inside a crash; the program's
// own folder.
#include <cstddef>

namespace port {

// Runs the program with the arguments (argv[0] first, null-terminated) and the
// process's environment, and waits for it: its exit code, or -1 when it could not run
// or did not exit normally. The program starts with no signal held back, whatever the
// caller holds back, and with the default action for every signal this process catches;
// ignored ones stay ignored. Async-signal-safe.
int RunProgramAndWait(const char* path, char* const arguments[]);

// Makes the executable's folder the working directory, as the game's shortcut does on
// the original platform; false when it cannot.
bool EnterExecutableFolder();

// The full path of a program in the executable's folder; false when it does not fit
// or is not there. Async-signal-safe.
bool ProgramBesideExecutable(const char* name, char* path, std::size_t capacity);

} // namespace port
