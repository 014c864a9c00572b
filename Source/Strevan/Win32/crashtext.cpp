/*
 * Builds the crash text section by section into a caller's buffer, using neither the heap nor
 * stdio. FormatCrashText makes one CrashWriter and passes it to the section writers in the order
 * they appear in the text; the writer carries the length, so the order of the calls is the order
 * of the output. Stack and code bytes are read through a MemoryReader, because the registers of a
 * crashed thread may point anywhere, and a failed read shortens or blanks its part of the text
 * without stopping the rest.
 */
#include "Strevan/Win32/crashtext.h"

#include "Port/w32/toolhelp.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/numbertext.h"
#include "Strevan/Win32/boundedformat.h"
#include "Strevan/Win32/identity.h"

#include <ctime>

namespace {

// Limits for a single piece, terminator included: an ordinary piece is cut at 255 characters. A
// long text is therefore split over several Piece calls or given one of the larger limits.
constexpr int pieceSize = 256;
constexpr int messagePieceSize = 2048;
constexpr int systemPieceSize = 1024;
constexpr int framesAfterFirst = 6;
constexpr int argumentWords = 5;

using Word = std::uint64_t;

// The crash text being written: every piece goes through one bounded append.
class CrashWriter {
public:
    CrashWriter(char* out, int capacity) : out(out), capacity(capacity)
    {
        // Makes out a valid empty string even before the first piece.
        if (capacity > 0)
            out[0] = 0;
    }

    template <class... Arguments> void Piece(int pieceCapacity, const char* format, Arguments... arguments)
    {
        // A piece that finds the buffer full adds nothing, so callers need not check for room.
        if (capacity > 0)
            length = AppendPiece(out, capacity, length, pieceCapacity, format, arguments...);
    }
    template <class... Arguments> void Piece(const char* format, Arguments... arguments)
    {
        Piece(pieceSize, format, arguments...);
    }
    int Length() const { return length; }

private:
    char* out;
    int capacity;
    int length = 0;
};

// %llX reads an unsigned long long, while std::uint64_t may be an unsigned long; the cast makes
// the variadic argument match.
unsigned long long Hex64(Word value) { return static_cast<unsigned long long>(value); }

// Such a record carries the address of an Exception object as its single parameter. The count and
// the null test come first, because WriteException follows that address without any further check.
bool IsErrorRecord(const EXCEPTION_RECORD& record, DWORD code)
{
    return record.ExceptionCode == code && record.NumberParameters == 1 && record.ExceptionInformation[0] != 0;
}

void WriteException(CrashWriter& text, const EXCEPTION_RECORD& record)
{
    if (IsErrorRecord(record, EXCEPTION_CODE_ERROR)) {
        const auto& error = *reinterpret_cast<const Exception*>(record.ExceptionInformation[0]);
        // The message gets the larger limit, and null strings are printed as empty ones.
        text.Piece(messagePieceSize, "Exception  : %s (0x%08X)\r\n", error.message ? error.message : "", error.lastError);
        text.Piece("File       : ");
        text.Piece("%s (%d)\r\n", error.sourceFile ? error.sourceFile : "", error.line);
    } else if (IsErrorRecord(record, EXCEPTION_CODE_ASSERTION)) {
        const auto& error = *reinterpret_cast<const Exception*>(record.ExceptionInformation[0]);
        text.Piece("Exception  : Assertion (0x%08X)\r\n", error.lastError);
        text.Piece("File       : ");
        text.Piece("%s (%d)\r\n", error.sourceFile ? error.sourceFile : "", error.line);
    } else {
        text.Piece("Exception  : 0x");
        // The number is printed beside the name, so a code without a name can still be told apart.
        text.Piece("%08X (%s)\r\n", record.ExceptionCode, GetExceptionName(record.ExceptionCode));
        // For an access violation parameter 0 tells the kind of access, 0 being a read, and
        // parameter 1 is the address that was touched.
        if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
            text.Piece("Memory at address 0x%016llX could not be ", Hex64(record.ExceptionInformation[1]));
            text.Piece(record.ExceptionInformation[0] != 0 ? "written.\r\n" : "read.\r\n");
        }
    }
    text.Piece("\r\n");
}

// Five words from the address; unreadable ones are 0.
void ReadArguments(const MemoryReader& memory, Word address, Word (&words)[argumentWords])
{
    // Read word by word, so an unreadable one does not cost the readable ones before it.
    for (int i = 0; i < argumentWords; ++i)
        if (!memory.Read(address + i * sizeof(Word), &words[i], sizeof(Word)))
            words[i] = 0;
}

void WriteFrame(CrashWriter& text, Word instruction, const Word (&words)[argumentWords])
{
    text.Piece("IP:%016llX Args:%016llX %016llX %016llX %016llX %016llX\r\n", Hex64(instruction), Hex64(words[0]),
               Hex64(words[1]), Hex64(words[2]), Hex64(words[3]), Hex64(words[4]));
}

