/*
 * Turns laid-out lines of text into quads in the shared vertex buffers and draws them. The
 * position, colour and caret setters only store values, so a change shows after the next Commit.
 * Commit brings those values into range, works out where the text block sits and passes the lines
 * to BuildLine, which places glyphs, selection rectangles and highlight bars through WriteQuad.
 * Render then draws what the last Commit recorded and lays out nothing itself. The quad counts and
 * vertex runs connect the two, and the runs hold for one batch generation of the shader manager.
 */
#include "Engine/textbox8.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/widetext.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/font.h"
#include "Strevan/Graphics/glyph.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float smallest = 1.0f / 8388608.0f; // 2^-23: anything smaller counts as zero
constexpr std::int32_t flatPreset = untexturedBlend;       // bars, selection and caret, in their vertex colour
constexpr std::int32_t selectedGlyphPreset = tintedBlend; // a selected glyph, flat in the text colour
constexpr std::uint32_t caretColour = 0xAAAAAA;
constexpr char16_t dots[] = u"...";
constexpr std::int32_t dotCount = 3;

// The white space that justification widens.
bool IsJustifiedSpace(char16_t c) { return c == 9 || c == 32 || c == 0x3000; }

// An alpha of 0..255 as its byte, truncated.
std::uint32_t AlphaByte(float alpha) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(alpha)); }

float Truncated(float value) { return static_cast<float>(static_cast<std::int32_t>(value)); }

