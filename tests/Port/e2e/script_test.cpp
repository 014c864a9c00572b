/*
 * Checks the reader of driver scripts, where a line is a frame number, a command and its
 * arguments. One line is parsed into at most one event; a whole script carries the frame from line
 * to line, which gives "+N" its base and keeps frames from going back. The small functions below
 * build the events that the parser's results are compared with. A failure gives false and one
 * exact message, to which the script level adds the file's name and the line number.
 */
#include "Port/e2e/script.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using port::e2e::Script;
using port::e2e::ScriptEvent;
using Kind = ScriptEvent::Kind;

// Fields that a command does not use keep ScriptEvent's defaults.
ScriptEvent Event(int frame, Kind kind)
{
    ScriptEvent event;
    event.frame = frame;
    event.kind = kind;
    return event;
}

ScriptEvent Move(int frame, int x, int y)
{
    ScriptEvent event = Event(frame, Kind::Move);
    event.x = x;
    event.y = y;
    return event;
}

// Used for ButtonDown and ButtonUp, where false is the left button. Shift has kinds of its own,
// ShiftDown and ShiftUp.
ScriptEvent Button(int frame, Kind kind, bool right)
{
    ScriptEvent event = Event(frame, kind);
    event.rightButton = right;
    return event;
}

ScriptEvent Key(int frame, int virtualKey)
{
    ScriptEvent event = Event(frame, Kind::Key);
    event.virtualKey = virtualKey;
    return event;
}

ScriptEvent Wheel(int frame, int notches)
{
    ScriptEvent event = Event(frame, Kind::Wheel);
    event.notches = notches;
    return event;
}

ScriptEvent Text(int frame, const char* text)
{
    ScriptEvent event = Event(frame, Kind::Text);
    event.text = text;
    return event;
}

// The pace is in ticks of 1/60 s.
ScriptEvent Pace(int frame, int pace)
{
    ScriptEvent event = Event(frame, Kind::Pace);
    event.pace = pace;
    return event;
}

ScriptEvent Shot(int frame, const char* file)
{
    ScriptEvent event = Event(frame, Kind::Shot);
    event.file = file;
    return event;
}

// Each good line must give its event, and the event must be described in one plain form, without
// the frame number, extra blanks or comment. Text is cut at the "#" and trimmed at both ends,
// while the blanks inside stay.
TEST(Script, GoodLines)
{
    struct Case {
        const char* line;
        // None for a blank or comment line, which parses well but adds no event.
        std::optional<ScriptEvent> event;
        const char* described; // as the log shows it
    };
    // The upper ends of the ranges are here: 32767 for a coordinate, 100 notches, 3600 ticks.
    // "+25" alone gives frame 25, as it counts from 0 when no line came before.
    const Case cases[] = {
        {"0 move 10 20", Move(0, 10, 20), "move 10 20"},
        {"  12\tdown left  ", Button(12, Kind::ButtonDown, false), "down left"},
        {"3 up right # let go", Button(3, Kind::ButtonUp, true), "up right"},
        {"4 down right", Button(4, Kind::ButtonDown, true), "down right"},
        {"5 key 122", Key(5, 122), "key 122"},
        {"005 key 49", Key(5, 49), "key 49"},
        {"6 shot out/first.bmp", Shot(6, "out/first.bmp"), "shot out/first.bmp"},
        {"7 quit", Event(7, Kind::Quit), "quit"},
        {"8 move 0 32767", Move(8, 0, 32767), "move 0 32767"},
        {"9 down shift", Event(9, Kind::ShiftDown), "down shift"},
        {"9 up shift", Event(9, Kind::ShiftUp), "up shift"},
        {"10 wheel -3", Wheel(10, -3), "wheel -3"},
        {"10 wheel 100", Wheel(10, 100), "wheel 100"},
        {"11 text  Zoë of Kraków  # her name", Text(11, "Zoë of Kraków"), "text Zoë of Kraków"},
        {"11 text 名前 🙂", Text(11, "名前 🙂"), "text 名前 🙂"},
        {"12 pace 6", Pace(12, 6), "pace 6"},
        {"12 pace 3600", Pace(12, 3600), "pace 3600"},
        {"+0 quit", Event(0, Kind::Quit), "quit"},
        {"+25 quit", Event(25, Kind::Quit), "quit"},
        {"# a comment", std::nullopt, ""},
        {"", std::nullopt, ""},
        {" \t ", std::nullopt, ""},
    };
    for (const Case& test : cases) {
        std::vector<ScriptEvent> events;
        std::string reason;
        ASSERT_TRUE(Script::ParseLine(test.line, events, reason)) << test.line << ": " << reason;
        if (!test.event) {
            EXPECT_TRUE(events.empty()) << test.line;
            continue;
        }
        EXPECT_EQ(events, std::vector{*test.event}) << test.line;
        EXPECT_EQ(Script::Describe(*test.event), test.described);
    }
}

