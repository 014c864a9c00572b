/*
 * Breaks a text into lines for a box and measures glyph advances. Setters whose value shapes the
 * lines store it and run Layout, which filters the text, walks it once with a pen position and
 * records each line as a start and length. Those positions point into the filtered text, so
 * GetLineText is right only for the text last laid out.
 */
#include "Strevan/Graphics/textformat.h"

#include "Strevan/Common/mathutil.h"

#include "Strevan/Common/widetext.h"
#include "Strevan/Graphics/font.h"
#include "Strevan/Graphics/linebreak.h"

#include <algorithm>
#include <cmath>

namespace {

bool EndsLine(char16_t c) { return c == u'\n' || c == u'\u2028' || c == u'\u2029'; }

} // namespace

void TextFormat::SetFont(Font* newFont)
{
    font = newFont;
    Layout();
}

void TextFormat::SetText(const char16_t* newText)
{
    text.Assign(newText);
    Layout();
}

void TextFormat::SetRect(std::int32_t newX, std::int32_t newY, std::int32_t newWidth, std::int32_t newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    Layout();
}

void TextFormat::SetFilter(bool keep, const char16_t* characters)
{
    keepFilter = keep;
    filterCharacters.Assign(characters);
    Layout();
}

void TextFormat::SetFlags(std::uint32_t newFlags)
{
    // Justified text gives up right and centred alignment and counts as left-aligned.
    if (newFlags & textJustified)
        newFlags = (newFlags & ~(textAlignRight | textCentred)) | textAlignLeft;
    flags = newFlags;
    Layout();
}

void TextFormat::SetLetterSpacing(float extra)
{
    extraLetterSpacing = extra;
    Layout();
}

void TextFormat::SetSpaceWidth(float newWidth)
{
    spaceWidth = newWidth;
    Layout();
}

// No new layout is needed: Layout measures widths and does not read the line height.
void TextFormat::SetLineSpacing(float extra) { extraLineSpacing = extra; }

// Zero means no mask, so enabling with character 0 masks nothing.
void TextFormat::SetMaskChar(bool enable, char16_t character) { maskCharacter = enable ? character : 0; }

void TextFormat::GetRect(std::int32_t& outX, std::int32_t& outY, std::int32_t& outWidth, std::int32_t& outHeight) const
{
    outX = x;
    outY = y;
    outWidth = width;
    outHeight = height;
}

WideString TextFormat::GetLineText(std::int32_t n) const
{
    const TextLine& line = lines[n];
    return line.length > 0 ? text.Mid(line.start, line.length) : WideString();
}

float TextFormat::GetCharSpacing() const
{
    return font ? font->GetMetrics().letterSpacing + extraLetterSpacing : extraLetterSpacing;
}

float TextFormat::GetLineHeight() const
{
    return font ? font->GetMetrics().lineHeight + extraLineSpacing : extraLineSpacing;
}

const Glyph* TextFormat::GetGlyph(char16_t character) const
{
    if (!font)
        return nullptr;
    return font->GetGlyph(maskCharacter ? maskCharacter : character);
}

float TextFormat::GlyphAdvance(const Glyph* glyph) const
{
    // The test is on the glyph's code, so a masked space takes the mask glyph's advance.
    return spaceWidth > 0 && glyph->code == 0x20 ? spaceWidth : glyph->advance;
}

float TextFormat::GetGlyphAdvanceX(const Glyph* glyph) const { return GlyphAdvance(glyph) * std::cos(angle); }

// An advance of 10 at an angle of pi / 2 moves the pen by about 0 in x and -10 in y.
float TextFormat::GetGlyphAdvanceY(const Glyph* glyph) const { return -GlyphAdvance(glyph) * std::sin(angle); }

