#include "Port/e2e/script.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using port::e2e::Script;
using port::e2e::ScriptEvent;
using Kind = ScriptEvent::Kind;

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

ScriptEvent Shot(int frame, const char* file)
{
    ScriptEvent event = Event(frame, Kind::Shot);
    event.file = file;
    return event;
}

TEST(Script, GoodLines)
{
    struct Case {
        const char* line;
        std::optional<ScriptEvent> event;
        const char* described; // as the log shows it
    };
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

TEST(Script, BadLinesSayWhatIsWrong)
{
    const std::pair<const char*, const char*> cases[] = {
        {"move 1 2", "the line must start with a frame number, not \"move\""},
        {"-1 quit", "the line must start with a frame number, not \"-1\""},
        {"1x quit", "the line must start with a frame number, not \"1x\""},
        {"99999999999 quit", "the line must start with a frame number, not \"99999999999\""},
        {"5", "a command must follow the frame number"},
        {"5 jump", "unknown command \"jump\""},
        {"5 Quit", "unknown command \"Quit\""},
        {"5 move 1", "expected \"<frame> move <x> <y>\""},
        {"5 move 1 2 3", "expected \"<frame> move <x> <y>\""},
        {"5 move -1 2", "the coordinates must be whole numbers from 0 to 32767"},
        {"5 move 1 40000", "the coordinates must be whole numbers from 0 to 32767"},
        {"5 move 1.5 2", "the coordinates must be whole numbers from 0 to 32767"},
        {"5 down middle", "expected \"<frame> down left|right\""},
        {"5 up", "expected \"<frame> up left|right\""},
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

TEST(Script, ScriptOfLinesWithCarriageReturnsAndNoLastNewline)
{
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(Script::Parse("# start\r\n0 move 5 6\r\n\r\n0 down left\n2 key 13\n2 quit", "play.txt", events, error))
        << error;
    EXPECT_EQ(events, (std::vector{Move(0, 5, 6), Button(0, Kind::ButtonDown, false), Key(2, 13), Event(2, Kind::Quit)}));
}

TEST(Script, BadScriptNamesFileAndLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0 move 1 2\r\n\n# c\n5 jump\n6 quit\n", "play.txt:4: unknown command \"jump\""},
        {"5 quit\n4 quit\n", "play.txt:2: frame 4 comes before frame 5 of an earlier line"},
        {"0 quit\n0 shot\n", "play.txt:2: expected \"<frame> shot <file>\""},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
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

    const std::string missing = (folder / "missing.txt").string();
    EXPECT_FALSE(Script::Load(missing.c_str(), events, error));
    EXPECT_EQ(error, missing + ": cannot read the script");
}

} // namespace