// A bad line gives false, its exact reason and no event.
TEST(Script, BadLinesSayWhatIsWrong)
{
    // The frame has to be digits alone, after one optional "+", and fit an int: 99999999999 does
    // not. Names are matched with their case, so "Quit" and "Shift" are unknown. A key code is
    // read as decimal, so "0x31" is refused where "49" is good. The literal with \x01 is split in
    // two because "\x01b" would be read as the single escape 0x1B.
    const std::pair<const char*, const char*> cases[] = {
        {"move 1 2", "the line must start with a frame number or +<frames>, not \"move\""},
        {"-1 quit", "the line must start with a frame number or +<frames>, not \"-1\""},
        {"1x quit", "the line must start with a frame number or +<frames>, not \"1x\""},
        {"99999999999 quit", "the line must start with a frame number or +<frames>, not \"99999999999\""},
        {"+ quit", "the line must start with a frame number or +<frames>, not \"+\""},
        {"+-2 quit", "the line must start with a frame number or +<frames>, not \"+-2\""},
        {"++2 quit", "the line must start with a frame number or +<frames>, not \"++2\""},
        {"5", "a command must follow the frame number"},
        {"5 jump", "unknown command \"jump\""},
        {"5 Quit", "unknown command \"Quit\""},
        {"5 move 1", "expected \"<frame> move <x> <y>\""},
        {"5 move 1 2 3", "expected \"<frame> move <x> <y>\""},
        {"5 move -1 2", "the coordinates must be whole numbers from 0 to 32767"},
        {"5 move 1 40000", "the coordinates must be whole numbers from 0 to 32767"},
        {"5 move 1.5 2", "the coordinates must be whole numbers from 0 to 32767"},
        {"5 down middle", "unknown button or modifier \"middle\": expected left, right or shift"},
        {"5 down ctrl", "unknown button or modifier \"ctrl\": expected left, right or shift"},
        {"5 up Shift", "unknown button or modifier \"Shift\": expected left, right or shift"},
        {"5 up", "expected \"<frame> up left|right|shift\""},
        {"5 down shift left", "expected \"<frame> down left|right|shift\""},
        {"5 wheel", "expected \"<frame> wheel <notches>\""},
        {"5 wheel 0", "the notches must be a whole number from -100 to 100 other than 0"},
        {"5 wheel 101", "the notches must be a whole number from -100 to 100 other than 0"},
        {"5 wheel +1", "the notches must be a whole number from -100 to 100 other than 0"},
        {"5 text", "expected \"<frame> text <text>\""},
        {"5 text   # only a comment", "expected \"<frame> text <text>\""},
        {"5 text caf\xE9", "the text is not UTF-8"},                // Latin-1, not UTF-8
        {"5 text \xC3\xA9\xA9", "the text is not UTF-8"},          // a stray continuation byte
        {"5 text \xC0\xAF", "the text is not UTF-8"},              // an overlong '/'
        {"5 text \xED\xA0\x80", "the text is not UTF-8"},          // a surrogate
        {"5 text \xF4\x90\x80\x80", "the text is not UTF-8"},      // beyond U+10FFFF
        {"5 text a\x01" "b", "the text holds a control character"},
        {"5 pace", "expected \"<frame> pace <ticks>\""},
        {"5 pace 0", "the pace must be a whole number of 1/60 s from 1 to 3600, not \"0\""},
        {"5 pace -2", "the pace must be a whole number of 1/60 s from 1 to 3600, not \"-2\""},
        {"5 pace 3601", "the pace must be a whole number of 1/60 s from 1 to 3600, not \"3601\""},
        {"5 key", "expected \"<frame> key <virtual-key code>\""},
        {"5 key 0", "no key has the virtual-key code \"0\""},
        {"5 key 7", "no key has the virtual-key code \"7\""},
        {"5 key 256", "no key has the virtual-key code \"256\""},
        {"5 key 0x31", "no key has the virtual-key code \"0x31\""},
        {"5 shot", "expected \"<frame> shot <file>\""},
        {"5 shot a b", "expected \"<frame> shot <file>\""},
        {"5 quit now", "expected \"<frame> quit\""},
    };
    for (const auto& [line, expected] : cases) {
        std::vector<ScriptEvent> events;
        std::string reason;
        EXPECT_FALSE(Script::ParseLine(line, events, reason)) << line;
        EXPECT_EQ(reason, expected) << line;
        EXPECT_TRUE(events.empty()) << line;
    }
}

