#pragma once
// Laid-out text drawn with a bitmap font, one textured quad per glyph, through the
// shader manager's shared vertex buffers. On top of drawing: an editing mode (blinking
// caret, selection, word-wise caret moves, insertion and deletion), an underline-style
// highlight of a character range, a visible range for typewriter reveals, an ellipsis
// for lines too wide for the box, justified lines, and scaling and rotation of the
// whole text. Committed every frame it is drawn.
#include "Engine/renderlayer.h"
#include "Engine/renderpresets.h"
#include "Engine/spritevertex.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Graphics/textformat.h"
#include "Strevan/Win32/clock.h"

#include <cstdint>
#include <vector>

class ITexture;
struct Glyph;
class ShaderManager;

class TextBox8 : public TextFormat, public RenderLayer {
public:
    ShaderManager* shader;
    bool pixelSnap = true; // positions truncated to whole pixels
    bool ellipsis = false; // a too-wide line is cut and ends with "..."
    bool highlight = false;
    std::int32_t highlightFirst = -1; // below 0: from the start
    std::int32_t highlightCount = -1; // below 0: to the end of the text
    std::int32_t highlightQuads = 0;  // bars built by the last Commit
    std::uint32_t highlightColour = 0xFF0000FF; // alpha byte replaced
    bool rangeOn = false; // draw only rangeFirst..rangeLast (inclusive)
    std::int32_t rangeFirst = 0;
    std::int32_t rangeLast = 0;
    std::int32_t anchor = 0; // selection anchor; the caret is the other end
    bool editing = false;    // caret and selection shown
    bool caretShown = false; // set by the last Commit
    std::int32_t caret = 0;  // in characters
    float caretOnTime = 0.3f;
    float caretOffTime = 0.2f;
    float blinkTimer = 0.3f; // > 0: shown, seconds left; < 0: hidden
    float scroll = 0;        // horizontal scroll while editing
    float positionX = 0;
    float positionY = 0;
    float alpha = 1;
    float scale = 1;      // of the whole text about its origin
    float glyphScale = 1; // of each glyph about its own centre
    float rotation = 0;   // radians, of the glyphs about the text origin
    std::int32_t generation = -1; // the shader manager's, when the vertices were reserved
    std::int32_t highlightVertex = -1;
    std::int32_t selectionVertex = -1; // selection rectangles, then the caret
    std::int32_t glyphVertex = -1;
    std::int32_t blend = alphaBlend; // preset of unselected glyphs
    std::int32_t selectionQuads = 0;
    MemPodPool<std::int32_t> glyphBlends;  // per built glyph quad
    MemPodPool<ITexture*> glyphTextures; // per built glyph quad
    std::uint32_t selectionColour = 0xBB4444AA;
    std::uint32_t textColour = 0xFFFFFFFF; // alpha byte replaced
    Timer clock; // blink timing

    // Centred both ways, no font.
    TextBox8();
    TextBox8(Font* font, std::uint32_t flags);

    void SetBlend(std::int32_t preset) { blend = preset; }
    void SetEllipsis(bool on) { ellipsis = on; }
    void SetHighlight(bool on, std::int32_t first, std::int32_t count);
    // Also restarts the blink in its shown phase.
    void SetEditing(bool on);
    void SetCaret(std::int32_t position) { caret = position; }
    void SetSelectionAnchor(std::int32_t position) { anchor = position; }
    void ClearSelection() { anchor = caret; }
    void SetColors(std::uint32_t selection, std::uint32_t text);
    void SetPosition(float newX, float newY);
    void SetAlpha(float newAlpha) { alpha = newAlpha; }
    void SetRotation(float radians) { rotation = radians; }
    void SetPixelSnap(bool on) { pixelSnap = on; }
    // Characters first..first + count - 1, clamped to the text.
    void SetVisibleRange(std::int32_t first, std::int32_t count);
    void ClearVisibleRange() { rangeOn = false; }

    std::int32_t GetCaret() const { return caret; }
    bool IsEditing() const { return editing; }
    std::int32_t GetSelectionAnchor() const { return anchor; }
    float GetX() const { return positionX; }
    float GetY() const { return positionY; }
    float GetAlpha() const { return alpha; }

    // Advances, letter spacing and kerning of the text, rounded to whole pixels.
    std::int32_t MeasureText(const char16_t* characters) const;
    // The widest laid-out line; 0 without lines.
    std::int32_t GetMaxLineWidth() const;
    // From the first line's top to the last line's bottom; 0 without a font.
    std::int32_t GetTextHeight() const;

    // Over white space, then over the next word.
    void CaretWordRight();
    // Back over white space, then over the word, stopping on the white space before it.
    void CaretWordLeft();
    // At the caret, which stays where it is; lays the text out again.
    void InsertText(const char16_t* characters);
    // The deleting operations leave the layout to their caller.
    void Backspace();
    void DeleteForward();
    // Removes the characters between anchor and caret; both end at the smaller.
    void DeleteSelection();

    // Builds the frame's quads: reserves vertices whenever the shader manager's batch
    // generation moved, runs the blink and lays the lines out into the buffers.
    void Commit();
    // Highlight bars, selection rectangles, glyphs, then the caret.
    void Render() override;

private:
    struct Quad {
        SpriteVertex corners[4]; // strip order: top-left, top-right, bottom-left, bottom-right
    };
    struct Point {
        float x, y;
    };
    // Text height from the font's line box, gap and line height.
    float TextHeight() const;
    // Character j of n: its advance, plus letter spacing and kerning unless it is the last.
    float CharacterWidth(const char16_t* characters, std::int32_t j, std::int32_t n) const;
    float RunWidth(const char16_t* characters, std::int32_t n) const;
    // Line i kept inside the text, which the deleting operations shorten without a layout.
    TextLine ClampedLine(std::int32_t i) const;
    // Fills the width of each character of the line being built; returns their sum.
    float MeasureCharacters(const char16_t* characters, std::int32_t n);
    void Reserve();
    void AdvanceBlink();
    void BuildLine(const char16_t* characters, std::int32_t first, std::int32_t n, float lineX, float lineY,
                   Point origin);
    void BuildGlyph(const Glyph& glyph, float pen, float penY, std::int32_t preset, Point origin);
    // A flat quad of the rectangle in the colour, no texture.
    Quad FlatQuad(float left, float top, float right, float bottom, std::uint32_t colour) const;
    void ScaleAboutOrigin(Quad& quad, Point origin) const;
    // Writes the quad as quad number index of a range of capacity quads; false when the
    // range is missing or full.
    bool WriteQuad(std::int32_t firstVertex, std::int32_t capacity, std::int32_t index, const Quad& quad);
    void DrawQuads(std::int32_t firstVertex, std::int32_t count, std::int32_t preset, ITexture* texture);
    void MeasureClock();

    // Quads each reservation holds.
    std::int32_t highlightCapacity = 0;
    std::int32_t selectionCapacity = 0;
    std::int32_t glyphCapacity = 0;
    bool caretWritten = false;
    std::vector<float> widths; // of the line being built
    std::vector<char16_t> ellipsisLine;
    Point caretPlace{}; // top-left of the caret quad, found while the lines are built
};