std::int32_t Clamped(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

TextBox8::TextBox8() : shader(ShaderManager::Instance()) { SetFlags(textCentred | textCentredVertically); }

TextBox8::TextBox8(Font* newFont, std::uint32_t newFlags) : shader(ShaderManager::Instance())
{
    SetFlags(newFlags);
    SetFont(newFont);
}

void TextBox8::SetHighlight(bool on, std::int32_t first, std::int32_t count)
{
    highlight = on;
    highlightFirst = first;
    highlightCount = count;
    highlightQuads = 0;
}

void TextBox8::SetEditing(bool on)
{
    editing = on;
    blinkTimer = caretOnTime;
}

void TextBox8::SetColors(std::uint32_t selection, std::uint32_t text)
{
    selectionColour = selection;
    textColour = text;
}

void TextBox8::SetPosition(float newX, float newY)
{
    positionX = newX;
    positionY = newY;
}

void TextBox8::SetVisibleRange(std::int32_t first, std::int32_t count)
{
    // Summed in 64 bits so that a huge count cannot overflow. In a text of 10, first 4 and count 3
    // show characters 4 to 6; a count of 0 gives last 3, below the first, and nothing is shown.
    const std::int64_t last = static_cast<std::int64_t>(first) + count - 1;
    rangeOn = true;
    rangeFirst = Clamped(first, 0, text.count - 1);
    rangeLast = static_cast<std::int32_t>(std::min<std::int64_t>(last, text.count - 1));
}

float TextBox8::CharacterWidth(const char16_t* characters, std::int32_t j, std::int32_t n) const
{
    float width = GetGlyphAdvanceX(GetGlyph(characters[j]));
    if (j < n - 1)
        width += GetCharSpacing() + font->GetKerning(characters[j], characters[j + 1]);
    return width;
}

float TextBox8::RunWidth(const char16_t* characters, std::int32_t n) const
{
    float width = 0;
    for (std::int32_t j = 0; j < n; ++j)
        width += CharacterWidth(characters, j, n);
    return width;
}

std::int32_t TextBox8::MeasureText(const char16_t* characters) const
{
    if (!font || !characters)
        return 0;
    return TruncateToInt32(RunWidth(characters, WideTextLength(characters)) + 0.5f);
}

TextLine TextBox8::ClampedLine(std::int32_t i) const
{
    TextLine line = GetLine(i);
    line.start = Clamped(line.start, 0, text.count);
    // Limited by what remains after the clamped start: in a text of 10 characters, a line at 8 of
    // length 5 becomes 2 long, and one at 12 becomes empty at 10.
    line.length = Clamped(line.length, 0, text.count - line.start);
    return line;
}

std::int32_t TextBox8::GetMaxLineWidth() const
{
    if (!font)
        return 0;
    std::int32_t widest = 0;
    for (std::int32_t i = 0; i < GetLineCount(); ++i) {
        const TextLine line = ClampedLine(i);
        widest = std::max(widest, TruncateToInt32(RunWidth(text.data + line.start, line.length) + 0.5f));
    }
    return widest;
}

// One line box plus a gap and a line height for each further line. With top 20, bottom -5, gap 2
// and line height 25, three lines give 25 + 4 + 50 = 79. The font must be set; the callers check
// it.
float TextBox8::TextHeight() const
{
    const FontMetrics& metrics = font->GetMetrics();
    const std::int32_t lineCount = GetLineCount();
    float height = metrics.top - metrics.bottom + static_cast<float>(lineCount - 1) * metrics.lineGap;
    if (lineCount > 1)
        height += static_cast<float>(lineCount - 1) * GetLineHeight();
    return height;
}

std::int32_t TextBox8::GetTextHeight() const { return font ? TruncateToInt32(TextHeight()) : 0; }

void TextBox8::CaretWordRight()
{
    std::int32_t position = std::max(caret, 0);
    if (position >= text.count)
        return;
    while (position < text.count && IsWideWhiteSpace(text.data[position]))
        ++position;
    while (position < text.count && !IsWideWhiteSpace(text.data[position]))
        ++position;
    caret = position;
}

void TextBox8::CaretWordLeft()
{
    if (caret < 1 || text.count == 0)
        return;
    // A caret behind the last character has nothing under it, so the search starts on that last
    // character. In "ab cd" the caret goes from 5 to 2, then from 2 to 0.
    std::int32_t position = std::min(caret, text.count - 1);
    while (position > 0 && IsWideWhiteSpace(text.data[position]))
        --position;
    while (position > 0 && !IsWideWhiteSpace(text.data[position]))
        --position;
    caret = position;
}

void TextBox8::InsertText(const char16_t* characters)
{
    text.Insert(std::max(caret, 0), characters);
    Layout();
}

void TextBox8::Backspace()
{
    const std::int32_t position = std::min(caret, text.count);
    if (position <= 0)
        return;
    text.Extract(position - 1, 1);
    caret = position - 1;
}

void TextBox8::DeleteForward()
{
    if (caret >= 0 && caret < text.count)
        text.Extract(caret, 1);
}

void TextBox8::DeleteSelection()
{
    const std::int32_t end = std::min(std::max(anchor, caret), text.count);
    const std::int32_t start = std::max(std::min(anchor, caret), 0);
    if (end > start)
        text.Extract(start, end - start);
    anchor = caret = start;
}

// Vertices are requested in groups of four, so no quad is split between two shared buffers. A run
// of no quads gets -1, which WriteQuad and DrawQuads take as nothing to do.
void TextBox8::Reserve()
{
    generation = shader->GetBatchGeneration();
    const auto request = [this](std::int32_t quads) {
        return quads > 0 ? shader->RequestVertices(sharedVertexKey, quads * 4, 4) : -1;
    };
    // The selection range also takes the caret.
    selectionCapacity = caretShown ? std::abs(anchor - caret) + 3 : 0;
    selectionVertex = request(selectionCapacity);
    highlightCapacity = highlight ? std::max(GetLineCount(), 1) : 0;
    highlightVertex = request(highlightCapacity);
    // Room for an ellipsis as well.
    glyphCapacity = text.count + 2;
    glyphVertex = request(glyphCapacity);
}

// The sign of the timer is the phase and its size the seconds left. Time past the end of a phase
// is dropped: 0.05 left and a 0.1 second frame give -0.05, which becomes the full hidden time,
// -0.2.
void TextBox8::AdvanceBlink()
{
    const float seconds = clock.GetDeltaSeconds();
    if (blinkTimer > 0) {
        blinkTimer -= seconds;
        if (blinkTimer <= 0)
            blinkTimer = -caretOffTime;
    } else {
        blinkTimer += seconds;
        if (blinkTimer >= 0)
            blinkTimer = caretOnTime;
    }
}

void TextBox8::MeasureClock()
{
    std::int64_t now = 0;
    clock.clock.Now(now);
    clock.deltaTicks = now - clock.lastCount;
    clock.lastCount = now;
}

void TextBox8::Commit()
{
    if (!font)
        return;
    // These counts are also the index of the next quad to write, so each Commit must start them
    // from zero.
    highlightQuads = 0;
    selectionQuads = 0;
    glyphBlends.count = 0;
    glyphTextures.count = 0;
    caretWritten = false;
    // The stored vertex positions belong to one batch generation, so they are renewed before
    // anything is written.
    if (shader->GetBatchGeneration() != generation)
        Reserve();

    if (flags & textJustified)
        editing = false;
    // SetCaret and SetSelectionAnchor store what they are given, and deletions shorten the text,
    // so both ends are brought into range before any line uses them.
    caret = Clamped(caret, 0, text.count);
    anchor = Clamped(anchor, 0, text.count);
    if (editing)
        AdvanceBlink();

    const FontMetrics& metrics = font->GetMetrics();
    const float textHeight = TextHeight();
    // The block's top is cut to whole pixels. In a box at y 100 and 200 high, text 79 high starts
    // at 221 when aligned to the bottom and at 160 (from 160.5) when centred.
    std::int32_t blockTop = y;
    if (flags & textAlignBottom)
        blockTop = TruncateToInt32(static_cast<float>(y + height) - textHeight);
    else if (flags & textCentredVertically)
        blockTop = TruncateToInt32((static_cast<float>(height) - textHeight) / 2 + static_cast<float>(y));
    const float firstLineY = positionY + metrics.offsetY + static_cast<float>(static_cast<std::int32_t>(metrics.top))
                             + static_cast<float>(blockTop);
    const float lineX = positionX + metrics.offsetX + static_cast<float>(x);

    // Scaling and rotation turn about this point. Across, it is the box's left edge, middle or
    // right edge to match the alignment, so a scaled line grows away from the edge it is aligned
    // to, or evenly from the middle.
    Point origin{lineX, positionY + metrics.offsetY + static_cast<float>(y)};
    if (flags & textCentred)
        origin.x += static_cast<float>(width) / 2;
    else if (flags & textAlignRight)
        origin.x += static_cast<float>(width);
    if (flags & textCentredVertically)
        origin.y += (static_cast<float>(height) - textHeight) / 2;
    else if (flags & textAlignBottom)
        origin.y += (static_cast<float>(height) + textHeight) / 2;

    caretShown = false;
    caretPlace = {lineX, firstLineY - metrics.top};
    const float lineStep = GetLineHeight() + metrics.lineGap;
    for (std::int32_t i = 0; i < GetLineCount(); ++i) {
        const TextLine line = ClampedLine(i);
        BuildLine(text.data + line.start, line.start, line.length, lineX, firstLineY + static_cast<float>(i) * lineStep,
                  origin);
    }
    // An empty text may have no line, yet its caret must still appear, so one empty line is built
    // for it.
    if (GetLineCount() == 0 && editing)
        BuildLine(u"", 0, 0, lineX, firstLineY, origin);

    if (caretShown) {
        const float caretWidth = static_cast<float>(std::max(1, metrics.size / 8));
        const float caretHeight = Truncated(metrics.top - metrics.bottom + 0.5f);
        Quad quad = FlatQuad(caretPlace.x, caretPlace.y, caretPlace.x + caretWidth, caretPlace.y + caretHeight,
                             Color::WithAlpha(caretColour, alpha * 0.75f));
        ScaleAboutOrigin(quad, origin);
        // The caret takes the slot after the last selection rectangle without raising
        // selectionQuads, and Render looks for it there: after three rectangles it is quad 3.
        caretWritten = WriteQuad(selectionVertex, selectionCapacity, selectionQuads, quad);
    }
    MeasureClock();
}

void TextBox8::BuildLine(const char16_t* characters, std::int32_t first, std::int32_t n, float lineX, float lineY,
                         Point origin)
{
    const FontMetrics& metrics = font->GetMetrics();
    const float boxWidth = static_cast<float>(width);
    float lineWidth = MeasureCharacters(characters, n);

    // Cuts at the first character that leaves no room for the dots. With a box of 100, dots 15
    // wide and twelve characters of 10, the sum reaches 90 at k = 8, so eight characters stay and
    // the line is 95 wide.
    if (ellipsis && lineWidth > boxWidth) {
        const float dotsWidth = RunWidth(dots, dotCount);
        float running = 0;
        for (std::int32_t k = 0; k < n; ++k) {
            running += widths[k];
            if (running + dotsWidth > boxWidth) {
                ellipsisLine.assign(characters, characters + k);
                ellipsisLine.insert(ellipsisLine.end(), dots, dots + dotCount);
                characters = ellipsisLine.data();
                n = k + dotCount;
                lineWidth = MeasureCharacters(characters, n);
                break;
            }
        }
    }

    std::int32_t spaces = 0;
    float caretOffset = 0;
    for (std::int32_t j = 0; j < n; ++j) {
        if (j < n - 1 && IsJustifiedSpace(characters[j]))
            ++spaces;
        if (first + j < caret)
            caretOffset += widths[j];
    }

    float shift = 0;
    float spaceExtra = 0;
    // Only a line that already fills justifyRatio of the box is stretched. With a ratio of 0.75, a
    // box of 200 and a line of 170 with four spaces, 30 / 4 = 7.5 is cut to 7 per space, and the
    // last 2 pixels stay empty at the right.
    if ((flags & textJustified) && metrics.justifyRatio * boxWidth <= lineWidth && lineWidth < boxWidth) {
        spaceExtra = spaces > 0 ? Truncated((boxWidth - lineWidth) / static_cast<float>(spaces)) : 0;
        lineWidth = boxWidth;
    } else if (flags & textCentred) {
        shift = (boxWidth - lineWidth) / 2;
    } else if (flags & textAlignRight) {
        shift = boxWidth - lineWidth;
    }
    float lineStart = lineX + shift;

    if (editing) {
        // Keeps the caret at least 12 percent of the box from either edge. In a box of 200 at 0, a
        // caret at 230 passes the limit of 200 - 24, so scroll becomes -54 and the caret appears
        // at 176.
        const float margin = 0.12f * boxWidth;
        const float caretX = lineStart + caretOffset;
        if (lineX > caretX + scroll - margin)
            scroll = margin + (lineX - caretX);
        else if (caretX + scroll + margin > lineX + boxWidth)
            scroll = lineX + boxWidth - caretX - margin;
        const bool right = (flags & textAlignRight) != 0;
        // A caret within one box width of the line's aligned end needs no scrolling, so the scroll
        // goes back to zero.
        if ((right && caretX > lineWidth + lineStart - boxWidth)
            || ((flags & textAlignLeft) && !right && caretX < lineStart + boxWidth))
            scroll = 0;
        lineStart += scroll;
    }
    if (pixelSnap)
        lineStart = Truncated(lineStart);

    // Any line that holds the caret shows it, so a later line cannot hide it.
    if (editing && blinkTimer > 0 && ((caret >= first && caret <= first + n) || n == 0))
        caretShown = true;

    const std::int32_t selectionStart = std::min(anchor, caret);
    const std::int32_t selectionEnd = std::max(anchor, caret);
    const std::uint32_t selectionFill =
        Color::WithAlphaByte(selectionColour, AlphaByte(static_cast<float>(selectionColour >> 24) * alpha));
    const float lineTop = lineY - metrics.top;
    const float lineBottom = lineY - metrics.bottom;
    const float caretHalf = static_cast<float>(std::max(1, metrics.size / 8) / 2);

    const std::int64_t highlightStart = std::max(highlightFirst, 0);
    const std::int64_t highlightEnd = highlightCount < 0 ? INT64_MAX : highlightStart + highlightCount;
    const std::int32_t thickness = std::max(1, static_cast<std::int32_t>(metrics.underlineThickness + 0.5f));
    bool barStarted = false;
    float barLeft = 0, barRight = 0, barTop = 0;

    float pen = lineStart;
    float penY = lineY;
    for (std::int32_t j = 0; j < n; ++j) {
        // The dots of a cut line take the indices that follow the cut, so selection, range and
        // highlight treat them like the characters there.
        const std::int32_t index = first + j;
        const char16_t c = characters[j];
        const Glyph* glyph = GetGlyph(c);
        if (index == caret)
            caretPlace = {Truncated(pen - caretHalf), Truncated(lineTop)};
        const float advance = widths[j] + (j < n - 1 && IsJustifiedSpace(c) ? spaceExtra : 0);

        // Characters outside the visible range still move the pen below, so the text does not
        // shift while more of it is revealed.
        if (glyph->image && (!rangeOn || (index >= rangeFirst && index <= rangeLast))) {
            const bool selected = editing && index >= selectionStart && index < selectionEnd;
            if (selected) {
                Quad quad = FlatQuad(pen, lineTop, pen + advance, lineBottom, selectionFill);
                ScaleAboutOrigin(quad, origin);
                if (WriteQuad(selectionVertex, selectionCapacity, selectionQuads, quad))
                    ++selectionQuads;
            }
            if (!IsWideWhiteSpace(c))
                BuildGlyph(*glyph, pen, penY, selected ? selectedGlyphPreset : blend, origin);
            if (highlight && index >= highlightStart && index < highlightEnd) {
                if (!barStarted) {
                    barStarted = true;
                    barLeft = pen;
                    barTop = penY - metrics.underlineOffset - static_cast<float>(thickness / 2) + 0.5f;
                }
                barRight = pen + GetGlyphAdvanceX(glyph);
            }
        }
        pen += advance;
        penY += GetGlyphAdvanceY(glyph);
    }
    // At the end of the text no character has the caret's index, so the place is taken from the
    // pen after the loop. Each line then overwrites it, and the last one built wins.
    if (n == 0 || caret == text.count)
        caretPlace = {Truncated(pen - caretHalf), Truncated(lineTop)};

    if (barStarted) {
        Quad quad = FlatQuad(barLeft, barTop, barRight, barTop + static_cast<float>(thickness),
                             Color::WithAlpha(highlightColour, alpha));
        ScaleAboutOrigin(quad, origin);
        if (WriteQuad(highlightVertex, highlightCapacity, highlightQuads, quad))
            ++highlightQuads;
    }
}

void TextBox8::BuildGlyph(const Glyph& glyph, float pen, float penY, std::int32_t preset, Point origin)
{
    float left = pen + glyph.xOffset + 0.5f;
    float top = penY + glyph.yOffset + 0.5f;
    if (pixelSnap) {
        left = Truncated(left);
        top = Truncated(top);
    }
    float right = left + static_cast<float>(glyph.width);
    float bottom = top + static_cast<float>(glyph.height);
    if (std::fabs(glyphScale - 1) >= smallest) {
        const float centreX = (left + right) / 2;
        const float centreY = (top + bottom) / 2;
        const float halfWidth = (right - left) / 2 * glyphScale;
        const float halfHeight = (bottom - top) / 2 * glyphScale;
        left = centreX - halfWidth;
        right = centreX + halfWidth;
        top = centreY - halfHeight;
        bottom = centreY + halfHeight;
    }
    Quad quad = FlatQuad(left, top, right, bottom, Color::WithAlpha(textColour, alpha));
    const float us[2] = {glyph.left, glyph.right};
    const float vs[2] = {glyph.top, glyph.bottom};
    for (int corner = 0; corner < 4; ++corner) {
        quad.corners[corner].u = us[corner & 1];
        quad.corners[corner].v = vs[corner >> 1];
    }
    ScaleAboutOrigin(quad, origin);
    // Runs after the scaling, about the same origin. With y growing downward, a quarter turn takes
    // a point 10 to the right to 10 above, so positive angles turn counterclockwise.
    if (std::fabs(rotation) >= smallest) {
        const float cosine = std::cos(rotation);
        const float sine = std::sin(rotation);
        for (SpriteVertex& vertex : quad.corners) {
            const float dx = vertex.x - origin.x;
            const float dy = vertex.y - origin.y;
            vertex.x = origin.x + dx * cosine + dy * sine;
            vertex.y = origin.y - dx * sine + dy * cosine;
        }
    }
    // The count of glyphBlends is the next quad's index. A quad that was not written adds to
    // neither list, which keeps both lists in step with the vertices.
    if (WriteQuad(glyphVertex, glyphCapacity, glyphBlends.count, quad)) {
        glyphBlends.PushBack(preset);
        glyphTextures.PushBack(glyph.image);
    }
}

float TextBox8::MeasureCharacters(const char16_t* characters, std::int32_t n)
{
    widths.resize(static_cast<std::size_t>(n));
    float sum = 0;
    for (std::int32_t j = 0; j < n; ++j) {
        widths[static_cast<std::size_t>(j)] = CharacterWidth(characters, j, n);
        sum += widths[static_cast<std::size_t>(j)];
    }
    return sum;
}

TextBox8::Quad TextBox8::FlatQuad(float left, float top, float right, float bottom, std::uint32_t colour) const
{
    Quad quad;
    const float xs[2] = {left, right};
    const float ys[2] = {top, bottom};
    // Bit 0 of the corner picks left or right and bit 1 top or bottom, which gives the strip
    // order: corner 2 is bottom-left.
    for (int corner = 0; corner < 4; ++corner)
        quad.corners[corner] = SpriteVertex{xs[corner & 1], ys[corner >> 1], depth, colour, 0, 0};
    return quad;
}

void TextBox8::ScaleAboutOrigin(Quad& quad, Point origin) const
{
    for (SpriteVertex& vertex : quad.corners) {
        vertex.x = origin.x + (vertex.x - origin.x) * scale;
        vertex.y = origin.y + (vertex.y - origin.y) * scale;
    }
}

bool TextBox8::WriteQuad(std::int32_t firstVertex, std::int32_t capacity, std::int32_t index, const Quad& quad)
{
    if (firstVertex < 0 || index >= capacity)
        return false;
    for (int corner = 0; corner < 4; ++corner)
        shader->SetVertex(sharedVertexKey, firstVertex + 4 * index + corner, &quad.corners[corner]);
    return true;
}

void TextBox8::DrawQuads(std::int32_t firstVertex, std::int32_t count, std::int32_t preset, ITexture* texture)
{
    if (firstVertex < 0)
        return;
    // Each quad is its own draw of four strip vertices, two triangles. The buffer is chosen again
    // for each, since a run may go on in the next shared buffer between two quads.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t vertex = firstVertex + 4 * i;
        shader->SetTexture(texture);
        shader->SetFFState(preset);
        shader->SelectVertexBuffer(sharedVertexKey, vertex);
        shader->DrawPrimitive(ShaderManager::triangleStrip, vertex, 2);
    }
}

void TextBox8::Render()
{
    if (!font)
        return;
    if (highlight)
        DrawQuads(highlightVertex, highlightQuads, flatPreset, nullptr);
    DrawQuads(selectionVertex, selectionQuads, flatPreset, nullptr);
    for (std::int32_t k = 0; k < glyphBlends.count; ++k)
        DrawQuads(glyphVertex + 4 * k, 1, glyphBlends[k], glyphTextures[k]);
    // caretWritten is false when the selection run was missing or full, and the slot would then
    // hold no caret.
    if (caretShown && caretWritten)
        DrawQuads(selectionVertex + 4 * selectionQuads, 1, flatPreset, nullptr);
}
