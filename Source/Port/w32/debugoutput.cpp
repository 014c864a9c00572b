#include "Port/w32/debugoutput.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {
std::atomic<port::DebugTextListener> listener{nullptr};
}

namespace port {

void SetDebugTextListener(DebugTextListener newListener) { listener = newListener; }

int PrintDebugText(const char* format, std::va_list arguments)
{
    const DebugTextListener current = listener;
    if (!current)
        return std::vprintf(format, arguments);
    std::va_list again;
    va_copy(again, arguments);
    const int result = std::vprintf(format, arguments);
    if (result >= 0) {
        std::string text(static_cast<std::size_t>(result) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
        current(text.c_str());
    }
    va_end(again);
    return result;
}

} // namespace port
