/*
 * Turns script text into a list of events, and an event back into its line. Load reads the file
 * and hands the text to Parse, which cuts it into lines and passes them one by one to ParseLine; a
 * good line appends at most one event. The last event in the list is the only state kept between
 * lines: its frame is the base for "+N" and the lower bound for the next frame. Failures travel as
 * text: ParseLine gives the reason, and Parse puts the script's name and the line number in front.
 */
#include "Port/e2e/script.h"

#include "Port/w32/keycodes.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>

namespace port::e2e {
namespace {

constexpr int largestCoordinate = 32767; // a client point travels as two signed 16-bit values

// The fields are views into the line, not copies, so they last only as long as its characters.
// ParseLine also depends on this when it works out where a command ends within the line.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        // Blanks at the end of a line bring start to the end too; without this check they would
        // add an empty field and upset the argument count.
        if (at > start)
            fields.push_back(line.substr(start, at - start));
    }
    return fields;
}

// A decimal number in smallest..largest, the whole field.
bool ReadNumber(std::string_view field, int smallest, int largest, int& value)
{
    // from_chars takes a leading minus but no plus and no blanks, and fails on overflow; comparing
    // stop with end refuses a tail, as in "12x". On false, value may already hold a number outside
    // the range, so the caller must not use it.
    const char* end = field.data() + field.size();
    const auto [stop, failure] = std::from_chars(field.data(), end, value);
    return failure == std::errc{} && stop == end && value >= smallest && value <= largest;
}

// A frame number, or "+N": N frames after the previous one.
bool ReadFrame(std::string_view field, int previous, int& frame)
{
    constexpr int largest = std::numeric_limits<int>::max();
    if (field.empty() || field[0] != '+')
        return ReadNumber(field, 0, largest, frame);
    int after = 0;
    // The upper bound keeps the sum below within int: with previous at 2147483640, "+7" passes and
    // "+8" is refused. The lower bound refuses "+-3", which from_chars alone would accept.
    if (!ReadNumber(field.substr(1), 0, largest - previous, after))
        return false;
    frame = previous + after;
    return true;
}

// The mouse button or the modifier of "down" and "up".
bool ReadButton(std::string_view field, ScriptEvent& event, bool down)
{
    using Kind = ScriptEvent::Kind;
    if (field == "shift") {
        event.kind = down ? Kind::ShiftDown : Kind::ShiftUp;
        return true;
    }
    // The kind is set before the name is known to be good; on false the caller drops the whole
    // event.
    event.kind = down ? Kind::ButtonDown : Kind::ButtonUp;
    event.rightButton = field == "right";
    return event.rightButton || field == "left";
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // A non-blank character exists here, so the search from the back finds one at or after first.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The result is false so that a check can set the reason and leave in one return statement.
bool Fail(std::string& reason, std::string text)
{
    reason = std::move(text);
    return false;
}

} // namespace

