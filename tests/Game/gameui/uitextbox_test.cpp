/*
 * Feeds simulated typing and editing keys to a UITextBox and checks its text, selection, caret and
 * sounds after each step. Show puts a text in and runs the first frame, which selects all of it in
 * an editable box. RunRows then plays a list of inputs, one frame each, where every row continues
 * from the state the previous one left. The last test records the drawn selection and caret and
 * compares them with a record file.
 */
#include "Game/gameui/uitextbox.h"

#include "Game/gameui/textflags.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class UITextBoxTest : public UITestBed {
protected:
    UITextBox entry;

    UITextBoxTest()
    {
        AddSounds({"sfx.typing", "sfx.typingrefused"});
        entry.SetEditable(true);
        // The inner box exists only once a font is set, and the checks read the caret and
        // selection from that box.
        entry.SetFont(font, 0, 0);
        entry.SetRect(0, 0, 400, 30);
    }

    // Shows the text as the name dialog does: its first frame selects all of it.
    void Show(const char16_t* text)
    {
        entry.SetText(text);
        entry.ResetEditing();
        Frame({Widget(entry)});
    }

    // Equal anchor and caret mean that nothing is selected. Otherwise the selection lies between
    // them, and the anchor is the end that stays put: 5 and 3 in "hello" select "lo".
    struct Row {
        std::function<void()> input;
        std::u16string text;
        std::int32_t anchor, caret;
        int sounds;       // typing sounds started by the step
        int refusals = 0; // refusal sounds started by the step
    };

    void RunRows(const std::vector<Row>& rows)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The sound counts keep growing over a test, so each step is judged by the difference
            // from the count before its input.
            const int before = Playing("sfx.typing");
            const int refusedBefore = Playing("sfx.typingrefused");
            rows[i].input();
            Frame({Widget(entry)});
            EXPECT_EQ(Text(), rows[i].text) << "step " << i;
            EXPECT_EQ(entry.box->GetSelectionAnchor(), rows[i].anchor) << "step " << i;
            EXPECT_EQ(entry.box->GetCaret(), rows[i].caret) << "step " << i;
            EXPECT_EQ(Playing("sfx.typing") - before, rows[i].sounds) << "step " << i;
            EXPECT_EQ(Playing("sfx.typingrefused") - refusedBefore, rows[i].refusals) << "step " << i;
        }
    }

    std::u16string Text()
    {
        StringVar out;
        entry.GetText(out);
        return out.GetExpanded();
    }

    std::function<void()> Typing(char16_t character)
    {
        return [this, character] { Type(character); };
    }
    std::function<void()> Tap(BYTE key)
    {
        return [this, key] { TapKey(key); };
    }
    // Both keys go down before the same frame, so the box sees Shift held when it handles the
    // other key. CtrlTap works the same way.
    std::function<void()> ShiftTap(BYTE key)
    {
        return [this, key] {
            TapKey(VK_SHIFT);
            TapKey(key);
        };
    }
    std::function<void()> CtrlTap(BYTE key)
    {
        return [this, key] {
            TapKey(VK_CONTROL);
            TapKey(key);
        };
    }
};

TEST_F(UITextBoxTest, TheFirstFrameSelectsTheWholeTextAndTypingReplacesIt)
{
    Show(u"hello");
    EXPECT_EQ(entry.box->GetSelectionAnchor(), 0);
    EXPECT_EQ(entry.box->GetCaret(), 5);
    RunRows({{Typing(u'J'), u"J", 1, 1, 1},
             {Typing(u'o'), u"Jo", 2, 2, 1},
             {[this] { TypeControl('A'); }, u"Jo", 0, 2, 0},
             {Typing(u'q'), u"q", 1, 1, 1}});
}

TEST_F(UITextBoxTest, ArrowsHomeAndEndMoveTheCaretAndShiftExtendsTheSelection)
{
    Show(u"hello");
    // Shift moves the caret and leaves the anchor, so two steps left from the end give 5 and 3.
    // The last rows select from 1 to 5, and Backspace removes those four characters at once, with
    // a single sound.
    RunRows({{Tap(VK_END), u"hello", 5, 5, 0}, // clears the first frame's select-all
             {ShiftTap(VK_LEFT), u"hello", 5, 4, 0},
             {ShiftTap(VK_LEFT), u"hello", 5, 3, 0},
             {Tap(VK_HOME), u"hello", 0, 0, 0},
             {Tap(VK_LEFT), u"hello", 0, 0, 0},
             {Tap(VK_RIGHT), u"hello", 1, 1, 0},
             {ShiftTap(VK_END), u"hello", 1, 5, 0},
             {Tap(VK_BACK), u"h", 1, 1, 1}});
}

