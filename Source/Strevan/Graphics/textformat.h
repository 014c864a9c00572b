#pragma once
// Breaks a UTF-16 text into lines for a rectangle and a font. Every setter that changes
// what the layout reads lays the text out again at once.
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class Font;
struct Glyph;

// Layout flags; only the multi-line flag is read here, the others by the text box.
inline constexpr std::uint32_t textAlignLeft = 0x1;
inline constexpr std::uint32_t textAlignRight = 0x2;
inline constexpr std::uint32_t textCentred = 0x4;
inline constexpr std::uint32_t textDefaultFlag = 0x8;
inline constexpr std::uint32_t textAlignBottom = 0x10;
inline constexpr std::uint32_t textCentredVertically = 0x20;
inline constexpr std::uint32_t textJustified = 0x40;
inline constexpr std::uint32_t textMultiLine = 0x80; // separators break lines, long lines wrap

struct TextLine {
    std::int32_t start;      // index of the first character in the text
    std::int32_t length;     // characters
    std::int32_t lineNumber; // a paragraph separator counts twice
};

class TextFormat {
public:
    Font* font = nullptr; // not owned
    std::int32_t x = 0, y = 0, width = 1, height = 1;
    WideString text; // as laid out, after filtering
    WideString filterCharacters;
    char16_t maskCharacter = 0; // 0: none
    bool keepFilter = false;    // true: keep only the filter characters; false: remove them
    std::uint32_t flags = textAlignLeft | textDefaultFlag;
    float extraLetterSpacing = 0;
    float extraLineSpacing = 0;
    float spaceWidth = -1; // <= 0: the space glyph's own advance
    float angle = 0;       // radians
    MemObjPoolFixed<TextLine> lines;

    virtual ~TextFormat() = default;
    virtual void SetFont(Font* newFont);
    virtual void SetText(const char16_t* newText); // copied

    // These lay the text out again.
    void SetRect(std::int32_t newX, std::int32_t newY, std::int32_t newWidth, std::int32_t newHeight);
    void SetFilter(bool keep, const char16_t* characters);
    // Justified turns right alignment and centring off and left alignment on.
    void SetFlags(std::uint32_t newFlags);
    void SetLetterSpacing(float extra);
    void SetSpaceWidth(float newWidth);

    // These change what the text box draws without a new layout.
    void SetLineSpacing(float extra);
    void SetMaskChar(bool enable, char16_t character);

    Font* GetFont() const { return font; }
    const WideString& GetText() const { return text; }
    void GetRect(std::int32_t& outX, std::int32_t& outY, std::int32_t& outWidth, std::int32_t& outHeight) const;
    std::int32_t GetLineCount() const { return lines.count; }
    // n must lie below the line count.
    TextLine GetLine(std::int32_t n) const { return lines[n]; }
    WideString GetLineText(std::int32_t n) const;
    float GetCharSpacing() const;
    float GetLineHeight() const;
    // The font's glyph for the mask character when one is set, else for the character.
    const Glyph* GetGlyph(char16_t character) const;
    float GetGlyphAdvanceX(const Glyph* glyph) const;
    float GetGlyphAdvanceY(const Glyph* glyph) const;

    // Filters the text and fills the line table.
    void Layout();

private:
    float GlyphAdvance(const Glyph* glyph) const;
    void Filter();
};
