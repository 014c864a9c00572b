/*
 * Both texts are formatted into the object's own arrays, and the error goes to stderr first, so it
 * is on record even when no window opens. Without a display the constructor then returns;
 * otherwise it blocks until the helper program or the fallback message box has closed.
 */
#include "Strevan/Win32/windowerror.h"

#include "Port/w32/environment.h"
#include "Port/w32/messagebox.h"
#include "Port/w32/process.h"
#include "Strevan/Win32/boundedformat.h"
#include "Strevan/Win32/identity.h"

#include <cstdio>

const char* SupportLine()
{
    // Callers print the address right after this, so with no address both parts are empty and the
    // message ends at its last full stop.
    return GetSupportEmail()[0] ? "  For more information, please email  " : "";
}

int FormatErrorMessage(char* out, int capacity)
{
    return FormatBounded(out, capacity,
                         "This program has encountered an error and needs to close.  We are sorry for the "
                         "inconvenience.%s%s",
                         SupportLine(), GetSupportEmail());
}

WindowError::WindowError(const char* text)
{
    FormatErrorMessage(message, sizeof message);
    FormatBounded(errorText, sizeof errorText, "%s", text ? text : "Unknown error.");
    std::fprintf(stderr, "%s: %s\n", GetExeName(), errorText);
    std::fflush(stderr);
    if (!port::HasDisplay())
        return;

    char program[4096];
    if (port::ProgramBesideExecutable(crashWindowProgram, program, sizeof program)) {
        char mode[] = "--error";
        char* arguments[] = {program, mode, const_cast<char*>(GetExeName()), message, errorText, nullptr};
        const int result = port::RunProgramAndWait(program, arguments);
        // Exit code 0 or 1 ends here; 2 or a negative result falls through to the message box.
        if (result >= 0 && result != crashWindowCannotShow)
            return;
    }
    MessageBoxA(nullptr, errorText, GetExeName(), MB_ICONWARNING);
}