// Lines may end in CR LF, and the last needs no ending. Left in place, the "\r" would become part
// of a line's last word, and "6\r" is no number.
TEST(Script, ScriptOfLinesWithCarriageReturnsAndNoLastNewline)
{
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(Script::Parse("# start\r\n0 move 5 6\r\n\r\n0 down left\n2 key 13\n2 quit", "play.txt", events, error))
        << error;
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(events, (std::vector{Move(0, 5, 6), Button(0, Kind::ButtonDown, false), Key(2, 13), Event(2, Kind::Quit)}));
}

// "+N" counts from the line before (an absolute one or another "+N"), and from frame
// 0 when it comes first; comment and blank lines between do not count.
TEST(Script, RelativeFramesCountFromTheLineBefore)
{
    std::vector<ScriptEvent> events;
    std::string error;
    // The frames come out as 0 + 5 = 5, 5 + 0 = 5, 5 + 3 = 8, then 100 as written, 100 + 10 = 110
    // and 110 + 2 = 112.
    ASSERT_TRUE(Script::Parse("+5 move 1 2\n"
                              "+0 down left\n"
                              "# a pause\n"
                              "\n"
                              "+3 up left\n"
                              "100 pace 6\n"
                              "+10 text Ab\n"
                              "+2 quit\n",
                              "play.txt", events, error))
        << error;
    EXPECT_EQ(events, (std::vector{Move(5, 1, 2), Button(5, Kind::ButtonDown, false), Button(8, Kind::ButtonUp, false),
                                   Pace(100, 6), Text(110, "Ab"), Event(112, Kind::Quit)}));
}

TEST(Script, BadScriptNamesFileAndLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0 move 1 2\r\n\n# c\n5 jump\n6 quit\n", "play.txt:4: unknown command \"jump\""},
        {"5 quit\n4 quit\n", "play.txt:2: frame 4 comes before frame 5 of an earlier line"},
        {"0 quit\n0 shot\n", "play.txt:2: expected \"<frame> shot <file>\""},
        {"0 quit\n\n+5 pace 0\n", "play.txt:3: the pace must be a whole number of 1/60 s from 1 to 3600, not \"0\""},
        {"+1 pace -1\n", "play.txt:1: the pace must be a whole number of 1/60 s from 1 to 3600, not \"-1\""},
        {"2147483000 quit\n+1000 quit\n",
         "play.txt:2: the line must start with a frame number or +<frames>, not \"+1000\""},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        // What events holds after a failed Parse is left open here.
        EXPECT_FALSE(Script::Parse(text, "play.txt", events, error)) << text;
        EXPECT_EQ(error, expected);
    }
}

TEST(Script, LoadsAFileAndReportsOneItCannotRead)
{
    TempFolder folder;
    folder.Write("play.txt", "1 key 49\n");
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(Script::Load((folder / "play.txt").c_str(), events, error)) << error;
    EXPECT_EQ(events, std::vector{Key(1, 49)});

    // The message carries the path but no line number, as no line was read.
    const std::string missing = (folder / "missing.txt").string();
    EXPECT_FALSE(Script::Load(missing.c_str(), events, error));
    EXPECT_EQ(error, missing + ": cannot read the script");
}

} // namespace
