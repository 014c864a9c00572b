#pragma once
// The developer editor modes, shown as a title and a text over the game.
#include "Strevan/Common/widestring.h"

#include <cstdint>

inline constexpr std::int32_t editorModeNone = 0;

// Refused while a mode is active, unless the new mode is editorModeNone. A null text is
// empty.
bool EnterEditorMode(std::int32_t mode, const char16_t* text);
std::int32_t GetEditorMode();
const WideString& GetEditorText();
// Empty for a mode without a title.
const char16_t* GetEditorModeTitle(std::int32_t mode);
