/*
 * Reports errors in two ways. RaiseError raises a structured exception whose argument is the
 * address of a record, and ReportRaisedRecord later reads that record back to print it.
 * ThrowFormatted and ThrowFormattedW throw the record by value, but its message still points into
 * a buffer of the throwing thread, so a handler that wants to keep the text must copy it before
 * the thread formats again.
 */
#include "Strevan/Common/exception.h"

#include "Port/w32/debugoutput.h"
#include "Port/w32/exceptions.h"
#include "Port/w32/lasterror.h"
#include "Strevan/Common/latin1.h"
#include "Strevan/Common/wideformat.h"
#include "Strevan/Common/widetext.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr const char* debugPrintSource = "Source/Strevan/Common/debugprint";
constexpr int messageBufferSize = 2048;

// Each thread formats into buffers of its own, so two threads can throw at once.
thread_local char narrowMessage[messageBufferSize];
// Wide text is formatted here first and then narrowed into convertedMessage, because
// Exception::message is 8-bit.
thread_local char16_t wideMessage[messageBufferSize];
thread_local char convertedMessage[messageBufferSize];

// Prints a raised record that nothing ended the process for.
void ReportRaisedRecord(const EXCEPTION_RECORD& record)
{
    // The argument is read as an Exception only when the code, the argument count and a non-null
    // address all match what RaiseError passes; other exceptions carry arguments of another
    // meaning.
    const bool ours = (record.ExceptionCode == EXCEPTION_CODE_ERROR || record.ExceptionCode == EXCEPTION_CODE_ASSERTION)
        && record.NumberParameters == 1 && record.ExceptionInformation[0] != 0;
    if (!ours) {
        std::fprintf(stderr, "Unhandled exception 0x%08X at %p\n", record.ExceptionCode, record.ExceptionAddress);
        return;
    }
    const auto* error = reinterpret_cast<const Exception*>(record.ExceptionInformation[0]);
    std::fprintf(stderr, "Unhandled exception 0x%08X: %s (last error 0x%08X)\n%s (%d)\n", record.ExceptionCode,
                 error->message ? error->message : "", error->lastError,
                 error->sourceFile ? error->sourceFile : "", error->line);
}

// Converts a wide message into the conversion buffer, '?' for units above 0xFF.
const char* ConvertMessage(const char16_t* text)
{
    int length = WideTextLength(text);
    // Leaves room for the terminator: a format of 3000 units keeps its first 2047.
    if (length > messageBufferSize - 1)
        length = messageBufferSize - 1;
    UnitsToLatin1(text, length, convertedMessage, '?');
    convertedMessage[length] = 0;
    return convertedMessage;
}

} // namespace

void RaiseError(const char* message, const char* sourceFile, int line, std::uint32_t code)
{
    Exception record{message, sourceFile, line, GetLastError()};
    // Set before the raise, since RaiseException does not come back here.
    SetLastChanceReporter(ReportRaisedRecord);
    const ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(&record);
    RaiseException(code, EXCEPTION_NONCONTINUABLE, 1, &argument);
}

void ThrowFormatted(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // glibc returns the length the text needs; more than 2047 does not fit.
    const int written = std::vsnprintf(narrowMessage, messageBufferSize, format, arguments);
    va_end(arguments);
    narrowMessage[messageBufferSize - 1] = 0;
    if (written < 0 || written > messageBufferSize - 1)
        throw Exception{format, debugPrintSource, 123, GetLastError()};
    throw Exception{narrowMessage, debugPrintSource, 126, GetLastError()};
}

void ThrowFormattedW(const char16_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int written = FormatWideV(wideMessage, messageBufferSize, format, arguments);
    va_end(arguments);
    wideMessage[messageBufferSize - 1] = 0;
    int line = 152;
    const char* message;
    if (written < 0) {
        line = 146;
        message = ConvertMessage(format);
    } else {
        message = ConvertMessage(wideMessage);
    }
    throw Exception{message, debugPrintSource, line, GetLastError()};
}

int DebugPrint(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = port::PrintDebugText(format, arguments);
    va_end(arguments);
    return result;
}
