#include "Port/e2e/script.h"

#include "Port/w32/keycodes.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>

namespace port::e2e {
namespace {

constexpr int largestCoordinate = 32767; // a client point travels as two signed 16-bit values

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
        if (at > start)
            fields.push_back(line.substr(start, at - start));
    }
    return fields;
}

// A decimal number in 0..largest, the whole field.
bool ReadNumber(std::string_view field, int largest, int& value)
{
    const char* end = field.data() + field.size();
    const auto [stop, failure] = std::from_chars(field.data(), end, value);
    return failure == std::errc{} && stop == end && value >= 0 && value <= largest;
}

bool ReadButton(std::string_view field, bool& right)
{
    right = field == "right";
    return right || field == "left";
}

bool Fail(std::string& reason, std::string text)
{
    reason = std::move(text);
    return false;
}

} // namespace

bool Script::ParseLine(std::string_view line, std::vector<ScriptEvent>& events, std::string& reason)
{
    const std::vector<std::string_view> fields = SplitFields(line.substr(0, line.find('#')));
    if (fields.empty())
        return true;
    ScriptEvent event;
    if (!ReadNumber(fields[0], std::numeric_limits<int>::max(), event.frame))
        return Fail(reason, "the line must start with a frame number, not \"" + std::string(fields[0]) + "\"");
    if (!events.empty() && event.frame < events.back().frame)
        return Fail(reason, "frame " + std::to_string(event.frame) + " comes before frame "
                                + std::to_string(events.back().frame) + " of an earlier line");
    if (fields.size() < 2)
        return Fail(reason, "a command must follow the frame number");
    const std::string_view command = fields[1];
    const std::size_t arguments = fields.size() - 2;
    const auto expect = [&](std::size_t count, const char* form) {
        return arguments == count || Fail(reason, "expected \"<frame> " + std::string(form) + "\"");
    };
    if (command == "move") {
        if (!expect(2, "move <x> <y>"))
            return false;
        if (!ReadNumber(fields[2], largestCoordinate, event.x) || !ReadNumber(fields[3], largestCoordinate, event.y))
            return Fail(reason, "the coordinates must be whole numbers from 0 to " + std::to_string(largestCoordinate));
        event.kind = ScriptEvent::Kind::Move;
    } else if (command == "down" || command == "up") {
        const char* form = command == "down" ? "down left|right" : "up left|right";
        if (!expect(1, form))
            return false;
        if (!ReadButton(fields[2], event.rightButton))
            return Fail(reason, "expected \"<frame> " + std::string(form) + "\"");
        event.kind = command == "down" ? ScriptEvent::Kind::ButtonDown : ScriptEvent::Kind::ButtonUp;
    } else if (command == "key") {
        if (!expect(1, "key <virtual-key code>"))
            return false;
        if (!ReadNumber(fields[2], 255, event.virtualKey) || event.virtualKey == 0
            || !window::KeycodeFromVirtualKey(static_cast<BYTE>(event.virtualKey)))
            return Fail(reason, "no key has the virtual-key code \"" + std::string(fields[2]) + "\"");
        event.kind = ScriptEvent::Kind::Key;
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
    events.push_back(std::move(event));
    return true;
}

bool Script::Parse(std::string_view text, std::string_view name, std::vector<ScriptEvent>& events,
                   std::string& error)
{
    events.clear();
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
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
    case ScriptEvent::Kind::Key: return "key " + std::to_string(event.virtualKey);
    case ScriptEvent::Kind::Shot: return "shot " + event.file;
    case ScriptEvent::Kind::Quit: break;
    }
    return "quit";
}

} // namespace port::e2e
