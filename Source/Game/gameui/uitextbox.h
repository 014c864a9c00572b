#pragma once
// The one-line text entry of the name dialog. It keeps its text in a string variable and
// edits it with the keyboard (caret, selection, word moves, deletion), limits its
// length, lets through only the characters its filter allows and plays a typing sound.
// The owner calls HandleInput, Commit and Render every frame.
#include "Engine/renderlayer.h"
#include "Engine/textbox8.h"
#include "Port/w32/types.h"
#include "Strevan/Common/stringvar.h"

#include <cstdint>
#include <memory>

class Font;
class KeyboardDevice;
class TypingDevice;

class UITextBox : public RenderLayer {
public:
    static constexpr std::uint32_t selectionColour = 0xC800ADF5;
    static constexpr std::uint32_t textColour = 0xFFFFFFFF;

    std::unique_ptr<TextBox8> box; // made by SetFont
    std::uint32_t flags = 0;
    bool selectionDone = false; // the first Commit after ResetEditing selected everything
    bool editable = false;
    bool filterKeep = false; // true: only the listed characters; false: all but them
    std::int32_t maxLength = -1; // -1: unlimited
    StringVar text;
    StringVar filter; // a "$(Name)" reference is expanded whenever it is used
    float x = 0;
    float y = 0;
    std::int32_t rectX = 0, rectY = 0, rectWidth = 1, rectHeight = 1; // layout rectangle
    float alpha = 1;
    TypingDevice* typing;
    KeyboardDevice* keyboard;

    UITextBox();

    // Draws the box when there is one.
    void Render() override;

    // Makes the box on the first call, changes its font later; nothing for no font.
    void SetFont(Font* font, float letterSpacing, float lineSpacing);
    // These are kept and given to the box when it exists.
    void SetFlags(std::uint32_t newFlags);
    void SetFilter(bool keepListed, const StringVar& characters);
    void SetRect(std::int32_t newX, std::int32_t newY, std::int32_t width, std::int32_t height);
    void SetPosition(float newX, float newY);
    void SetAlpha(float newAlpha);
    void SetEditable(bool on);

    // Cuts the stored text when it is longer.
    void SetMaxLength(std::int32_t length);
    void SetText(const char16_t* newText);
    void SetTextVar(const StringVar& newText);
    // out's value becomes the expanded text.
    void GetText(StringVar& out);
    // The next Commit selects the whole text.
    void ResetEditing();

    // The keyboard step of the frame.
    void HandleInput();
    // The layout step of the frame.
    void Commit();

private:
    // The text cut to the maximum length.
    WideString CutText(const char16_t* characters) const;
    // Stores the text cut to the maximum length and gives it to the box.
    void StoreText(const char16_t* characters);
    bool PassesFilter(char16_t character);
    // Left and Right by a character or a word, Home, End.
    void MoveCaret(BYTE key, bool byWord);
    // Caret moves and deletions by key; true when a deletion makes the typing sound due.
    bool HandleKeys();
    enum class Keystroke { none, typed, refused };
    // The typed character: typed (the typing sound is due), or refused by the filter or a
    // full box (the refusal sound is due).
    Keystroke HandleCharacter();
};
