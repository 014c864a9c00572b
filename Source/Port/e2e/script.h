#pragma once
// The end-to-end driver's script: one event a line, "<frame> <command> <arguments>",
// fields separated by blanks:
//   <frame> move <x> <y>        the pointer moves to the client pixel (x, y) of the game's window
//   <frame> down left|right     the button goes down where the pointer is
//   <frame> up left|right       the button goes up where the pointer is
//   <frame> key <vk>            the key of Windows virtual-key code vk (decimal) goes down;
//                               it goes up the next frame
//   <frame> shot <file>         the picture presented last, as a 24-bit BMP; the path is
//                               relative to the working directory
//   <frame> quit                the window is closed, as by its close button
// Frames count from 0 and never go back from one line to the next. '#' starts a comment
// that runs to the end of the line; blank lines are skipped; a CR before the line end is
// ignored.
#include <string>
#include <string_view>
#include <vector>

namespace port::e2e {

struct ScriptEvent {
    enum class Kind { Move, ButtonDown, ButtonUp, Key, Shot, Quit };

    int frame = 0;
    Kind kind = Kind::Quit;
    int x = 0, y = 0;         // Move
    bool rightButton = false; // ButtonDown, ButtonUp
    int virtualKey = 0;       // Key
    std::string file;         // Shot

    bool operator==(const ScriptEvent&) const = default;
};

class Script {
public:
    // One line. False with the reason when it is bad; true with no event for a blank or
    // comment line.
    static bool ParseLine(std::string_view line, std::vector<ScriptEvent>& events, std::string& reason);
    // A whole script; a bad line gives "<name>:<line number>: <reason>".
    static bool Parse(std::string_view text, std::string_view name, std::vector<ScriptEvent>& events,
                      std::string& error);
    static bool Load(const char* path, std::vector<ScriptEvent>& events, std::string& error);
    // The event as a line without its frame: "move 10 20", "key 49".
    static std::string Describe(const ScriptEvent& event);
};

} // namespace port::e2e
