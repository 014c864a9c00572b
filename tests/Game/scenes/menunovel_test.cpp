/*
 * Checks the novel page, which splits a raw text into titled chapters and scrolls them through a
 * small set of line boxes. Opening the page reads the text again and measures the chapters. Keys,
 * the wheel and dragging move only a target in HandleInput; Update then brings the position
 * towards it, stores it in the profile's stats and lays out the visible lines. Tests therefore set
 * position and target together when they need the page at rest. The last test runs the page as a
 * whole against a stored record of draws.
 */
#include "Game/scenes/menunovel.h"

#include "Port/w32/virtualkeys.h"
#include "extrasfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Chapters = std::vector<std::pair<std::u16string, std::u16string>>;

// Builds the file's bytes with the byte order mark in front, two bytes a character. The letter A
// becomes 00 41 with the big end first and 41 00 with the little end first.
std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        // Appended as strings of two characters, not as C strings, so the zero byte of a plain
        // letter is kept.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Thirty lines a chapter.
std::string LongNovel()
{
    // With 34 a line and 192 more a chapter, this comes to 3 * (30 * 34 + 192) = 3636, enough for
    // scroll positions up to 3000.
    std::string text;
    for (const char* chapter : {"One", "Two", "Three"}) {
        text += std::string("[") + chapter + "]\n";
        for (int line = 0; line < 30; ++line)
            text += "A line of the chapter " + std::to_string(line) + "\n";
    }
    return text;
}

class MenuNovelTest : public ExtrasFixture {
protected:
    Menu_Novel page;

    Chapters Read()
    {
        // Each opening reads the file anew and replaces the earlier chapters, so one page object
        // can serve a whole table of cases.
        page.Open(true);
        Chapters chapters;
        for (std::int32_t i = 0; i < page.chapters.count; ++i)
            chapters.emplace_back(Text(page.chapters[i].titleText), Text(page.chapters[i].bodyText));
        return chapters;
    }

    // The long novel open at that scroll position.
    void OpenAt(float position)
    {
        // A test may call this more than once, and the file needs adding only the first time.
        if (!host.loader.Find("novel"))
            AddRawFile("novel", LongNovel());
        page.Open(true);
        ASSERT_GT(page.totalHeight, 3000);
        // Setting both leaves the page at rest, so that whatever moves afterwards comes from the
        // test's own input.
        page.position = page.target = position;
    }

    // The page's input of a frame with the key down.
    void Key(int key)
    {
        // Only the input is run, without Update: the target may move but the position stays.
        Press(key);
        page.HandleInput();
    }
};