// Follows the chain of saved frame pointers. At a frame pointer lie the caller's frame pointer and
// the return address, and the words shown as arguments start after them: for Rbp 0x1000 they are
// at 0x1000, 0x1008 and from 0x1010 on. This holds for code that keeps Rbp as its frame pointer;
// otherwise the chain soon breaks or shows stray values. At most seven lines are written.
void WriteCallStack(CrashWriter& text, const CONTEXT& context, const MemoryReader& memory)
{
    text.Piece("*----Call Stack----*\r\n");
    Word frame[2];
    Word arguments[argumentWords];
    // The first line pairs the crashing instruction with its own frame. Each later line pairs a
    // return address with the words above the caller's frame, one step further up.
    if (memory.Read(context.Rbp, frame, sizeof frame)) {
        ReadArguments(memory, context.Rbp + 2 * sizeof(Word), arguments);
        WriteFrame(text, context.Rip, arguments);
    }
    Word framePointer = context.Rbp;
    for (int i = 0; i < framesAfterFirst; ++i) {
        if (!memory.Read(framePointer, frame, sizeof frame))
            break;
        const Word savedFramePointer = frame[0], returnAddress = frame[1];
        Word probe;
        // The value read is not used; the read only tests whether the caller's frame can be
        // reached. If it cannot, its line is left out.
        if (memory.Read(savedFramePointer + sizeof(Word), &probe, sizeof probe)) {
            ReadArguments(memory, savedFramePointer + 2 * sizeof(Word), arguments);
            WriteFrame(text, returnAddress, arguments);
        }
        // The chain is not checked for direction, so the fixed count is what ends the loop when
        // frames point back at each other.
        framePointer = savedFramePointer;
    }
}

