#pragma once
// The unhandled-exception filter: writes the crash text to stderr and to "crash.txt"
// (Port/w32/environment.h names the folder), shows it in the crash window and ends
// the process.
#include "Port/w32/exceptions.h"

LONG TopLevelExceptionFilter(EXCEPTION_POINTERS* info);
