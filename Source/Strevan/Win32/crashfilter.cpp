/*
 * Turns an unhandled exception into one text and hands it out three ways. The text is formatted
 * once into a static buffer, written to stderr and to the crash file, and only then given to the
 * window, so both copies have been attempted before the window is shown.
 */
#include "Strevan/Win32/crashfilter.h"

#include "Port/w32/environment.h"
#include "Strevan/Win32/boundedformat.h"
#include "Strevan/Win32/crashtext.h"
#include "Strevan/Win32/windowexception.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Static, so it takes no room on the crashed thread's stack.
char filterText[crashTextCapacity];

void WriteAll(int descriptor, const char* text, int length)
{
    while (length > 0) {
        const ssize_t written = write(descriptor, text, static_cast<std::size_t>(length));
        // An interrupted write is simply tried again; a short one goes on from where it stopped.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<int>(written);
    }
}

void WriteCrashFile(const char* text, int length)
{
    char path[4200];
    FormatBounded(path, sizeof path, "%s/crash.txt", port::CrashFolder());
    // Each crash replaces the text of the one before, readable by the owner alone.
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    WriteAll(file, text, length);
    close(file);
}

} // namespace

LONG TopLevelExceptionFilter(EXCEPTION_POINTERS* info)
{
    WindowException window;
    const SystemInfo& system = GetSystemInfoRecord();
    const ProcessMemoryReader memory;
    const int length = FormatCrashText(*info->ExceptionRecord, *info->ContextRecord, memory, system,
                                       LocalCrashDate(system), filterText, sizeof filterText);
    WriteAll(STDERR_FILENO, filterText, length);
    WriteCrashFile(filterText, length);
    window.AppendText(filterText);
    window.Show();
    return EXCEPTION_EXECUTE_HANDLER;
}
