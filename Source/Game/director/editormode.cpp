/*
 * Keeps one editor mode at a time, with its text in the shared global objects for whoever draws
 * the overlay.
 */
#include "Game/director/editormode.h"

#include "Game/core/globalobjects.h"

#include <array>

namespace {
std::int32_t editorMode = editorModeNone;

constexpr std::array<const char16_t*, 7> modeTitles = {
    u"Rain Editor",    u"HOB Scene Editor", u"Matching Game Editor", u"Cursor Editor",
    u"Inventory",      u"Events",           u"Navigation Zones",
};
} // namespace

bool EnterEditorMode(std::int32_t mode, const char16_t* text)
{
    // Changing from one mode to another takes two calls, with editorModeNone in between.
    if (editorMode != editorModeNone && mode != editorModeNone)
        return false;
    editorMode = mode;
    globalObjects.editorText.Assign(text);
    return true;
}

std::int32_t GetEditorMode()
{
    return editorMode;
}

const WideString& GetEditorText()
{
    return globalObjects.editorText;
}

const char16_t* GetEditorModeTitle(std::int32_t mode)
{
    if (mode < 1 || mode > static_cast<std::int32_t>(modeTitles.size()))
        return u"";
    // Modes count from 1: mode 1 reads index 0 and mode 7 reads index 6.
    return modeTitles[static_cast<std::size_t>(mode - 1)];
}
