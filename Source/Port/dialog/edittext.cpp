/*
 * Edits one 8-bit string through a caret kept as a byte offset from 0 to the text's size, and
 * converts such text from and to UTF-8. Insert applies the length bound, and the moves and
 * deletions take their distance from StepBack or StepForward, so a "\r\n" pair is crossed or
 * erased whole.
 */
#include "Port/dialog/edittext.h"

#include <algorithm>

namespace port {

void EditText::SetText(std::string_view newText)
{
    text.assign(newText.substr(0, maxLength > 0 ? static_cast<std::size_t>(maxLength) : newText.size()));
    MoveToEnd();
}

void EditText::Insert(std::string_view characters)
{
    std::size_t room = characters.size();
    // The inner max stops a full text from giving a negative room, which the cast would make huge.
    // With a bound of 10 and 8 characters held, "abc" goes in as "ab".
    if (maxLength > 0)
        room = std::min(room, static_cast<std::size_t>(std::max(0, maxLength - static_cast<int>(text.size()))));
    text.insert(static_cast<std::size_t>(caret), characters.substr(0, room));
    caret += static_cast<int>(room);
}

void EditText::NewLine()
{
    // Checked here because Insert, with room for one character, would leave a lone '\r'.
    if (maxLength == 0 || static_cast<int>(text.size()) + 2 <= maxLength)
        Insert("\r\n");
}

int EditText::StepBack() const
{
    if (caret >= 2 && text[caret - 1] == '\n' && text[caret - 2] == '\r')
        return 2;
    return caret > 0 ? 1 : 0;
}

int EditText::StepForward() const
{
    const int size = static_cast<int>(text.size());
    if (caret + 1 < size && text[caret] == '\r' && text[caret + 1] == '\n')
        return 2;
    return caret < size ? 1 : 0;
}

void EditText::Backspace()
{
    const int step = StepBack();
    caret -= step;
    text.erase(static_cast<std::size_t>(caret), static_cast<std::size_t>(step));
}

void EditText::Delete() { text.erase(static_cast<std::size_t>(caret), static_cast<std::size_t>(StepForward())); }

void EditText::MoveLeft() { caret -= StepBack(); }

void EditText::MoveRight() { caret += StepForward(); }

std::string Utf8ToLatin1(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // The mask drops the length bits of the lead byte: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29
        // is 0xE9.
        unsigned codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        // A lead of 0x80 or more with length 1 starts no sequence, so it becomes '?'.
        out += codePoint <= 0xFF && (length > 1 || lead < 0x80) ? static_cast<char>(codePoint) : '?';
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    for (char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

} // namespace port
