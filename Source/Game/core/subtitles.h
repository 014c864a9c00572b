#pragma once
// Subtitle lines. The voices show the text of a line while it plays; the menu system,
// which draws the lines, installs itself as the display. Until one is installed the
// text is only kept. The display also tells whether a dialog is open, which keeps
// help texts and subtitles from being drawn.

class ISubtitleDisplay {
public:
    virtual ~ISubtitleDisplay() = default;
    // Shows the text after the delay; a text already shown is ignored.
    virtual void ShowSubtitle(const char16_t* text, float delay) = 0;
    // A dialog is open or in its transition.
    virtual bool IsDialogActive() const = 0;
};

// Null uninstalls.
void SetSubtitleDisplay(ISubtitleDisplay* display);

// Hands the text to the installed display; without one keeps it as the text shown.
void ShowSubtitle(const char16_t* text, float delay);
// The text kept without a display (empty at start).
const char16_t* GetShownSubtitle();
// The installed display's dialog state; false while none is installed.
bool IsMenuActive();