void WriteCodeTrace(CrashWriter& text, const CONTEXT& context, const MemoryReader& memory)
{
    text.Piece("\r\n*----Code Trace----*\r\n");
    // Shows the 16 bytes before Rip, the 16 from Rip on and the 16 after those. For Rip 0x401000
    // the blocks start at 0x400FF0, 0x401000 and 0x401010; the -16 wraps as unsigned and the sum
    // comes out right.
    for (int block = -1; block <= 1; ++block) {
        const Word address = context.Rip + static_cast<Word>(block * 16);
        unsigned char b[16];
        if (!memory.Read(address, b, sizeof b)) {
            text.Piece("0x%016llX ???????? ???????? ???????? ????????\t................\r\n", Hex64(address));
            continue;
        }
        text.Piece("0x%016llX %02X%02X%02X%02X %02X%02X%02X%02X %02X%02X%02X%02X %02X%02X%02X%02X\t\r", Hex64(address),
                   b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        char shown[17];
        // Only printable ASCII is shown as itself. Control bytes would upset the line, and a 0
        // would end the string early.
        for (int i = 0; i < 16; ++i)
            shown[i] = b[i] >= 0x20 && b[i] < 0x7F ? static_cast<char>(b[i]) : '.';
        shown[16] = 0;
        text.Piece("%s", shown);
        text.Piece("\r\n");
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void WriteSystemInformation(CrashWriter& text, const SystemInfo& info)
{
    text.Piece("\r\n*----System Information----*\r\n");
    const char* name = info.processorName;
    // The terminator is not a blank, so a name made only of blanks stops there and is printed as
    // empty.
    while (IsBlank(*name))
        ++name;
    int nameLength = 0;
    while (name[nameLength])
        ++nameLength;
    while (nameLength > 0 && IsBlank(name[nameLength - 1]))
        --nameLength;
    // As large as the source array, so a terminated name fits with its own terminator. The copy
    // leaves the shared record unchanged.
    char trimmed[sizeof info.processorName];
    for (int i = 0; i < nameLength; ++i)
        trimmed[i] = name[i];
    trimmed[nameLength] = 0;
    // Several strings share this piece, hence its larger limit.
    text.Piece(systemPieceSize,
               "VID:      %s\r\nMemory:    %d\r\nProcessor: %s x %d | %d | %d | %d | %d\r\n"
               "Display:   %s | 0x%x | 0x%x | 0x%x | 0x%x\r\n",
               info.vendor, info.memoryMegabytes, trimmed, info.processorCount, info.processorArchitecture,
               info.processorMegahertz, info.processorLevel, info.processorRevision, info.displayAdapter,
               info.pciVendor, info.pciDevice, info.pciSubsystem, info.pciRevision);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(long long days, int& year, int& month, int& day)
{
    // Counts from 0000-03-01 instead. With years starting in March the leap day falls at the end
    // of the year and needs no special case.
    days += 719468;
    // An era is 400 years or 146097 days. The adjustment rounds down for negative days, where
    // plain division would round towards zero.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // The three corrections take out the leap days so that dividing by 365 gives the year. Day 0
    // has dayOfEra 135080, which gives (135080 - 92 + 3 - 0) / 365 = 369.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Five months from March on have 153 days together. For day 0 dayOfYear is 306, so
    // shiftedMonth is 10 and the day is 306 - 306 + 1 = 1.
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February close the shifted year but belong to the next civil one: day 0 gives
    // 369 + 4 * 400 + 1 = 1970.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

} // namespace

bool ProcessMemoryReader::Read(std::uint64_t address, void* out, std::size_t count) const
{
    // Process 0 stands for the calling process.
    return Toolhelp32ReadProcessMemory(0, reinterpret_cast<const void*>(address), out, count, nullptr) != FALSE;
}

// Works the date out by hand from a stored UTC offset, since localtime is not among the functions
// a signal handler may call.
CrashDate LocalCrashDate(const SystemInfo& info)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = static_cast<long long>(now.tv_sec) + info.utcOffsetSeconds;
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division rounds towards zero, so a moment before 1970 needs a day borrowed: -1 second
    // becomes day -1 with 86399 left, 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CrashDate date{};
    CivilFromDays(days, date.year, date.month, date.day);
    date.hour = static_cast<int>(rest / 3600);
    date.minute = static_cast<int>(rest / 60 % 60);
    date.second = static_cast<int>(rest % 60);
    return date;
}

const char* GetExceptionName(DWORD code)
{
    switch (code) {
    case 0x80000001: return "Guard page";
    case 0x80000002: return "Data type misalignment";
    case 0x80000003: return "Breakpoint encountered";
    case 0x80000004: return "Single Step";
    case 0xC0000005: return "Access violation";
    case 0xC0000006: return "In page error";
    case 0xC0000008: return "Invalid handle";
    case 0xC000001D: return "Illegal instruction";
    case 0xC0000025: return "Noncontinuable exception";
    case 0xC0000026: return "Invalid disposition";
    case 0xC000008C: return "Array bounds exceeded";
    case 0xC000008D: return "Float denormal operand";
    case 0xC000008E: return "Float divide by zero";
    case 0xC000008F: return "Float inexact result";
    case 0xC0000090: return "Float invalid operation";
    case 0xC0000091: return "Float overflow";
    case 0xC0000092: return "Float stack check";
    case 0xC0000093: return "Float underflow";
    case 0xC0000094: return "Integer divide by zero";
    case 0xC0000095: return "Integer overflow";
    case 0xC0000096: return "Priv instruction";
    case 0xC00000FD: return "Stack overflow";
    case 0xE0000001: return "Software error";
    default: return "Unkown error";
    }
}

int FormatCrashText(const EXCEPTION_RECORD& record, const CONTEXT& context, const MemoryReader& memory,
                    const SystemInfo& info, const CrashDate& date, char* out, int capacity)
{
    CrashWriter text(out, capacity);
    text.Piece("%s", GetApplicationName());
    text.Piece("\r\n\r\n");

    // Two hex digits for each digest byte, and the terminator.
    char signature[2 * sizeof info.digest + 1];
    BytesToHex(info.digest, sizeof info.digest, signature);
    // The width and precision of 10 pad the labels so that the colons line up.
    text.Piece("%-10.10s : %s.%04d\r\n", "Build", "11.09.13", 200);
    text.Piece("%-10.10s : %s\r\n", "Version", "11, 9, 13, 200");
    text.Piece("%-10.10s : %s\r\n", "Exe", GetExeName());
    text.Piece("%-10.10s : 0x%s\r\n", "Signature", signature);
    text.Piece("%-10.10s : %04d/%02d/%02d (%02d:%02d:%02d)\r\n", "Date", date.year, date.month, date.day, date.hour,
               date.minute, date.second);
    text.Piece("%-10.10s : %s %s\r\n\r\n", "OS", GetWindowsVersionName(info.windowsVersion), info.servicePack);

    text.Piece("*----Crash----*\r\n");
    text.Piece("Address    : 0x%016llX\r\n", Hex64(reinterpret_cast<Word>(record.ExceptionAddress)));
    WriteException(text, record);

    text.Piece("*----Registers----*\r\n");
    // Comes to 227 characters, which fits the 255 of an ordinary piece; two more registers in this
    // call would be cut off.
    text.Piece("RAX: 0x%016llX\t\tRDI: 0x%016llX\r\nRBX: 0x%016llX\t\tRSI: 0x%016llX\r\n"
               "RCX: 0x%016llX\t\tRBP: 0x%016llX\r\nRDX: 0x%016llX\t\tRIP: 0x%016llX\r\nRSP: 0x%016llX\r\n\r\n",
               Hex64(context.Rax), Hex64(context.Rdi), Hex64(context.Rbx), Hex64(context.Rsi), Hex64(context.Rcx),
               Hex64(context.Rbp), Hex64(context.Rdx), Hex64(context.Rip), Hex64(context.Rsp));
    WriteCallStack(text, context, memory);
    WriteCodeTrace(text, context, memory);
    WriteSystemInformation(text, info);
    return text.Length();
}
