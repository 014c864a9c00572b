/*
 * The crash text gathers in one static buffer, which the constructor empties, AppendText extends
 * and Show passes to the helper program as an argument. The two functions at the end build the
 * report and send it; they use std::string and so may allocate, which the class itself avoids.
 */
#include "Strevan/Win32/windowexception.h"

#include "Port/w32/environment.h"
#include "Port/w32/process.h"
#include "Strevan/Win32/boundedformat.h"
#include "Strevan/Win32/identity.h"
#include "Strevan/Win32/lumennetwin32.h"
#include "Strevan/Win32/windowerror.h"
#include "buildsettings.h"

#include <cstdint>

namespace {
constexpr const char* crashReportClientName = "QuillfireExceptionWindow";
// Static, so 64 KiB is taken from neither the heap nor the crashed thread's stack. A second
// WindowException clears what the first one gathered.
char crashText[crashTextCapacity];
int crashTextLength = 0;
}

int FormatCrashMessage(char* out, int capacity)
{
    return FormatBounded(out, capacity,
                         "This program has encountered a serious error and needs to close.  You can help prevent this "
                         "error from occurring in the future by reporting the error.  The following data will be sent "
                         "to technical support when you press send.  This report will be treated as confidential and "
                         "anonymous.%s%s",
                         SupportLine(), GetSupportEmail());
}

WindowException::WindowException()
{
    FormatCrashMessage(message, sizeof message);
    crashTextLength = 0;
    crashText[0] = 0;
}

void WindowException::AppendText(const char* text)
{
    // Relies on FormatBounded returning the characters stored, not those wanted: with 10 bytes
    // left, at most 9 characters and the terminator fit, and later calls add nothing.
    crashTextLength += FormatBounded(crashText + crashTextLength, crashTextCapacity - crashTextLength, "%s", text);
}

const char* WindowException::Text() const { return crashText; }

void WindowException::Show()
{
    char program[4096];
    if (!port::HasDisplay() || !port::ProgramBesideExecutable(crashWindowProgram, program, sizeof program))
        return;
    char mode[] = "--crash";
    char* arguments[] = {program, mode, const_cast<char*>(GetExeName()), message,
                         const_cast<char*>(GetApplicationName()), crashText, nullptr};
    port::RunProgramAndWait(program, arguments);
}

std::string BuildCrashReport(const char* comment, const char* crashText)
{
    std::string body = "&APP=";
    body += GetApplicationName();
    body += ' ';
    body += GetVersionText();
    body += "&EXCEPTION=";
    // Comment and crash text go in as they are, and neither may be null.
    body += comment;
    body += "\n\n";
    body += crashText;
    return body;
}

void SendCrashReport(const char* host, const std::string& body)
{
    // The client is built inside the try, so a failure to set it up is swallowed like a failed
    // upload.
    try {
        LumenNetWin32 client(host, crashReportClientName, buildsettings::clientNumber);
        client.UploadCrashReport(body.data(), static_cast<std::int32_t>(body.size()));
    } catch (...) {
    }
}
