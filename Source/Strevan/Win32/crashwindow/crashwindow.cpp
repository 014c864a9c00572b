// The error and crash windows, started by the game:
//   crashwindow --error <caption> <message> <error text>
//   crashwindow --crash <caption> <message> <application name> <crash text>
// Exits with 0 once the window has closed, 2 when it could not be shown.
#include "Port/dialog/dialog.h"
#include "Strevan/Win32/errorlayout.h"
#include "Strevan/Win32/identity.h"
#include "Strevan/Win32/windowerror.h"
#include "Strevan/Win32/windowexception.h"
#include "buildsettings.h"

#include <cstring>
#include <string>

namespace {

// The ids by which a description names the boxes and the button.
constexpr int commentBoxId = 10;
constexpr int crashTextBoxId = 11;
constexpr int okButtonId = 1;
constexpr int cannotShow = crashWindowCannotShow;

port::DialogRect Place(const WindowRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Items that nothing refers to later keep the id 0.
port::DialogItem Item(port::DialogPart part, const WindowRect& rect, const char* text = "", int id = 0)
{
    port::DialogItem item{part, Place(rect), text};
    item.id = id;
    return item;
}

// A template because the two windows have separate layout types that share the names of their
// header parts.
template <class Layout> void AddHeader(port::DialogDescription& description, const Layout& layout, const char* message)
{
    description.items.push_back(Item(port::DialogPart::Header, layout.header));
    description.items.push_back(Item(port::DialogPart::WarningIcon, layout.icon));
    description.items.push_back(Item(port::DialogPart::Text, layout.message, message));
    description.items.push_back(Item(port::DialogPart::EtchedLine, layout.line));
}

// The window's single button is also what closing it stands for. The exit code tells just whether
// the window was shown.
int ShowError(const char* caption, const char* message, const char* errorText, int u, int h)
{
    const ErrorWindowLayout layout = LayoutErrorWindow(u, h, port::warningIconSize, port::warningIconSize);
    port::DialogDescription description{caption, layout.width, layout.height};
    AddHeader(description, layout, message);
    description.items.push_back(Item(port::DialogPart::Text, layout.errorText, errorText));
    port::DialogItem ok = Item(port::DialogPart::Button, layout.okButton, "OK", okButtonId);
    ok.isDefault = true;
    description.items.push_back(ok);
    description.focusId = okButtonId;
    description.closeId = okButtonId;
    return port::RunDialog(description) < 0 ? cannotShow : 0;
}

// Builds the window, waits for it to close and then acts on the button pressed. The crash text is
// shown read-only, so what is passed on afterwards is the text the game handed over.
int ShowCrash(const char* caption, const char* message, const char* crashText, int u, int h)
{
    const CrashWindowLayout layout = LayoutCrashWindow(u, h, port::warningIconSize, port::warningIconSize);
    port::DialogDescription description{caption, layout.width, layout.height};
    AddHeader(description, layout, message);
    description.items.push_back(
        Item(port::DialogPart::Text, layout.label, "Please describe what you were doing when the error occurred."));
    // The typed comment is read back from the description once the dialog has closed. An index is
    // kept because later push_backs may move the items, and the local comment is only a copy.
    const std::size_t commentIndex = description.items.size();
    port::DialogItem comment = Item(port::DialogPart::EditBox, layout.comment, "", commentBoxId);
    comment.maxLength = crashCommentCapacity;
    description.items.push_back(comment);
    port::DialogItem text = Item(port::DialogPart::EditBox, layout.crashText, crashText, crashTextBoxId);
    text.readOnly = true;
    // A fixed pitch keeps the columns of registers and code bytes in line.
    text.fixedPitch = true;
    description.items.push_back(text);
    port::DialogItem send = Item(port::DialogPart::Button, layout.sendButton, "Send", sendButtonId);
    send.isDefault = true;
    description.items.push_back(send);
    description.items.push_back(Item(port::DialogPart::Button, layout.dontSendButton, "Don't Send", dontSendButtonId));
    description.focusId = sendButtonId;
    // Cancelling or closing the window counts as Don't Send, so a report needs the Send button.
    description.cancelId = dontSendButtonId;
    description.closeId = dontSendButtonId;

    const int pressed = port::RunDialog(description);
    // Nothing was shown, so there is no answer to act on and the caller learns it from the exit
    // code.
    if (pressed < 0)
        return cannotShow;
    const std::string& written = description.items[commentIndex].text;
    // The command handler gets the sending step as a callback, which ties it to the host from the
    // build settings here. The exit code is 0 whichever button was pressed.
    HandleCrashWindowCommand(pressed, written.c_str(), crashText,
                             [](const std::string& body) { SendCrashReport(buildsettings::crashReportHost, body); });
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The counts include the program name: --error takes three texts after it, --crash four.
    // Checking them first keeps the argv reads below within bounds.
    const bool error = argc == 5 && std::strcmp(argv[1], "--error") == 0;
    const bool crash = argc == 6 && std::strcmp(argv[1], "--crash") == 0;
    int u = 0, h = 0;
    // The font is measured only for valid arguments, and it must be measured before either layout,
    // which is worked out from u and h.
    if ((!error && !crash) || !port::MeasureDialogFont(u, h))
        return cannotShow;
    if (error)
        return ShowError(argv[2], argv[3], argv[4], u, h);
    // This process is not the game and does not know its name, so the name is set from the
    // arguments before the window can send anything.
    SetApplicationName(argv[4]);
    return ShowCrash(argv[2], argv[3], argv[5], u, h);
}
