/*
 * Gives names to one-byte key codes, so that code handling keys can compare and compute with them.
 * The digit row and the numeric pad have separate codes: '5' is 0x35, while 5 on the pad is 0x65.
 */
#pragma once
// Virtual-key codes of the US layout: letters and digits are their upper-case
// characters ('A' 0x41, '0' 0x30).
#include "Port/w32/types.h"

constexpr BYTE VK_BACK = 0x08;
constexpr BYTE VK_TAB = 0x09;
constexpr BYTE VK_RETURN = 0x0D;
constexpr BYTE VK_SHIFT = 0x10;
constexpr BYTE VK_CONTROL = 0x11;
constexpr BYTE VK_ESCAPE = 0x1B;
constexpr BYTE VK_SPACE = 0x20;
constexpr BYTE VK_PRIOR = 0x21; // page up
constexpr BYTE VK_NEXT = 0x22;  // page down
constexpr BYTE VK_END = 0x23;
constexpr BYTE VK_HOME = 0x24;
constexpr BYTE VK_LEFT = 0x25;
constexpr BYTE VK_UP = 0x26;
constexpr BYTE VK_RIGHT = 0x27;
constexpr BYTE VK_DOWN = 0x28;
constexpr BYTE VK_INSERT = 0x2D;
constexpr BYTE VK_DELETE = 0x2E;
// The pad digits are consecutive, so digit n is VK_NUMPAD0 + n.
constexpr BYTE VK_NUMPAD0 = 0x60; // to VK_NUMPAD9 0x69
constexpr BYTE VK_MULTIPLY = 0x6A;
constexpr BYTE VK_ADD = 0x6B;
constexpr BYTE VK_SEPARATOR = 0x6C;
constexpr BYTE VK_SUBTRACT = 0x6D;
constexpr BYTE VK_DECIMAL = 0x6E;
constexpr BYTE VK_DIVIDE = 0x6F;
// Function key n is VK_F1 + n - 1: F5 is 0x70 + 4 = 0x74, and F11 comes to 0x7A as below.
constexpr BYTE VK_F1 = 0x70; // to VK_F12 0x7B
constexpr BYTE VK_F11 = 0x7A;
constexpr BYTE VK_F12 = 0x7B;
constexpr BYTE VK_OEM_1 = 0xBA; // ';'
// The '=' key of the US layout, which gives '+' with shift.
constexpr BYTE VK_OEM_PLUS = 0xBB;
constexpr BYTE VK_OEM_COMMA = 0xBC;
constexpr BYTE VK_OEM_MINUS = 0xBD;
constexpr BYTE VK_OEM_PERIOD = 0xBE;
constexpr BYTE VK_OEM_2 = 0xBF; // '/'
constexpr BYTE VK_OEM_3 = 0xC0; // '`'
constexpr BYTE VK_OEM_4 = 0xDB; // '['
constexpr BYTE VK_OEM_5 = 0xDC; // '\'
constexpr BYTE VK_OEM_6 = 0xDD; // ']'
constexpr BYTE VK_OEM_7 = 0xDE; // '\''
