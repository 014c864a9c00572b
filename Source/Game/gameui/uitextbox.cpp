/*
 * Edits a line of text in a TextBox8 and keeps the result in a string variable. The setters store
 * their values here and pass them on once the box exists; SetFont makes the box and hands it what
 * was stored before. Each frame HandleInput applies the keyboard to the box and copies its text
 * back to the variable, then Commit loads the box from the variable and places it. Until SetFont
 * has been given a font, input, layout and drawing do nothing.
 */
#include "Game/gameui/uitextbox.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/typingdevice.h"
#include "Game/core/soundeffects.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/widetext.h"

#include <algorithm>

namespace {

constexpr std::int32_t selectAllCharacter = 1; // Ctrl+A
constexpr std::int32_t copyCharacter = 3;      // Ctrl+C
constexpr std::int32_t cutCharacter = 24;      // Ctrl+X
constexpr std::int32_t firstPrintable = 32;

// The selection is the span between the anchor and the caret, so it is empty when the two meet.
bool HasSelection(const TextBox8& box) { return box.GetSelectionAnchor() != box.GetCaret(); }

} // namespace

UITextBox::UITextBox()
    : typing(InputDevicePool::Instance()->GetTyping()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void UITextBox::Render()
{
    if (box)
        box->Render();
}

void UITextBox::SetFont(Font* font, float letterSpacing, float lineSpacing)
{
    if (!font)
        return;
    if (box) {
        box->SetFont(font);
    } else {
        // Position is not passed here because Commit sets it every frame; the editing state is
        // brought into line by HandleInput or Commit.
        box = std::make_unique<TextBox8>(font, flags);
        box->SetRect(rectX, rectY, rectWidth, rectHeight);
        box->SetText(CutText(text.GetExpanded()).data);
        box->SetFilter(filterKeep, filter.GetExpanded());
        box->SetColors(selectionColour, textColour);
        box->SetAlpha(alpha);
    }
    box->SetLetterSpacing(letterSpacing);
    box->SetLineSpacing(lineSpacing);
}

void UITextBox::SetFlags(std::uint32_t newFlags)
{
    flags = newFlags;
    if (box)
        box->SetFlags(flags);
}

void UITextBox::SetFilter(bool keepListed, const StringVar& characters)
{
    filterKeep = keepListed;
    filter = characters;
    if (box)
        box->SetFilter(filterKeep, filter.GetExpanded());
}

void UITextBox::SetRect(std::int32_t newX, std::int32_t newY, std::int32_t width, std::int32_t height)
{
    rectX = newX;
    rectY = newY;
    rectWidth = width;
    rectHeight = height;
    if (box)
        box->SetRect(rectX, rectY, rectWidth, rectHeight);
}

void UITextBox::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
    if (box)
        box->SetPosition(x, y);
}

void UITextBox::SetAlpha(float newAlpha)
{
    alpha = newAlpha;
    if (box)
        box->SetAlpha(alpha);
}

void UITextBox::SetEditable(bool on)
{
    editable = on;
    if (box)
        box->SetEditing(on);
}

WideString UITextBox::CutText(const char16_t* characters) const
{
    WideString cut(characters);
    // Removes the tail in place: with a maximum of 12 and 15 characters, Extract(12, 3) drops the
    // last three. A negative maximum skips the cut.
    if (maxLength >= 0 && cut.count > maxLength)
        cut.Extract(maxLength, cut.count - maxLength);
    return cut;
}

void UITextBox::StoreText(const char16_t* characters)
{
    // The cut copy is made first because the characters may belong to the box or to the variable,
    // and both are overwritten below.
    const WideString cut = CutText(characters);
    text.SetValue(cut.data);
    if (box)
        box->SetText(cut.data);
}

void UITextBox::SetMaxLength(std::int32_t length)
{
    maxLength = length;
    const WideString current(text.GetExpanded());
    // The box is left alone here and gets the shorter text at the next Commit. A text that fits is
    // not rewritten, so a reference in it stays unexpanded.
    if (maxLength >= 0 && current.count > maxLength)
        text.SetValue(CutText(current.data).data);
}

void UITextBox::SetText(const char16_t* newText) { StoreText(newText); }

void UITextBox::SetTextVar(const StringVar& newText)
{
    text = newText;
    // The expanded text is copied before StoreText writes to the same variable; the temporary
    // lives until the call returns.
    StoreText(WideString(text.GetExpanded()).data);
}

void UITextBox::GetText(StringVar& out) { out.SetValue(text.GetExpanded()); }

void UITextBox::ResetEditing()
{
    // Puts the caret at the end with nothing selected for now; clearing this flag makes the next
    // Commit select the text.
    selectionDone = false;
    if (!box)
        return;
    box->SetText(CutText(text.GetExpanded()).data);
    if (editable) {
        box->SetCaret(box->GetText().count);
        box->ClearSelection();
    }
}

bool UITextBox::PassesFilter(char16_t character)
{
    const char16_t* listed = filter.GetExpanded();
    const char16_t* end = listed + WideTextLength(listed);
    // One comparison serves both modes. With "abc" listed, b passes and x fails when filterKeep is
    // true, and the reverse when it is false. An empty list therefore passes everything when
    // filterKeep is false and nothing when it is true.
    return (std::find(listed, end, character) != end) == filterKeep;
}