TEST_F(MenuNovelTest, ChaptersAreReadFromTheirMarks)
{
    struct Case {
        const char* what;
        std::string bytes;
        Chapters chapters;
    };
    // A mark counts only at the start of a line, and text may follow it directly, as in [B]w. A
    // mark that is never closed ends the chapter before it and drops its own text. An empty title
    // takes over the one before, and a chapter with only blanks is left out. In the last row the
    // lone byte E9 is no valid UTF-8 and is read as one character.
    const Case cases[] = {
        {"two chapters", "[A]\r\nbody\n[B]\nmore", {{u"A", u"body"}, {u"B", u"more"}}},
        {"a bracket inside a line", "[A]\nx [y] z\n[B]w", {{u"A", u"x [y] z"}, {u"B", u"w"}}},
        {"a mark without its end", "[A]\none\n[C no end\nthree", {{u"A", u"one"}}},
        {"an empty title", "[A]\none\n[]\ntwo", {{u"A", u"one"}, {u"A", u"two"}}},
        {"a blank body", "[A]\n \r\n\t\n[B]\nb", {{u"B", u"b"}}},
        {"text before the first chapter", "preface\n[A]\nx", {{u"A", u"x"}}},
        {"no chapters", "just text", {}},
        {"UTF-8 with a mark", "\xEF\xBB\xBF[Caf\xC3\xA9]\nx", {{u"Caf\u00E9", u"x"}}},
        {"UTF-16, little end first", Utf16(u"[A\u00E9]\nx", false), {{u"A\u00E9", u"x"}}},
        {"UTF-16, big end first", Utf16(u"[A\u00E9]\nx", true), {{u"A\u00E9", u"x"}}},
        {"bytes without a mark", "[A\xE9]\nx", {{u"A\u00E9", u"x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loader finds files by name, so the previous case's novel has to go before the next
        // one is added.
        host.loader.UnloadAll();
        AddRawFile("novel", c.bytes);
        EXPECT_EQ(Read(), c.chapters);
    }
    // The last case left a chapter behind. Opening without a file must empty the list and the
    // height, not keep them.
    host.loader.UnloadAll();
    EXPECT_EQ(Read(), Chapters{}) << "no novel";
    EXPECT_EQ(page.totalHeight, 0);
}

TEST_F(MenuNovelTest, ChapterHeightsAddTheirLinesTheTitleGapAndTheBodyOffset)
{
    AddRawFile("novel", "[A]\none\ntwo\nthree\n[B]\nfour");
    page.Open(true);
    ASSERT_EQ(page.chapters.count, 2);
    // Three body lines of 34, then 64 and 128 more: 102 + 192 = 294. The second chapter has one
    // line and comes to 226, which makes 520 in total.
    EXPECT_FLOAT_EQ(page.chapters[0].height, 3 * 34 + 64 + 128);
    EXPECT_FLOAT_EQ(page.chapters[1].height, 34 + 64 + 128);
    EXPECT_FLOAT_EQ(page.totalHeight, 4 * 34 + 2 * 192);
    // The number of boxes does not follow the text, which has only six lines here with its titles.
    // The same 21 boxes serve whatever part is visible.
    EXPECT_EQ(page.lines.count, 21);
}

TEST_F(MenuNovelTest, KeysAndTheWheelMoveTheTargetWithinTheText)
{
    struct Case {
        const char* what;
        float from;
        int key;   // 0: the wheel turns by 120 instead
        float to;  // below 0: the total height
    };
    // An arrow moves by 68, two lines of 34. A page is 0.8 of 471, which is 376.8, and a wheel
    // turn of 120 goes back by 90. The last two rows run into the limits: 20 - 68 stops at 0, and
    // nothing goes beyond the total height.
    const Case cases[] = {
        {"down", 1000, VK_DOWN, 1068},       {"up", 1000, VK_UP, 932},
        {"page down", 1000, VK_NEXT, 1376.8f}, {"page up", 1000, VK_PRIOR, 623.2f},
        {"wheel", 1000, 0, 910},            {"up at the top", 20, VK_UP, 0},
        {"page down at the end", -1, VK_NEXT, -1},
    };
    AddRawFile("novel", LongNovel());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Point(0, 0);
        page.Open(true);
        page.position = page.target = c.from < 0 ? page.totalHeight : c.from;
        if (c.key != 0) {
            Key(c.key);
        } else {
            mouse.axes[MouseDevice::axisWheel] += 120;
            // The key of the case before would otherwise still be down and move the target
            // together with the wheel.
            keyboard.Clear();
            page.HandleInput();
        }
        EXPECT_NEAR(page.target, c.to < 0 ? page.totalHeight : c.to, 1e-3f);
    }
}

TEST_F(MenuNovelTest, DraggingTheColumnMovesTheTextWithThePointer)
{
    OpenAt(1000);
    Point(640, 400, true);
    page.HandleInput();
    EXPECT_EQ(page.drag, 0);
    // Marks the button as already down in the frame before, so this call continues the drag
    // instead of starting a new one.
    mouse.previousButtons[MouseDevice::buttonLeft] = 1;
    mouse.axes[MouseDevice::axisY] = 300;
    page.HandleInput();
    // The pointer went up by 100, from 400 to 300, so the text follows it upwards and the position
    // grows by 100.
    EXPECT_FLOAT_EQ(page.target, 1100);
    Point(640, 300);
    page.HandleInput();
    EXPECT_EQ(page.drag, -1) << "released";
    Point(640, 200);
    page.HandleInput();
    EXPECT_FLOAT_EQ(page.target, 1100) << "no longer dragged";
}

TEST_F(MenuNovelTest, ScrollingLandsOnTheTargetAndNeverPassesIt)
{
    // Scrolls once in each direction, to 1376.8 and to 623.2, as easing could overshoot on either
    // side.
    for (const int key : {VK_NEXT, VK_PRIOR}) {
        SCOPED_TRACE(key);
        OpenAt(1000);
        Key(key);
        // Ends the press, so that the target stays where one key stroke has put it.
        keyboard.NextFrame();
        const float target = page.target;
        // The loop ends only on exact equality, so the easing has to land on the target and not
        // just come close; 300 frames are the limit.
        for (int frame = 0; frame < 300 && page.position != target; ++frame) {
            page.Update(frameSeconds);
            // Both factors have the same sign on the way, up or down, and the product is 0 on
            // arrival. It turns negative only when the position has gone beyond the target.
            EXPECT_GE((target - page.position) * (target - 1000), 0) << "not past the target";
            EXPECT_FLOAT_EQ(GetCurrentProfile()->GetStats()->extrasPosition, page.position);
        }
        EXPECT_EQ(page.position, target);
    }
}

TEST_F(MenuNovelTest, VisibleLinesAreDrawnByTheLineBoxesFadingAtTheEdges)
{
    AddRawFile("novel", LongNovel());
    page.Open(true);
    page.Update(frameSeconds);
    const TextBox8& titleLine = page.lines[0];
    ASSERT_TRUE(titleLine.visible);
    EXPECT_EQ(Text(titleLine.GetText()), u"One");
    EXPECT_FLOAT_EQ(titleLine.GetX(), 300);
    EXPECT_FLOAT_EQ(titleLine.GetY(), 264);
    EXPECT_FLOAT_EQ(titleLine.GetAlpha(), 1);
    const TextBox8& firstLine = page.lines[1];
    EXPECT_EQ(Text(firstLine.GetText()), u"A line of the chapter 0");
    // The body starts 128 below its title: 264 + 128 = 392.
    EXPECT_FLOAT_EQ(firstLine.GetY(), 392);

    // Lines at 392 + 34 n: the last one drawn lies just above the bottom, faint.
    int shown = 0;
    for (std::int32_t i = 0; i < page.lines.count; ++i)
        shown += page.lines[i].visible;
    // The ninth body line lies at 392 + 8 * 34 = 664, and the next at 698 would be below the edge
    // at 670.
    EXPECT_EQ(shown, 1 + 9) << "the title and the body lines from 392 to 664";
    // Box 0 holds the title, so box 9 is the ninth body line. It is 6 above the edge, and with a
    // fade over 64 its opacity is 6 / 64, about 0.09.
    EXPECT_NEAR(page.lines[9].GetAlpha(), (670.0f - 664) / 64, 1e-5f);

    // Far into the text the boxes are used again for other lines. The exact number is left open;
    // it must fit the 21 boxes and not be zero.
    page.position = page.target = 3000;
    page.Update(frameSeconds);
    shown = 0;
    for (std::int32_t i = 0; i < page.lines.count; ++i)
        shown += page.lines[i].visible;
    EXPECT_LE(shown, 21);
    EXPECT_GT(shown, 0);
}

// The page fading in over 0.3 s, its lines at the square of its opacity and fading at the
// column's edges; Page Down scrolling the text 0.8 of the column on, easing into its
// target; the wheel turned back a notch; Escape fading it out over 0.3 s.
TEST_F(MenuNovelTest, DrawsItsCourse)
{
    AddRawFile("novel", LongNovel());
    Point(0, 0);
    DrawCourse course(shader, "Game/scenes/records/menu_novel.draws", "Menu_Novel");
    page.Open(false);
    course.Note("opened");
    RunPage(page, course, 0.6f);
    course.Note("Page Down");
    Press(VK_NEXT);
    RunPage(page, course, 1.4f);
    // The scrolling has to be finished within the 1.4 s, at 376.8. The wheel then takes the target
    // back by 90 to 286.8.
    EXPECT_FLOAT_EQ(page.position, 0.8f * 471);
    course.Note("the wheel turned back a notch");
    mouse.axes[MouseDevice::axisWheel] += 120;
    RunPage(page, course, 1);
    course.Note("Escape");
    Press(VK_ESCAPE);
    RunPage(page, course, 0.5f);
    EXPECT_FALSE(page.IsActive());
    course.Check();
}

} // namespace
