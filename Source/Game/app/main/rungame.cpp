#include "Game/app/tmrprocess.h"
#include "Port/w32/exceptions.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Win32/crashfilter.h"
#include "Strevan/Win32/windowerror.h"
#include "Strevan/Win32/winmain.h"

int RunGame(int, char**)
{
    SetUnhandledExceptionFilter(TopLevelExceptionFilter);
    try {
        TmrProcess process;
        process.Run();
    } catch (const Exception& error) {
        SetUnhandledExceptionFilter(nullptr);
        WindowError window(error.message);
    }
    SetUnhandledExceptionFilter(nullptr);
    return 0;
}
