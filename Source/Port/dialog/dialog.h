#pragma once
// A small dialog window over SDL2 and FreeType (DejaVu Sans): a white header with
// the warning icon, texts, an etched line, multi-line edit boxes and push buttons,
// each placed by the caller.
#include <string>
#include <vector>

namespace port {

struct DialogRect {
    int left, top, right, bottom;
};

enum class DialogPart { Header, WarningIcon, Text, EtchedLine, EditBox, Button };

struct DialogItem {
    DialogPart part;
    DialogRect rect;
    std::string text;      // 8-bit text; "\r\n" breaks lines
    int id = 0;            // buttons and edit boxes
    bool fixedPitch = false;
    bool readOnly = false;
    int maxLength = 0;     // edit boxes; 0 = no bound
    bool isDefault = false; // the button Enter presses
};

// The dialog unit u (half the average width of the 52 letters A-Z a-z, rounded) and
// the text height h of the dialog font; false when the font cannot be loaded.
bool MeasureDialogFont(int& unit, int& height);

constexpr int warningIconSize = 32;

struct DialogDescription {
    std::string title{};
    int width = 0, height = 0; // client size
    std::vector<DialogItem> items{};
    int focusId = 0;   // the item that has the focus first
    int cancelId = 0;  // the button Escape presses; 0 = none
    int closeId = 0;   // what closing the window answers
};

// Shows the dialog centred, plays the warning sound, and runs until a button is
// pressed (its id) or the window is closed (closeId). The edit boxes' texts are
// written back into the items. -1 when no window could be made.
int RunDialog(DialogDescription& description);

} // namespace port
