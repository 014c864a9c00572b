#pragma once
// The crash window: the sorry message, a comment box, the read-only crash text and
// the buttons "Send" and "Don't Send". The crash filter builds it inside the crashed
// process (no heap: it may run in a signal handler); the crash-window program beside
// the game shows it. Headless, or without that program, it counts as "Don't Send".
#include <string>

constexpr int crashCommentCapacity = 512;
constexpr int crashTextCapacity = 64 * 1024;
constexpr int sendButtonId = 1;
constexpr int dontSendButtonId = 2;

// The message with the support e-mail, cut to capacity - 1 characters.
int FormatCrashMessage(char* out, int capacity);

class WindowException {
public:
    WindowException();

    // Appends to the crash text (one per process, cut at 64 KiB).
    void AppendText(const char* text);
    // Shows the window (with the warning sound) and returns when it has closed.
    void Show();

    const char* Message() const { return message; }
    const char* Text() const;

private:
    char message[512];
};

// "&APP=<name> <version>&EXCEPTION=<comment>\n\n<crash text>".
std::string BuildCrashReport(const char* comment, const char* crashText);

// What a button of the crash window does: "Send" hands the report to send, "Don't
// Send" sends nothing; both close the window (true). Other ids change nothing.
template <class Sender> bool HandleCrashWindowCommand(int id, const char* comment, const char* crashText, Sender&& send)
{
    if (id == sendButtonId)
        send(BuildCrashReport(comment, crashText));
    return id == sendButtonId || id == dontSendButtonId;
}

// Posts a report to the crash-report service at host ("name" or "name:port"; the game
// passes its build setting) and waits for the outcome, which it ignores, as it ignores
// any exception. An empty host sends nothing.
void SendCrashReport(const char* host, const std::string& body);
