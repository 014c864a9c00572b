/*
 * Runs the game under a crash filter and turns an engine Exception into an error window and a
 * status of 1. Unwinding destroys the process object before the handler removes the filter and
 * opens the window.
 */
#include "Game/app/tmrprocess.h"
#include "Port/w32/exceptions.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Win32/crashfilter.h"
#include "Strevan/Win32/windowerror.h"
#include "Strevan/Win32/winmain.h"

namespace {
// The program's status after an error that ended the run.
constexpr int fatalErrorStatus = 1;
}

int RunGame(int, char**)
{
    SetUnhandledExceptionFilter(TopLevelExceptionFilter);
    int status = 0;
    try {
        TmrProcess process;
        process.Run();
    } catch (const Exception& error) {
        SetUnhandledExceptionFilter(nullptr);
        WindowError window(error.message);
        status = fatalErrorStatus;
    }
    SetUnhandledExceptionFilter(nullptr);
    return status;
}
