/*
 * Passes subtitles on to the installed display, or keeps the text here while there is none. The
 * kept text ignores the delay and is not handed over when a display is installed later.
 */
#include "Game/core/subtitles.h"

#include "Strevan/Common/widestring.h"

namespace {

ISubtitleDisplay* installedDisplay = nullptr;

WideString& ShownText()
{
    static WideString shown;
    return shown;
}

} // namespace

void SetSubtitleDisplay(ISubtitleDisplay* display) { installedDisplay = display; }

void ShowSubtitle(const char16_t* text, float delay)
{
    if (installedDisplay) {
        installedDisplay->ShowSubtitle(text, delay);
        return;
    }
    ShownText().Assign(text);
}

const char16_t* GetShownSubtitle() { return ShownText().data; }

bool IsMenuActive() { return installedDisplay && installedDisplay->IsDialogActive(); }