void TextFormat::Filter()
{
    // An empty list does nothing when dropping, but when keeping it removes the whole text.
    if (filterCharacters.count == 0 && !keepFilter)
        return;
    const char16_t* filterBegin = filterCharacters.data;
    const char16_t* filterEnd = filterBegin + filterCharacters.count;
    WideString kept;
    for (std::int32_t i = 0; i < text.count; ++i) {
        const bool listed = std::find(filterBegin, filterEnd, text.data[i]) != filterEnd;
        // With the list "12", keeping turns "a1b2" into "12" and dropping turns it into "ab".
        if (listed == keepFilter)
            kept.PushBack(text.data[i]);
    }
    // The stored text itself is replaced, so a looser filter later does not bring characters back.
    text = kept;
}

void TextFormat::Layout()
{
    lines.Clear();
    if (!font)
        return;
    const bool multiLine = (flags & textMultiLine) != 0;
    const float rightEdge = static_cast<float>(x + width);
    float pen = static_cast<float>(x);
    std::int32_t lineNumber = 0;
    std::int32_t breakPosition = 0;
    std::int32_t lineStart = 0;
    std::int32_t lineLength = 0;
    std::int32_t previousVisible = 0;
    Filter();
    const std::int32_t n = text.count;
    const char16_t* chars = text.data;

    for (std::int32_t i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        const char16_t previous = chars[previousVisible];
        const Glyph* glyph = GetGlyph(c);

        // Characters the font has no glyph for take no room and break nothing.
        if (!glyph->image && glyph->code == 0 && !IsWideWhiteSpace(c)) {
            // At the start of a line such a character is left out; further on it is counted,
            // because a line is one unbroken range of the text.
            if (lineStart == i) {
                lineStart = i + 1;
                lineLength = 0;
            } else {
                ++lineLength;
            }
            continue;
        }

        previousVisible = i;
        // Drops leading white space. This can carry lineStart past i, which is why later steps
        // compare the two.
        while (lineStart < n && IsWideWhiteSpace(chars[lineStart])) {
            ++lineStart;
            lineLength = 0;
        }

        // No break is noted right after white space, so one noted at the first of several blanks
        // stays there and the skip above removes them from the next line.
        if (i > lineStart && !IsWideWhiteSpace(previous) && CanBreak(c, previous))
            breakPosition = i;

        if (multiLine && EndsLine(c)) {
            // A paragraph separator adds a second line; that pass starts at i, so its length is 0.
            const int lineEnds = c == u'\u2029' ? 2 : 1;
            for (int end = 0; end < lineEnds; ++end) {
                // On the second of two line feeds lineStart is already past i, and max turns the
                // negative length into an empty line.
                lines.AddCopy(TextLine{lineStart, std::max(i - lineStart, 0), lineNumber});
                lineStart = i;
                ++lineNumber;
                pen = static_cast<float>(x);
            }
            // The separator begins the next line; a line feed is skipped there as white space.
            lineLength = c == u'\n' ? 0 : 1;
            continue;
        }

        if (i < lineStart)
            continue;

        const bool last = i == n - 1;
        const float spacing = last ? 0.0f : GetCharSpacing();
        const float kerning = last ? 0.0f : font->GetKerning(c, chars[i + 1]);
        pen += GetGlyphAdvanceX(glyph) + spacing + kerning;

        // With the right edge at 100, a pen at 100.4 still fits and 100.5 wraps. A break must lie
        // beyond lineStart, so every rewind makes progress and a word wider than the box runs over
        // its edge.
        if (TruncateToInt32(pen + 0.5f) > rightEdge && !IsWideWhiteSpace(c) && i > lineStart
            && breakPosition > lineStart && multiLine) {
            lines.AddCopy(TextLine{lineStart, breakPosition - lineStart, lineNumber});
            ++lineNumber;
            pen = static_cast<float>(x);
            lineStart = breakPosition;
            // The characters after the break are counted again when the loop returns to them.
            lineLength = 0;
            i = breakPosition - 1; // measured again on the new line
            continue;
        }
        ++lineLength;
    }

    // After a final line feed the length is 0, so no empty last line is added.
    if (lineLength > 0)
        lines.AddCopy(TextLine{lineStart, lineLength, lineNumber});
}
