#pragma once
// The debug prints: printf to standard output, and the same text to a listener when a
// test aid has set one (the end-to-end driver logs them).
#include <cstdarg>

namespace port {

using DebugTextListener = void (*)(const char* text);
// Null: none. The listener may be called from any thread.
void SetDebugTextListener(DebugTextListener listener);

// vprintf's result.
int PrintDebugText(const char* format, std::va_list arguments);

} // namespace port