// The box must exist and the key must be Left, Right, Home or End, since whatever is not Left or
// Right is taken as Home or End. Single steps stop at 0 and at the text's length.
void UITextBox::MoveCaret(BYTE key, bool byWord)
{
    TextBox8& edit = *box;
    const std::int32_t end = edit.GetText().count;
    if (key == VK_LEFT && byWord)
        edit.CaretWordLeft();
    else if (key == VK_LEFT)
        edit.SetCaret(std::max(edit.GetCaret() - 1, 0));
    else if (key == VK_RIGHT && byWord)
        edit.CaretWordRight();
    else if (key == VK_RIGHT)
        edit.SetCaret(std::min(edit.GetCaret() + 1, end));
    else
        edit.SetCaret(key == VK_HOME ? 0 : end);
}

bool UITextBox::HandleKeys()
{
    TextBox8& edit = *box;
    const bool shift = keyboard->GetButton(VK_SHIFT) != 0;
    const bool ctrl = keyboard->GetButton(VK_CONTROL) != 0;
    for (const BYTE key : {VK_LEFT, VK_RIGHT, VK_HOME, VK_END}) {
        if (!keyboard->WasPressed(key))
            continue;
        MoveCaret(key, ctrl);
        // A caret move leaves the anchor behind, which is how Shift selects: from caret and anchor
        // 5, two Shift+Left presses give caret 3 and anchor 5. Without Shift the selection is
        // dropped.
        if (!shift)
            edit.ClearSelection();
    }

    bool typed = false;
    if (keyboard->WasPressed(VK_DELETE)) {
        if (HasSelection(edit))
            edit.DeleteSelection();
        else
            edit.DeleteForward();
        // The anchor is brought back to the caret after the deletion, so no stale selection is
        // left for the next key.
        edit.ClearSelection();
        typed = true;
    }
    if (keyboard->WasPressed(VK_BACK)) {
        if (HasSelection(edit))
            edit.DeleteSelection();
        else
            edit.Backspace();
        edit.ClearSelection();
        typed = true;
    }
    return typed;
}

UITextBox::Keystroke UITextBox::HandleCharacter()
{
    TextBox8& edit = *box;
    const std::int32_t character = typing->GetButton(0);
    if (character == selectAllCharacter) {
        // The anchor goes to the start and the caret to the end, so the selection covers the whole
        // text.
        edit.SetSelectionAnchor(0);
        edit.SetCaret(edit.GetText().count);
    } else if (character == cutCharacter) {
        if (HasSelection(edit))
            edit.DeleteSelection();
    } else if (character != copyCharacter && character >= firstPrintable) {
        const char16_t inserted[2] = {static_cast<char16_t>(character), 0};
        // This result chooses the sound; the box applies its own copy of the filter when the text
        // is inserted.
        const bool passes = PassesFilter(inserted[0]);
        if (HasSelection(edit))
            edit.DeleteSelection();
        // The length is measured after the selection is gone, so typing over a fully selected text
        // at the maximum length counts as fitting: before is 0, not the maximum.
        const std::int32_t before = edit.GetText().count;
        const bool full = maxLength >= 0 && before >= maxLength;
        edit.InsertText(inserted);
        // A character the filter removed leaves the caret where it was.
        if (edit.GetText().count > before)
            edit.SetCaret(edit.GetCaret() + 1);
        edit.ClearSelection();
        return passes && !full ? Keystroke::typed : Keystroke::refused;
    }
    return Keystroke::none;
}

void UITextBox::HandleInput()
{
    if (!box)
        return;
    // SetEditable may have been called before there was a box, so the state is matched here before
    // any key is handled.
    if (box->IsEditing() != editable)
        box->SetEditing(editable);
    bool typed = false;
    Keystroke keystroke = Keystroke::none;
    if (editable) {
        typed = HandleKeys();
        keystroke = HandleCharacter();
    }
    // From here the variable follows the box. This runs on frames without a key too, and also
    // enforces the maximum length.
    StoreText(box->GetText().data);
    // A refused key is heard, so the player knows the name did not take it.
    if (keystroke == Keystroke::refused)
        PlaySfx("sfx.typingrefused", 0);
    else if (typed || keystroke == Keystroke::typed)
        PlaySfx("sfx.typing", 0);
    // The filter is expanded again each frame, so a change in a variable it refers to reaches the
    // box.
    box->SetFilter(filterKeep, filter.GetExpanded());
}

void UITextBox::Commit()
{
    if (!box)
        return;
    box->SetText(CutText(text.GetExpanded()).data);
    if (box->IsEditing() != editable)
        box->SetEditing(editable);
    // Selecting everything once lets the first typed character replace the old text. The flag
    // below is set even when the box is not editable, so turning editing on later selects nothing
    // until ResetEditing is called.
    if (editable && !selectionDone) {
        box->SetCaret(box->GetText().count);
        box->SetSelectionAnchor(0);
    }
    box->SetPosition(x, y);
    box->Commit();
    selectionDone = true;
}
