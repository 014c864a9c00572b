#pragma once
// Subtitle lines. The voices show the text of a line while it plays; the menu system,
// which draws the lines, installs itself as the display. Until one is installed the
// text is only kept.

class ISubtitleDisplay {
public:
    virtual ~ISubtitleDisplay() = default;
    // Shows the text after the delay; a text already shown is ignored.
    virtual void ShowSubtitle(const char16_t* text, float delay) = 0;
};

// Null uninstalls.
void SetSubtitleDisplay(ISubtitleDisplay* display);

// Hands the text to the installed display; without one keeps it as the text shown.
void ShowSubtitle(const char16_t* text, float delay);
// The text kept without a display (empty at start).
const char16_t* GetShownSubtitle();