bool Script::ParseLine(std::string_view line, std::vector<ScriptEvent>& events, std::string& reason)
{
    // Without a '#', find gives npos and substr keeps the whole line.
    const std::string_view content = line.substr(0, line.find('#'));
    const std::vector<std::string_view> fields = SplitFields(content);
    if (fields.empty())
        return true;
    ScriptEvent event;
    const int previous = events.empty() ? 0 : events.back().frame;
    if (!ReadFrame(fields[0], previous, event.frame))
        return Fail(reason,
                    "the line must start with a frame number or +<frames>, not \"" + std::string(fields[0]) + "\"");
    // A "+N" frame cannot go back, so this catches plain numbers. Equal frames pass: several
    // events may share one frame, in the order of their lines.
    if (event.frame < previous)
        return Fail(reason, "frame " + std::to_string(event.frame) + " comes before frame " + std::to_string(previous)
                                + " of an earlier line");
    if (fields.size() < 2)
        return Fail(reason, "a command must follow the frame number");
    const std::string_view command = fields[1];
    const std::size_t arguments = fields.size() - 2;
    // On a wrong count this has already set the reason, so the branches below just return false.
    const auto expect = [&](std::size_t count, const char* form) {
        return arguments == count || Fail(reason, "expected \"<frame> " + std::string(form) + "\"");
    };
    if (command == "move") {
        if (!expect(2, "move <x> <y>"))
            return false;
        if (!ReadNumber(fields[2], 0, largestCoordinate, event.x)
            || !ReadNumber(fields[3], 0, largestCoordinate, event.y))
            return Fail(reason, "the coordinates must be whole numbers from 0 to " + std::to_string(largestCoordinate));
        event.kind = ScriptEvent::Kind::Move;
    } else if (command == "down" || command == "up") {
        if (!expect(1, command == "down" ? "down left|right|shift" : "up left|right|shift"))
            return false;
        if (!ReadButton(fields[2], event, command == "down"))
            return Fail(reason, "unknown button or modifier \"" + std::string(fields[2])
                                    + "\": expected left, right or shift");
    } else if (command == "wheel") {
        if (!expect(1, "wheel <notches>"))
            return false;
        if (!ReadNumber(fields[2], -largestNotches, largestNotches, event.notches) || event.notches == 0)
            return Fail(reason, "the notches must be a whole number from -" + std::to_string(largestNotches) + " to "
                                    + std::to_string(largestNotches) + " other than 0");
        event.kind = ScriptEvent::Kind::Wheel;
    } else if (command == "key") {
        if (!expect(1, "key <virtual-key code>"))
            return false;
        // The range check comes first, so the cast to BYTE cannot change the code.
        if (!ReadNumber(fields[2], 1, 255, event.virtualKey)
            || !window::KeycodeFromVirtualKey(static_cast<BYTE>(event.virtualKey)))
            return Fail(reason, "no key has the virtual-key code \"" + std::string(fields[2]) + "\"");
        event.kind = ScriptEvent::Kind::Key;
    } else if (command == "text") {
        // The text is cut from the line rather than joined from the fields, which would lose its
        // inner blanks. In "5 text  a  b " the command ends at offset 6, and trimming the rest
        // gives "a  b".
        const std::size_t commandEnd = static_cast<std::size_t>(command.data() + command.size() - content.data());
        event.text = TrimBlanks(content.substr(commandEnd));
        if (event.text.empty())
            return Fail(reason, "expected \"<frame> text <text>\"");
        // The text is not empty here, so an empty result can only mean malformed UTF-8.
        const std::vector<std::string> characters = SplitCharacters(event.text);
        if (characters.empty())
            return Fail(reason, "the text is not UTF-8");
        // Only one-byte characters can match. A tab between two words counts as a control
        // character and is refused, though tabs around the text were trimmed.
        for (const std::string& character : characters)
            if (character.size() == 1 && (static_cast<unsigned char>(character[0]) < ' ' || character[0] == 0x7F))
                return Fail(reason, "the text holds a control character");
        event.kind = ScriptEvent::Kind::Text;
    } else if (command == "pace") {
        if (!expect(1, "pace <ticks>"))
            return false;
        if (!ReadNumber(fields[2], 1, largestPace, event.pace))
            return Fail(reason, "the pace must be a whole number of 1/60 s from 1 to " + std::to_string(largestPace)
                                    + ", not \"" + std::string(fields[2]) + "\"");
        event.kind = ScriptEvent::Kind::Pace;
    } else if (command == "shot") {
        if (!expect(1, "shot <file>"))
            return false;
        event.kind = ScriptEvent::Kind::Shot;
        event.file = fields[2];
    } else if (command == "quit") {
        if (!expect(0, "quit"))
            return false;
        event.kind = ScriptEvent::Kind::Quit;
    } else {
        return Fail(reason, "unknown command \"" + std::string(command) + "\"");
    }
    // The event is added only after every check, so a bad line leaves the list as it was.
    events.push_back(std::move(event));
    return true;
}

bool Script::Parse(std::string_view text, std::string_view name, std::vector<ScriptEvent>& events,
                   std::string& error)
{
    // Starting empty makes a leading "+N" count from frame 0. After a failure the list still holds
    // the events of the lines before the bad one.
    events.clear();
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline; the rest then becomes empty and the loop ends. A
        // newline at the very end starts no further line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        // The CR must go before parsing: SplitFields does not treat it as a blank, so it would
        // stick to the last field and "quit\r" would be an unknown command.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string reason;
        if (!ParseLine(line, events, reason)) {
            error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
    }
    return true;
}

bool Script::Load(const char* path, std::vector<ScriptEvent>& events, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    // These iterators read the buffer directly and do not mark the stream at the end of the file,
    // so the check below is not tripped by a normal read. An empty file gives an empty script, not
    // an error.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file || file.bad()) {
        error = std::string(path) + ": cannot read the script";
        return false;
    }
    return Parse(text, path, events, error);
}

std::string Script::Describe(const ScriptEvent& event)
{
    const char* button = event.rightButton ? "right" : "left";
    switch (event.kind) {
    case ScriptEvent::Kind::Move: return "move " + std::to_string(event.x) + " " + std::to_string(event.y);
    case ScriptEvent::Kind::ButtonDown: return std::string("down ") + button;
    case ScriptEvent::Kind::ButtonUp: return std::string("up ") + button;
    case ScriptEvent::Kind::ShiftDown: return "down shift";
    case ScriptEvent::Kind::ShiftUp: return "up shift";
    case ScriptEvent::Kind::Wheel: return "wheel " + std::to_string(event.notches);
    case ScriptEvent::Kind::Key: return "key " + std::to_string(event.virtualKey);
    case ScriptEvent::Kind::Text: return "text " + event.text;
    case ScriptEvent::Kind::Pace: return "pace " + std::to_string(event.pace);
    case ScriptEvent::Kind::Shot: return "shot " + event.file;
    case ScriptEvent::Kind::Quit: break;
    }
    return "quit";
}

std::vector<std::string> SplitCharacters(std::string_view text)
{
    std::vector<std::string> characters;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The top bits of the first byte give the length. A continuation byte (0x80 to 0xBF)
        // cannot start a character and gives 0.
        const std::size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6                 ? 2
            : (lead >> 4) == 0xE                 ? 3
            : (lead >> 3) == 0x1E                ? 4
                                                 : 0;
        if (length == 0 || at + length > text.size())
            return {};
        // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9 that leaves 3, and the next byte makes it 3 << 6 | 0x29 = 0xE9.
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return {};
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        // Indexed by length: the lowest code point that needs that many bytes. C0 80 decodes to 0,
        // which is below 0x80, so this overlong form is refused.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return {};
        characters.emplace_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

} // namespace port::e2e
