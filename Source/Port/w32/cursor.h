#pragma once
// Cursors and icons. The system cursors are SDL's (help, icon, size and up arrow show
// the arrow); where SDL has none (no display) their handles exist but show nothing.
// The executable's own cursors are files "media/cursors/<id>.png" (32 x 32 RGBA) with a
// hot spot from a table of the port.
#include "Port/w32/types.h"

#include <cstdint>

struct CursorRecord;
using HCURSOR = CursorRecord*;
using HICON = CursorRecord*;

// A resource number passed where a name is expected.
inline const char* MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id)); }

inline const char* const IDC_ARROW = MAKEINTRESOURCEA(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCEA(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCEA(32514);
inline const char* const IDC_CROSS = MAKEINTRESOURCEA(32515);
inline const char* const IDC_UPARROW = MAKEINTRESOURCEA(32516);
inline const char* const IDC_SIZE = MAKEINTRESOURCEA(32640);
inline const char* const IDC_ICON = MAKEINTRESOURCEA(32641);
inline const char* const IDC_SIZENWSE = MAKEINTRESOURCEA(32642);
inline const char* const IDC_SIZENESW = MAKEINTRESOURCEA(32643);
inline const char* const IDC_SIZEWE = MAKEINTRESOURCEA(32644);
inline const char* const IDC_SIZENS = MAKEINTRESOURCEA(32645);
inline const char* const IDC_SIZEALL = MAKEINTRESOURCEA(32646);
inline const char* const IDC_NO = MAKEINTRESOURCEA(32648);
inline const char* const IDC_HAND = MAKEINTRESOURCEA(32649);
inline const char* const IDC_APPSTARTING = MAKEINTRESOURCEA(32650);
inline const char* const IDC_HELP = MAKEINTRESOURCEA(32651);

inline const char* const IDI_APPLICATION = MAKEINTRESOURCEA(32512);

constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// module null: a system cursor (IDC_...). Else the executable's cursor of that number;
// null with ERROR_RESOURCE_NAME_NOT_FOUND when its file is missing or not a 32 x 32
// picture. Handles are shared: the same call gives the same handle.
HCURSOR LoadCursorA(HMODULE module, const char* name);
// The window icon: the desktop's own for every name, as the game ships no icon file.
HICON LoadIconA(HMODULE module, const char* name);
// Shows the cursor; null hides the pointer. Returns the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace port {

// Where the executable's cursor of that number points: the pictures are drawn to it.
struct CursorHotSpot {
    int x;
    int y;
};
CursorHotSpot OwnCursorHotSpot(WORD id);
// The executable's cursor numbers, from first to last.
constexpr WORD firstOwnCursor = 102;
constexpr WORD lastOwnCursor = 117;

} // namespace port