TEST_F(UITextBoxTest, CtrlArrowsMoveByWords)
{
    Show(u"ab cd");
    // Both directions stop at index 2, the end of "ab" just before the space.
    RunRows({{Tap(VK_END), u"ab cd", 5, 5, 0},
             {CtrlTap(VK_LEFT), u"ab cd", 2, 2, 0},
             {Tap(VK_HOME), u"ab cd", 0, 0, 0},
             {CtrlTap(VK_RIGHT), u"ab cd", 2, 2, 0}});
}

TEST_F(UITextBoxTest, BackspaceAndDeleteRemoveACharacterOrTheSelection)
{
    Show(u"hello");
    RunRows({{Tap(VK_DELETE), u"", 0, 0, 1}});
    Show(u"hello");
    // Deleting a selection puts the caret at its start, whichever key is used. Cutting with Ctrl+X
    // empties the box without a typing sound, and Ctrl+C with nothing selected changes nothing.
    RunRows({{Tap(VK_HOME), u"hello", 0, 0, 0},
             {Tap(VK_DELETE), u"ello", 0, 0, 1},
             {ShiftTap(VK_RIGHT), u"ello", 0, 1, 0},
             {ShiftTap(VK_RIGHT), u"ello", 0, 2, 0},
             {Tap(VK_BACK), u"lo", 0, 0, 1},
             {Tap(VK_END), u"lo", 2, 2, 0},
             {Tap(VK_BACK), u"l", 1, 1, 1},
             {[this] { TypeControl('A'); }, u"l", 0, 1, 0},
             {[this] { TypeControl('X'); }, u"", 0, 0, 0},
             {[this] { TypeControl('C'); }, u"", 0, 0, 0}});
}

// A full box cuts the new character again; the player hears the refusal instead of a key.
TEST_F(UITextBoxTest, AFullBoxCutsTheNewCharacterAgainAndSoundsTheRefusal)
{
    entry.SetMaxLength(18);
    Show(u"abcdefghijklmnopqr");
    RunRows({{Tap(VK_END), u"abcdefghijklmnopqr", 18, 18, 0},
             {Typing(u'x'), u"abcdefghijklmnopqr", 18, 18, 0, 1},
             {Tap(VK_BACK), u"abcdefghijklmnopq", 17, 17, 1},
             {Typing(u'x'), u"abcdefghijklmnopqx", 18, 18, 1}});
    // Lowering the limit trims the text at once, without waiting for a frame.
    entry.SetMaxLength(4);
    EXPECT_EQ(Text(), u"abcd");
}

TEST_F(UITextBoxTest, TheFilterRefusesCharactersWithTheRefusalSound)
{
    // With true the listed characters are the only ones accepted; with false, as further down,
    // they are the ones refused.
    entry.SetFilter(true, StringVar(u"abc", false));
    Show(u"");
    RunRows({{Typing(u'a'), u"a", 1, 1, 1},
             {Typing(u'd'), u"a", 1, 1, 0, 1},
             {Typing(u'c'), u"ac", 2, 2, 1},
             {Tap(VK_LEFT), u"ac", 1, 1, 0},
             {Typing(u'd'), u"ac", 1, 1, 0, 1}}); // the caret stays before the 'c'

    entry.SetFilter(false, StringVar(u"xyz", false));
    Show(u"");
    RunRows({{Typing(u'y'), u"", 0, 0, 0, 1}, {Typing(u'b'), u"b", 1, 1, 1}});
}

TEST_F(UITextBoxTest, AChangedFilterVariableAppliesAtTheNextInputStep)
{
    LoadSettings("<Settings><GlobalVars><NameFilter>abc</NameFilter></GlobalVars></Settings>");
    entry.SetFilter(true, StringVar(u"$(NameFilter)", true));
    Show(u"");
    RunRows({{Typing(u'd'), u"", 0, 0, 0, 1}});
    DefineStringVar(u"NameFilter", u"abcd");
    // The empty first row gives the box an input step after the variable changed, and it must
    // neither alter the text nor make a sound. The 'd' refused before is then accepted.
    RunRows({{[] {}, u"", 0, 0, 0}, {Typing(u'd'), u"d", 1, 1, 1}});
}

