/*
 * Works out the rectangles of the error and crash windows from the font measures u and h and the
 * size of the icon. Each layout fixes the header height and the window size first, since the other
 * parts are placed from those edges. Divisions come after the multiplications, so little is lost
 * to rounding: for u = 6, 7 * u / 4 is 10.
 */
#include "Strevan/Win32/errorlayout.h"

#include <algorithm>

namespace {

// The white header with the icon and the message, and the etched line under it.
template <class Layout> void PlaceHeader(Layout& layout, int u, int h, int iconWidth, int iconHeight, int headerHeight)
{
    // The message starts one margin of 7 * u / 4 after the icon. The window widths include 21 * u
    // / 4 for three such margins: left, between and right.
    layout.header = {0, 0, layout.width, headerHeight};
    layout.icon = {7 * u / 4, 7 * h / 8, 7 * u / 4 + iconWidth, 7 * h / 8 + iconHeight};
    layout.message = {14 * u / 4 + iconWidth, 7 * h / 8, layout.width - 7 * u / 4, headerHeight - 7 * h / 8};
    layout.line = {0, headerHeight, layout.width, headerHeight + 2};
}

WindowRect ButtonEndingAt(int right, int bottom, int width, int height)
{
    return {right - width, bottom - height, right, bottom};
}

} // namespace

ErrorWindowLayout LayoutErrorWindow(int u, int h, int iconWidth, int iconHeight)
{
    ErrorWindowLayout layout{};
    const int e = 14 * h / 8;
    // The taller of two text lines and the icon, with a margin above and below.
    const int headerHeight = e + std::max(2 * h, iconHeight);
    layout.width = iconWidth + 21 * u / 4 + 68 * u;
    layout.height = headerHeight + e + 21 * h / 8 + 3 * h;
    PlaceHeader(layout, u, h, iconWidth, iconHeight, headerHeight);
    // Leaves three lines of h: with u = 8, h = 16 and a 32 by 32 icon the header is 60 and the
    // window 178 high, and the text runs from 74 to 122.
    layout.errorText = {7 * u / 4, headerHeight + 7 * h / 8, layout.width - 7 * u / 4, layout.height - 2 * e};
    const int buttonWidth = 12 * u;
    // Centred: in that window, 618 wide, the button of 96 starts at 261.
    const int left = (layout.width - buttonWidth) / 2;
    layout.okButton = ButtonEndingAt(left + buttonWidth, layout.height - 7 * h / 8, buttonWidth, 14 * h / 8);
    return layout;
}

CrashWindowLayout LayoutCrashWindow(int u, int h, int iconWidth, int iconHeight)
{
    CrashWindowLayout layout{};
    const int e = 14 * h / 8;
    const int headerHeight = std::max(3 * h, iconHeight) + e;
    layout.width = 94 * u + iconWidth + 21 * u / 4;
    layout.height = headerHeight + e + 21 * h / 8 + 28 * h;
    PlaceHeader(layout, u, h, iconWidth, iconHeight, headerHeight);
    layout.label = {e, headerHeight + 7 * h / 8, layout.width - e, headerHeight + 7 * h / 8 + h};
    const int boxLeft = 14 * u / 4, boxRight = layout.width - 14 * u / 4;
    const int commentTop = layout.label.bottom + h / 2;
    layout.comment = {boxLeft, commentTop, boxRight, commentTop + 4 * h + h / 2};
    // Takes the height left between the comment box and the buttons.
    layout.crashText = {boxLeft, layout.comment.bottom + h / 2, boxRight, layout.height - 25 * h / 8};
    const int buttonWidth = 14 * u, buttonHeight = 14 * h / 8, buttonBottom = layout.height - 7 * h / 8;
    // Placed from the right edge inwards, so Send depends on the left edge of Don't Send and must
    // come second.
    layout.dontSendButton = ButtonEndingAt(layout.width - 4 * u, buttonBottom, buttonWidth, buttonHeight);
    layout.sendButton = ButtonEndingAt(layout.dontSendButton.left - u, buttonBottom, buttonWidth, buttonHeight);
    return layout;
}
