#pragma once
// Where the parts of the error and crash windows go, in client pixels, from the
// dialog unit u (half the average letter width, rounded), the text height h and the
// warning icon's size.

struct WindowRect {
    int left, top, right, bottom;
};

struct ErrorWindowLayout {
    int width, height;
    WindowRect header, icon, message, line, errorText, okButton;
};

struct CrashWindowLayout {
    int width, height;
    WindowRect header, icon, message, line, label, comment, crashText, sendButton, dontSendButton;
};

ErrorWindowLayout LayoutErrorWindow(int u, int h, int iconWidth, int iconHeight);
CrashWindowLayout LayoutCrashWindow(int u, int h, int iconWidth, int iconHeight);
