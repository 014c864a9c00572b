#pragma once
// A small printf for the crash path: no locale, no heap, no lock, so it may run
// inside a signal handler. Knows %s %c %d %u %x %X %% with '-' and '0' flags, width,
// precision and the ll length. Text that does not fit is cut; the output always ends
// with a terminator. Returns the characters written.
#include <cstdarg>

int FormatBounded(char* out, int capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
int FormatBoundedV(char* out, int capacity, const char* format, va_list arguments);

// Appends a formatted piece that is first cut to pieceCapacity - 1 characters, as the
// crash text's fixed piece buffers do. Returns the new length of out.
int AppendPiece(char* out, int capacity, int length, int pieceCapacity, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
