#pragma once
// The fatal-error window: the sorry message with the support e-mail above the error
// text, and an "OK" button. The error text always goes to stderr as well; the window is
// shown by the crash-window program beside the game when there is a display, else a
// message box shows the error text.

constexpr int errorMessageCapacity = 512;
constexpr int errorTextCapacity = 2048;

// The sentence of the error and crash messages that names the support e-mail, up to
// the address; empty when no address is set, and the sentence is left out.
const char* SupportLine();

// The message with the support e-mail, cut to capacity - 1 characters.
int FormatErrorMessage(char* out, int capacity);

class WindowError {
public:
    // Shows the window and returns when it is closed; null text is "Unknown error.".
    explicit WindowError(const char* text);

    const char* Message() const { return message; }
    const char* ErrorText() const { return errorText; }

private:
    char message[errorMessageCapacity];
    char errorText[errorTextCapacity];
};

// The program that shows the error and crash windows, in the executable's folder,
// and its exit code when it could not show one.
constexpr const char* crashWindowProgram = "crashwindow";
constexpr int crashWindowCannotShow = 2;
