#pragma once
// The debug prints: to standard output until the program opens its debug log, then to
// that file, and to standard output as well only when ORVENDEL_DEBUG is set (to anything
// but "" or "0"). A listener set by a test aid gets the same text (the end-to-end driver
// logs it).
#include <cstdarg>

namespace port {

using DebugTextListener = void (*)(const char* text);
// Null: none. The listener may be called from any thread.
void SetDebugTextListener(DebugTextListener listener);

// Starts the file anew and sends later text to it; false (and nothing changes) when it
// cannot be created.
bool OpenDebugLog(const char* path);

// vprintf's result: the length of the text, or negative for a bad format.
int PrintDebugText(const char* format, std::va_list arguments);

} // namespace port
