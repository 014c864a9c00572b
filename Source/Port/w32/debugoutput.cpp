/*
 * Formats each debug text once into a string and hands it to standard output, the log file and the
 * listener, in that order. The listener and the console switch are atomics, while logLock guards
 * the log file so that OpenDebugLog can replace it between prints.
 */
#include "Port/w32/debugoutput.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::atomic<port::DebugTextListener> listener{nullptr};
std::atomic<bool> toConsole{true};
std::mutex logLock;
std::FILE* debugLog = nullptr; // under logLock

bool DebugSwitchSet()
{
    const char* value = std::getenv("ORVENDEL_DEBUG");
    return value && *value && std::strcmp(value, "0") != 0;
}

} // namespace

namespace port {

void SetDebugTextListener(DebugTextListener newListener) { listener = newListener; }

bool OpenDebugLog(const char* path)
{
    std::FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    std::lock_guard<std::mutex> hold(logLock);
    if (debugLog)
        std::fclose(debugLog);
    debugLog = file;
    toConsole = DebugSwitchSet();
    return true;
}

int PrintDebugText(const char* format, std::va_list arguments)
{
    // The measuring pass uses up arguments, so the writing pass needs its own copy.
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    std::string text;
    if (length >= 0) {
        // The extra byte takes vsnprintf's closing null and is popped afterwards: for "abc" the
        // size goes 4, then 3.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
    }
    va_end(again);
    if (length < 0)
        return length;

    if (toConsole)
        std::fputs(text.c_str(), stdout);
    {
        std::lock_guard<std::mutex> hold(logLock);
        if (debugLog) {
            std::fputs(text.c_str(), debugLog);
            std::fflush(debugLog);
        }
    }
    // Called after logLock is released, so a listener may open a new log without deadlock.
    if (const DebugTextListener current = listener)
        current(text.c_str());
    return length;
}

} // namespace port
