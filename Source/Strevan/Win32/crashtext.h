#pragma once
// The crash text: build identity, the exception, registers, call stack, code bytes
// and system facts, with "\r\n" line ends. Safe inside a signal handler.
#include "Port/w32/exceptions.h"
#include "Strevan/Win32/systeminfo.h"

#include <cstdint>

// Reads memory of this process without faulting.
class MemoryReader {
public:
    virtual bool Read(std::uint64_t address, void* out, std::size_t count) const = 0;

protected:
    ~MemoryReader() = default;
};

// Through Toolhelp32ReadProcessMemory.
class ProcessMemoryReader : public MemoryReader {
public:
    bool Read(std::uint64_t address, void* out, std::size_t count) const override;
};

struct CrashDate {
    int year, month, day, hour, minute, second;
};

// The local date now, from the monotonic-free wall clock and the UTC offset of the
// system-info record.
CrashDate LocalCrashDate(const SystemInfo& info);

// The name of an exception code; "Unkown error" for codes without one.
const char* GetExceptionName(DWORD code);

// Writes the whole text (cut at capacity - 1 characters) and returns its length.
// The application and executable names come from the identity texts.
int FormatCrashText(const EXCEPTION_RECORD& record, const CONTEXT& context, const MemoryReader& memory,
                    const SystemInfo& info, const CrashDate& date, char* out, int capacity);
