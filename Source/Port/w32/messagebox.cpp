/*
 * Shows a message through SDL, or prints it to stderr when there is no display or SDL reports
 * failure; either way the caller gets IDOK.
 */
#include "Port/w32/messagebox.h"

#include "Port/w32/environment.h"

#include <SDL.h>

#include <cstdio>

int MessageBoxA(HWND, const char* text, const char* caption, UINT type)
{
    text = text ? text : "";
    caption = caption ? caption : "Error";
    // Only the second hex digit picks the icon: 0x31 & 0xF0 is 0x30, a warning. Values other than
    // the two tested here, 0 included, show as an error.
    const Uint32 iconFlag = (type & 0xF0) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
        : (type & 0xF0) == MB_ICONINFORMATION                ? SDL_MESSAGEBOX_INFORMATION
                                                             : SDL_MESSAGEBOX_ERROR;
    if (!port::HasDisplay() || SDL_ShowSimpleMessageBox(iconFlag, caption, text, nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
    }
    return IDOK;
}
