/*
 * Answers input-method queries from one record that serves every window: ImmGetContext hands out
 * its address for a live window, and the string query reads what SetImeResultString last stored
 * there.
 */
#include "Port/w32/ime.h"

#include "Port/w32/windowtable.h"

#include <algorithm>
#include <cstring>

struct InputContextRecord {
    std::u16string result;
};

namespace {

InputContextRecord inputContext;

} // namespace

HIMC ImmGetContext(HWND window) { return port::window::IsLive(window) ? &inputContext : nullptr; }

LONG ImmGetCompositionStringW(HIMC context, DWORD kind, void* buffer, DWORD bufferBytes)
{
    if (!context || kind != GCS_RESULTSTR)
        return 0;
    const DWORD bytes = static_cast<DWORD>(context->result.size() * sizeof(char16_t));
    // A null buffer asks for the size only, in bytes: two UTF-16 units give 4.
    if (!buffer)
        return static_cast<LONG>(bytes);
    const DWORD copied = std::min(bytes, bufferBytes);
    std::memcpy(buffer, context->result.data(), copied);
    return static_cast<LONG>(copied);
}

BOOL ImmReleaseContext(HWND, HIMC context) { return context ? TRUE : FALSE; }

namespace port {

void SetImeResultString(const std::u16string& text) { inputContext.result = text; }

} // namespace port
