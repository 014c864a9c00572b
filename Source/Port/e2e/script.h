#pragma once
// The end-to-end driver's script: one event a line, "<frame> <command> <arguments>",
// fields separated by blanks:
//   <frame> move <x> <y>        the pointer moves to the client pixel (x, y) of the game's window
//   <frame> down left|right     the button goes down where the pointer is
//   <frame> up left|right       the button goes up where the pointer is
//   <frame> down shift          the shift key goes down and stays held: keys type their
//                               shifted characters (capitals) until "up shift"
//   <frame> up shift            the shift key goes up
//   <frame> wheel <notches>     the wheel turns by whole notches, -100 to 100 but not 0;
//                               positive turns away from the player
//   <frame> key <vk>            the key of Windows virtual-key code vk (decimal) goes down;
//                               it goes up the next frame
//   <frame> text <text>         the text (UTF-8, the rest of the line without its outer
//                               blanks) is typed one character a frame, from this frame on
//   <frame> pace <n>            this frame and the later ones last n/60 s of game time,
//                               n from 1 to 3600 (1 at the start)
//   <frame> shot <file>         the picture presented last, as a 24-bit BMP; the path is
//                               relative to the working directory (the game program's
//                               own folder once it runs)
//   <frame> quit                the window is closed, as by its close button
// A frame is a number counted from 0, or "+N": N frames after the line before (after
// frame 0 on the first line). Frames never go back from one line to the next. '#'
// starts a comment that runs to the end of the line (so a text holds no '#'); blank
// lines are skipped; a CR before the line end is ignored.
#include <string>
#include <string_view>
#include <vector>

namespace port::e2e {

struct ScriptEvent {
    enum class Kind { Move, ButtonDown, ButtonUp, ShiftDown, ShiftUp, Wheel, Key, Text, Pace, Shot, Quit };

    int frame = 0;
    Kind kind = Kind::Quit;
    int x = 0, y = 0;         // Move
    bool rightButton = false; // ButtonDown, ButtonUp
    int notches = 0;          // Wheel
    int virtualKey = 0;       // Key
    int pace = 0;             // Pace: ticks of 1/60 s a frame
    std::string text;         // Text, in UTF-8
    std::string file;         // Shot

    bool operator==(const ScriptEvent&) const = default;
};

class Script {
public:
    static constexpr int largestPace = 3600;  // a minute a frame
    static constexpr int largestNotches = 100;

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

// The text split into its characters, each the UTF-8 bytes of one code point; empty
// when the text is not well-formed UTF-8 (overlong forms and surrogates included).
std::vector<std::string> SplitCharacters(std::string_view text);

} // namespace port::e2e
