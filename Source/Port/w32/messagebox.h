#pragma once
// A message box: an SDL message box when a display exists, else the text on stderr.
#include "Port/w32/types.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;

// Shows the text with the caption and returns IDOK once it is closed.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
