/*
 * Turns cursor numbers into shared CursorRecord handles and remembers which one is shown.
 * LoadCursorA looks in loadedCursors first, then builds an SDL cursor from a system shape or a
 * picture file and stores its record there. SetCursor passes the record's SDL cursor on to SDL, or
 * hides the pointer for null, and GetCursor reads back the last handle set.
 */
#include "Port/w32/cursor.h"

#include "Port/w32/lasterror.h"
#include "Port/w32/windowtable.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

struct CursorRecord {
    SDL_Cursor* sdlCursor; // null where SDL has no cursors
};

namespace {

struct SystemCursor {
    WORD id;
    SDL_SystemCursor shape;
};

// Help, icon, size and up arrow have no SDL shape: the arrow stands in.
constexpr SystemCursor systemCursors[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},    {32513, SDL_SYSTEM_CURSOR_IBEAM},     {32514, SDL_SYSTEM_CURSOR_WAIT},
    {32515, SDL_SYSTEM_CURSOR_CROSSHAIR}, {32516, SDL_SYSTEM_CURSOR_ARROW},    {32640, SDL_SYSTEM_CURSOR_ARROW},
    {32641, SDL_SYSTEM_CURSOR_ARROW},    {32642, SDL_SYSTEM_CURSOR_SIZENWSE},  {32643, SDL_SYSTEM_CURSOR_SIZENESW},
    {32644, SDL_SYSTEM_CURSOR_SIZEWE},   {32645, SDL_SYSTEM_CURSOR_SIZENS},    {32646, SDL_SYSTEM_CURSOR_SIZEALL},
    {32648, SDL_SYSTEM_CURSOR_NO},       {32649, SDL_SYSTEM_CURSOR_HAND},      {32650, SDL_SYSTEM_CURSOR_WAITARROW},
    {32651, SDL_SYSTEM_CURSOR_ARROW},
};

struct HotSpot {
    WORD id;
    port::CursorHotSpot spot;
};

// The game's cursor pictures (media/cursors/<id>.png) and where each one points.
constexpr HotSpot hotSpots[] = {
    {102, {1, 1}},   // arrow
    {103, {1, 1}},   // default
    {104, {10, 1}},  // hover: a pointing hand
    {105, {16, 16}}, // attack
    {106, {12, 12}}, // search: the lens
    {107, {10, 1}},  // interact: a hand
    {108, {16, 16}}, // pick up
    {109, {16, 1}},  // north
    {110, {16, 30}}, // south
    {111, {30, 16}}, // east
    {112, {1, 16}},  // west
    {113, {30, 1}},  // north-east
    {114, {1, 1}},   // north-west
    {115, {30, 30}}, // south-east
    {116, {1, 30}},  // south-west
    {117, {16, 16}}, // quest
};

constexpr int cursorSide = 32;

// By (own cursor, id): the system's and the executable's numbers may meet.
std::map<std::pair<bool, WORD>, std::unique_ptr<CursorRecord>> loadedCursors;
// LoadIconA hands out this one record for every name. It is a static object outside the map, with
// no SDL cursor behind it.
CursorRecord applicationIcon{nullptr};
HCURSOR shownCursor = nullptr;

// MAKEINTRESOURCEA stores a 16-bit number in the pointer itself, so a value below 0x10000 is a
// number and must not be read as text.
bool IsResourceNumber(const char* name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }


SDL_Cursor* MakeSystemCursor(WORD id, bool* known)
{
    for (const SystemCursor& cursor : systemCursors) {
        if (cursor.id == id) {
            *known = true;
            // known is set even when the result is null for want of video. LoadCursorA can then
            // tell a listed cursor that cannot be drawn, which still gets a handle, from a number
            // that is not in the table.
            return port::window::EnsureVideo() ? SDL_CreateSystemCursor(cursor.shape) : nullptr;
        }
    }
    *known = false;
    return nullptr;
}

// False when the file is missing or not a 32 x 32 picture.
bool MakeOwnCursor(WORD id, SDL_Cursor** made)
{
    const std::string path = "media/cursors/" + std::to_string(id) + ".png";
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which the 32-bit RGBA
    // surface below relies on.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels || width != cursorSide || height != cursorSide) {
        // pixels is null when the load failed, and freeing null does nothing, so both kinds of
        // refusal share this path.
        stbi_image_free(pixels);
        return false;
    }
    *made = nullptr;
    if (port::window::EnsureVideo()) {
        // The surface borrows pixels instead of copying them, with rows of 32 * 4 = 128 bytes.
        // That is why pixels is freed only after the surface is gone.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            const port::CursorHotSpot spot = port::OwnCursorHotSpot(id);
            *made = SDL_CreateColorCursor(surface, spot.x, spot.y);
            SDL_FreeSurface(surface);
        }
    }
    stbi_image_free(pixels);
    return true;
}

} // namespace

HCURSOR LoadCursorA(HMODULE module, const char* name)
{
    if (!IsResourceNumber(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    const std::pair<bool, WORD> key{module != nullptr, id};
    if (const auto loaded = loadedCursors.find(key); loaded != loadedCursors.end())
        return loaded->second.get();
    bool made = false;
    SDL_Cursor* sdlCursor = nullptr;
    if (module)
        made = MakeOwnCursor(id, &sdlCursor);
    else
        sdlCursor = MakeSystemCursor(id, &made);
    // A failed load is not stored, so the next call for the same number tries the file again.
    if (!made) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The map owns the record through a unique_ptr, so the address given out as the handle stays
    // valid when later cursors are added.
    std::unique_ptr<CursorRecord>& record = loadedCursors[key];
    record = std::make_unique<CursorRecord>(CursorRecord{sdlCursor});
    return record.get();
}

HICON LoadIconA(HMODULE, const char*) { return &applicationIcon; }

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = shownCursor;
    shownCursor = cursor;
    if (!cursor) {
        // Before SDL's video has started there is no pointer to hide, but shownCursor is already
        // null, so GetCursor still gives the right answer.
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_ShowCursor(SDL_DISABLE);
    } else if (cursor->sdlCursor) {
        // A record without an SDL cursor never gets here: it becomes the current handle while
        // SDL's pointer stays as it was.
        SDL_SetCursor(cursor->sdlCursor);
        SDL_ShowCursor(SDL_ENABLE);
    }
    return previous;
}

HCURSOR GetCursor() { return shownCursor; }

port::CursorHotSpot port::OwnCursorHotSpot(WORD id)
{
    for (const HotSpot& entry : hotSpots)
        if (entry.id == id)
            return entry.spot;
    // A number that is not in the table points with its top left pixel.
    return {0, 0};
}
