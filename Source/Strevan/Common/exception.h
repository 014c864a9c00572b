#pragma once
// The one error record of the game, and the ways it is raised or thrown.
#include <cstdint>

struct Exception {
    const char* message;    // not owned: a constant, or the formatting buffer of this thread
    const char* sourceFile; // e.g. "Source/Strevan/Common/mempodpool"
    std::int32_t line;
    std::uint32_t lastError; // GetLastError() when the record was filled
};

// Codes of the non-continuable structured raise.
constexpr std::uint32_t EXCEPTION_CODE_ERROR = 0xE0000001;
constexpr std::uint32_t EXCEPTION_CODE_ASSERTION = 0xE0000002;

// Fills a record in this frame (with the current last error) and raises it with its
// address as the only argument. The frame is never left, so the unhandled-exception
// filter reads the record alive; no catch can stop it.
[[noreturn]] void RaiseError(const char* message, const char* sourceFile, int line,
                             std::uint32_t code = EXCEPTION_CODE_ERROR);

// printf-style throws of an Exception by value. The message lives in a buffer of the
// throwing thread, valid until that thread formats the next one.
[[noreturn]] void ThrowFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ThrowFormattedW(const char16_t* format, ...);

// printf to standard output; returns what printf returns.
int DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
