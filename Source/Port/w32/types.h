#pragma once
// Integer types with the widths the platform calls use.
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using BOOL = std::int32_t;
using ULONG_PTR = std::uintptr_t;
using HRESULT = std::int32_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;

// Opaque handles of kernel objects and modules; a window handle points at the port's
// record of the window (windowrecord.h).
using HANDLE = void*;
using HMODULE = void*;
struct WindowRecord;
using HWND = WindowRecord*;

// A rectangle in pixels; right and bottom are exclusive.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Macros, as the platform has them, so that libjpeg's, which it defines only where none
// are, agree with them whichever comes first.
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