TEST_F(UITextBoxTest, PunctuationTypedThroughTheKeyMapIsInsertedAndMovesNothing)
{
    // '.' and '\'' share their codes with Delete and Right; their keys must not act so.
    Show(u"abc");
    RunRows({{Tap(VK_HOME), u"abc", 0, 0, 0},
             {Tap(VK_RIGHT), u"abc", 1, 1, 0},
             {Typing(u'.'), u"a.bc", 2, 2, 1},
             {Typing(u'\''), u"a.'bc", 3, 3, 1}});
}

TEST_F(UITextBoxTest, AReadOnlyBoxIgnoresTheKeyboardAndShowsNoCaret)
{
    entry.SetEditable(false);
    Show(u"name");
    // Anchor and caret stay at 0, so a read-only box also skips the select-all of the first frame.
    // Refused keys are silent here, without the refusal sound.
    RunRows({{Typing(u'x'), u"name", 0, 0, 0}, {Tap(VK_BACK), u"name", 0, 0, 0}});
    EXPECT_FALSE(entry.box->IsEditing());
}

TEST_F(UITextBoxTest, TheTextLivesInTheStringVariableItWasGiven)
{
    LoadStrings(u"[PlayerName] Ann\r\n");
    entry.SetMaxLength(5);
    // The box is given a reference to the variable instead of a text, so typing writes through to
    // it: "Ann" plus 'e' is read back from PlayerName as "Anne".
    entry.SetTextVar(StringVar(u"$(PlayerName)", true));
    entry.ResetEditing();
    Frame({Widget(entry)});
    RunRows({{Tap(VK_END), u"Ann", 3, 3, 0}, {Typing(u'e'), u"Anne", 4, 4, 1}});
    WideString stored;
    ExpandStringVar(u"PlayerName", stored);
    EXPECT_TRUE(stored.Equals(WideString(u"Anne")));
}

TEST_F(UITextBoxTest, WithoutAFontThereIsNoBoxAndNothingHappens)
{
    UITextBox bare;
    bare.SetFont(nullptr, 0, 0);
    bare.SetText(u"abc");
    // The character is waiting when the frame runs, so the test covers input, update and drawing
    // without an inner box.
    Type(u'x');
    Frame({Widget(bare)});
    EXPECT_EQ(bare.box, nullptr);
    EXPECT_TRUE(draws.empty());
}

// Centred as the name box is, shown with a default text, all of it selected; a character
// replaces it; the caret blinks; Shift+Left selects back; End drops the selection; no
// caret once it is not editable.
TEST_F(UITextBoxTest, DrawsTheSelectionAndTheBlinkingCaret)
{
    entry.SetFlags(centredBothWays);
    entry.SetPosition(100, 200);
    DrawCourse drawn(shader, "Game/gameui/records/uitextbox.draws", "UITextBox", 0.05f);
    course = &drawn;
    // The input is applied once, before the first frame, and the remaining frames let time pass so
    // that the caret can blink.
    const auto hold = [&](const char* note, const std::function<void()>& input, int frames) {
        drawn.Note(note);
        input();
        Frames({Widget(entry)}, frames);
    };
    entry.SetText(u"Bob");
    entry.ResetEditing();
    hold("shown with \"Bob\"", [] {}, 6);
    hold("typed A", Typing(u'A'), 6);
    hold("typed b", Typing(u'b'), 6);
    hold("typed e", Typing(u'e'), 30);
    // Shift is held across both taps, because a tapped key lasts a single frame. The first tap
    // gets just one frame, so the second follows directly as a fresh press.
    HoldKey(VK_SHIFT);
    hold("Shift+Left", Tap(VK_LEFT), 1);
    hold("Shift+Left", Tap(VK_LEFT), 11);
    ReleaseKey(VK_SHIFT);
    hold("End", Tap(VK_END), 12);
    entry.SetEditable(false);
    hold("no longer editable", [] {}, 12);
    drawn.Check();
}

} // namespace
