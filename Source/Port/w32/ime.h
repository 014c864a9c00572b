#pragma once
// The input method's composition. Composed text reaches the game as WM_CHAR (from SDL's
// text events), so no composition ever completes here: the result string is empty
// unless a test sets one.
#include "Port/w32/windowmessages.h"

#include <string>

struct InputContextRecord;
using HIMC = InputContextRecord*;

constexpr DWORD GCS_RESULTSTR = 0x0800;

HIMC ImmGetContext(HWND window);
// GCS_RESULTSTR: the result's length in bytes; with a buffer, copies at most that many
// bytes (no terminator). Other kinds: 0.
LONG ImmGetCompositionStringW(HIMC context, DWORD kind, void* buffer, DWORD bufferBytes);
BOOL ImmReleaseContext(HWND window, HIMC context);

namespace port {

// Test aid: the result string the input context reports.
void SetImeResultString(const std::u16string& text);

} // namespace port
