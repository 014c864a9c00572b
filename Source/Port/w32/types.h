#pragma once
// Integer types with the widths the platform calls use.
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using BOOL = std::int32_t;
using ULONG_PTR = std::uintptr_t;
using HRESULT = std::int32_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;

// Opaque handles of kernel objects, modules and windows.
using HANDLE = void*;
using HMODULE = void*;
using HWND = void*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
