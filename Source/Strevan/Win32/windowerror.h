#pragma once
// The fatal-error window: the sorry message with the support e-mail above the error
// text, and an "OK" button. It is shown by the crash-window program beside the game;
// without a display or that program, a message box shows the error text instead.

constexpr int errorMessageCapacity = 512;
constexpr int errorTextCapacity = 2048;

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
