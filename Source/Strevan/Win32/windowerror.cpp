#include "Strevan/Win32/windowerror.h"

#include "Port/w32/environment.h"
#include "Port/w32/messagebox.h"
#include "Port/w32/process.h"
#include "Strevan/Win32/boundedformat.h"
#include "Strevan/Win32/identity.h"

int FormatErrorMessage(char* out, int capacity)
{
    return FormatBounded(out, capacity,
                         "This program has encountered an error and needs to close.  We are sorry for the "
                         "inconvenience.  For more information, please email  %s",
                         GetSupportEmail());
}

WindowError::WindowError(const char* text)
{
    FormatErrorMessage(message, sizeof message);
    FormatBounded(errorText, sizeof errorText, "%s", text ? text : "Unknown error.");

    char program[4096];
    if (port::HasDisplay() && port::ProgramBesideExecutable(crashWindowProgram, program, sizeof program)) {
        char mode[] = "--error";
        char* arguments[] = {program, mode, const_cast<char*>(GetExeName()), message, errorText, nullptr};
        const int result = port::RunProgramAndWait(program, arguments);
        if (result >= 0 && result != crashWindowCannotShow)
            return;
    }
    MessageBoxA(nullptr, errorText, GetExeName(), MB_ICONWARNING);
}
