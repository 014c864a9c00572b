#pragma once
// The text of an edit box and its caret: 8-bit text, "\r\n" line breaks that the caret
// steps over as one, and an optional bound on the length.
#include <string>
#include <string_view>

namespace port {

class EditText {
public:
    // maxLength 0 = no bound.
    explicit EditText(int maxLength = 0) : maxLength(maxLength) {}

    void SetText(std::string_view text);
    const std::string& Text() const { return text; }
    int Caret() const { return caret; }

    // Inserts at the caret as much as the bound leaves room for.
    void Insert(std::string_view characters);
    // Inserts "\r\n" when both characters fit.
    void NewLine();
    void Backspace();
    void Delete();
    void MoveLeft();
    void MoveRight();
    void MoveToStart() { caret = 0; }
    void MoveToEnd() { caret = static_cast<int>(text.size()); }

private:
    int StepBack() const;
    int StepForward() const;

    std::string text;
    int caret = 0;
    int maxLength;
};

// UTF-8 to 8-bit text: code points up to U+00FF keep their value, others become '?'.
std::string Utf8ToLatin1(std::string_view utf8);
// The other way, for the window system.
std::string Latin1ToUtf8(std::string_view latin1);

} // namespace port
