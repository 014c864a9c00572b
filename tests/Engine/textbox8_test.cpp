/*
 * Checks the TextBox8 text layer by what it hands to a recording shader manager: which quads a
 * frame draws, in which order, where and in what colour. The fixture builds a synthetic font and a
 * box. Frame() flushes, commits and renders, then turns the recorded draws back into quads, which
 * the helpers filter into glyphs, text or presets. The clock, shader manager and font must exist
 * before the box and outlive it. Caret and selection bars need two frames, since room for them is
 * reserved only once an earlier commit has shown the caret. The last test plays 170 frames against
 * a stored record.
 */
#include "Engine/textbox8.h"

#include "Strevan/Graphics/fontfixture.h"
#include "support/drawcourse.h"
#include "support/recordingshadermanager.h"
#include "support/testclock.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Every glyph advances 10 px and is an 8 x 12 quad 1 px right of the pen and 10 px
// above the baseline. Its left texture coordinate is its character code, so a drawn
// quad tells which character it shows. Line box 12 above and 4 below the baseline.
std::unique_ptr<Font8> MonospaceFont()
{
    std::vector<GlyphFileRecord> glyphs;
    std::u16string characters = u" .";
    // The letters supply words, the space gives wrapping and justification something to work on,
    // and the full stop is what the ellipsis is drawn with.
    for (char16_t c = u'a'; c <= u'z'; ++c)
        characters += c;
    for (const char16_t c : characters) {
        GlyphFileRecord record = GlyphRecord(c);
        record.xOffset = 1;
        record.yOffset = -10;
        // The texture coordinate is a plain number that passes through the box unchanged, so 'b'
        // comes back as 98. The right edge adds a half, which keeps it distinct from the left edge
        // and still truncates to the same code.
        record.left = c;
        record.right = c + 0.5f;
        record.bottom = 1;
        glyphs.push_back(record);
    }
    // The one kerning pair is 'x' followed by 'y'. No other text is affected by it, so widths
    // elsewhere are simply 10 px per character.
    GlyphFileContents contents = FontContents(glyphs, {{KerningKey(u'x', u'y'), -2.25f}});
    // Sets where justification starts: in the fixture's 300 px box, 0.8 x 300 = 240 px.
    contents.header.justifyRatio = 0.8f;
    contents.header.underlineOffset = -2;
    contents.header.underlineThickness = 1.4f;
    return LoadFont(contents);
}

// One recorded draw with its vertices copied out, so it stays readable after the next flush. In
// these tests glyphs carry preset 3, or 6 when selected. Highlight, selection and caret bars carry
// 11 and a null texture.
struct DrawnQuad {
    std::int32_t preset;
    ITexture* texture;
    // Triangle strip order: top left, top right, bottom left, bottom right. ExpectRectangle and
    // the corner tables rely on it.
    SpriteVertex corners[4];
};

// Members are destroyed in reverse order, so the box goes before the font whose raw pointer it was
// given.
class TextBox8Test : public testing::Test {
protected:
    ScopedTestClock testClock; // before the box, whose blink clock reads it
    // A box finds this manager by itself, without being passed it, as the Defaults test checks. It
    // therefore has to be constructed before any box.
    RecordingShaderManager shaders;
    std::unique_ptr<Font8> font = MonospaceFont();
    std::unique_ptr<TextBox8> box;

    void SetUp() override
    {
        // The box draws from the shared buffer, so that must exist before the first commit. Its
        // 4096 vertices hold 1024 quads, and FullBuffersDrawNothing counts on that size.
        shaders.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 4096, 1);
        box = std::make_unique<TextBox8>(font.get(), textAlignLeft);
        box->SetRect(0, 0, 300, 40);
    }

    // One frame as the game draws it: the last frame's batches flushed, then commit and render.
    std::vector<DrawnQuad> Frame()
    {
        // Flushing empties the recorded draws and requests and begins a new frame, so the box
        // reserves vertices again. Tests that need to stay within one frame call Commit and Render
        // themselves.
        shaders.Flush();
        box->Commit();
        box->Render();
        std::vector<DrawnQuad> quads;
        for (const RecordingShaderManager::Draw& draw : shaders.draws) {
            EXPECT_EQ(draw.primitiveType, 5) << "a triangle strip";
            EXPECT_EQ(draw.primitiveCount, 2);
            EXPECT_EQ(draw.key, sharedVertexKey);
            DrawnQuad quad{draw.state, draw.texture, {}};
            // Each draw points at its own run of four vertices in the shared buffer, and they are
            // read now because a later frame may reuse the space.
            for (int corner = 0; corner < 4; ++corner)
                quad.corners[corner] = shaders.VertexAt<SpriteVertex>(sharedVertexKey, draw.firstVertex + corner);
            quads.push_back(quad);
        }
        return quads;
    }

    // Texture is what tells glyphs from bars, so a test can look at characters without caring
    // whether a caret or underline is also drawn.
    static std::vector<DrawnQuad> Glyphs(const std::vector<DrawnQuad>& quads)
    {
        std::vector<DrawnQuad> glyphs;
        for (const DrawnQuad& quad : quads)
            if (quad.texture)
                glyphs.push_back(quad);
        return glyphs;
    }

    static std::u16string DrawnText(const std::vector<DrawnQuad>& quads)
    {
        std::u16string drawn;
        for (const DrawnQuad& glyph : Glyphs(quads))
            drawn += static_cast<char16_t>(glyph.corners[0].u);
        return drawn;
    }

    // The presets in draw order show the layering at a glance: for example 11, 3, 3 is a bar
    // behind two glyphs.
    static std::vector<std::int32_t> Presets(const std::vector<DrawnQuad>& quads)
    {
        std::vector<std::int32_t> presets;
        for (const DrawnQuad& quad : quads)
            presets.push_back(quad.preset);
        return presets;
    }
};

void ExpectRectangle(const DrawnQuad& quad, float left, float top, float right, float bottom)
{
    const float xs[4] = {left, right, left, right};
    const float ys[4] = {top, top, bottom, bottom};
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_FLOAT_EQ(quad.corners[corner].x, xs[corner]) << "corner " << corner;
        EXPECT_FLOAT_EQ(quad.corners[corner].y, ys[corner]) << "corner " << corner;
    }
}

TEST_F(TextBox8Test, Defaults)
{
    TextBox8 fresh;
    EXPECT_EQ(fresh.flags, 0x24u);
    EXPECT_EQ(fresh.GetFont(), nullptr);
    EXPECT_EQ(fresh.shader, &shaders);
    EXPECT_TRUE(fresh.pixelSnap);
    EXPECT_EQ(fresh.highlightColour, 0xFF0000FFu);
    EXPECT_EQ(fresh.selectionColour, 0xBB4444AAu);
    EXPECT_EQ(fresh.textColour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(fresh.caretOnTime, 0.3f);
    EXPECT_FLOAT_EQ(fresh.caretOffTime, 0.2f);
    EXPECT_FLOAT_EQ(fresh.blinkTimer, 0.3f);
    EXPECT_EQ(fresh.blend, 3);
    EXPECT_EQ(fresh.generation, -1);

    // Without a font both calls must return before reserving or drawing, so a box may be committed
    // before it is set up.
    fresh.Commit();
    fresh.Render();
    EXPECT_TRUE(shaders.requests.empty()) << "nothing without a font";
    EXPECT_TRUE(shaders.draws.empty());
}

TEST_F(TextBox8Test, Measuring)
{
    box->SetLetterSpacing(1);
    // Letter spacing goes between characters and not after the last: 10 + 1 + 10 = 21.
    EXPECT_EQ(box->MeasureText(u"ab"), 21);
    EXPECT_EQ(box->MeasureText(u"xy"), 19) << "10 + 1 - 2.25 + 10, rounded";
    EXPECT_EQ(box->MeasureText(u""), 0);

    box->SetLetterSpacing(0);
    box->SetFlags(textAlignLeft | textMultiLine);
    box->SetText(u"ab\nabcd");
    // The widest line counts, not the sum or the last: "abcd" is 4 x 10 px.
    EXPECT_EQ(box->GetMaxLineWidth(), 40);
    EXPECT_EQ(box->GetTextHeight(), 16 + 18);
    // The gap applies once between neighbouring lines. Three lines have two gaps, so the height is
    // 16 + 2 x (18 + 2) = 56, while a single line stays at 16.
    font->metrics.lineGap = 2;
    box->SetText(u"ab\nabcd\nabc");
    EXPECT_EQ(box->GetTextHeight(), 16 + 2 * 2 + 2 * 18);
    box->SetText(u"ab");
    EXPECT_EQ(box->GetTextHeight(), 16);

    TextBox8 fontless;
    EXPECT_EQ(fontless.GetTextHeight(), 0);
    EXPECT_EQ(fontless.GetMaxLineWidth(), 0);
}

// The first glyph sits 1 px right of the pen and 2 px below the line's top (baseline at 12, glyph
// top 10 above it). Right alignment gives 301 - 50 + 1 = 252, vertical centring (100 - 16) / 2 + 2
// = 44, and the bottom 100 - 16 + 2 = 86. The odd width of 301 is chosen so that centring yields a
// half pixel: the pen drops from 125.5 to 125, and the glyph starts at 126.
TEST_F(TextBox8Test, LinePlacement)
{
    struct Case {
        const char* name;
        std::uint32_t flags;
        float x, y;
        float left, top; // of the first glyph
    };
    // "abcde" is 50 px in a box 301 wide and 100 high; the line box is 16 high.
    const Case cases[] = {
        {"left", textAlignLeft, 0, 0, 1, 2},
        {"left at a fractional position", textAlignLeft, 20.5f, 30, 21, 32},
        {"centred: 125.5 snapped", textCentred, 0, 0, 126, 2},
        {"right", textAlignRight, 0, 0, 252, 2},
        {"vertically centred", textAlignLeft | textCentredVertically, 0, 0, 1, 44},
        {"bottom", textAlignLeft | textAlignBottom, 0, 0, 1, 86},
        {"centred both ways", textCentred | textCentredVertically, 0, 0, 126, 44},
    };
    box->SetRect(0, 0, 301, 100);
    box->SetText(u"abcde");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        box->SetFlags(test.flags);
        box->SetPosition(test.x, test.y);
        const std::vector<DrawnQuad> glyphs = Glyphs(Frame());
        ASSERT_EQ(glyphs.size(), 5u);
        ExpectRectangle(glyphs[0], test.left, test.top, test.left + 8, test.top + 12);
        // The fifth glyph lies four advances on, which shows that snapping moves the line as a
        // whole and leaves the spacing alone.
        EXPECT_FLOAT_EQ(glyphs[4].corners[0].x, test.left + 40);
    }
}

TEST_F(TextBox8Test, GlyphQuads)
{
    box->SetText(u"ab");
    box->SetDepth(0.25f);
    box->SetAlpha(0.5f);
    // The second argument is the text colour. Its own alpha byte 0x11 is replaced by the box's
    // alpha, while 0x223344 survives.
    box->SetColors(0xBB4444AA, 0x11223344);
    const std::vector<DrawnQuad> quads = Frame();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(Presets(quads), (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(quads[1].texture, FakeImage());
    const float us[4] = {u'b', u'b' + 0.5f, u'b', u'b' + 0.5f};
    const float vs[4] = {0, 0, 1, 1};
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(quads[1].corners[corner].colour, 0x7F223344u) << "alpha byte (int)(0.5 x 255)";
        EXPECT_FLOAT_EQ(quads[1].corners[corner].z, 0.25f) << "the layer's depth";
        EXPECT_FLOAT_EQ(quads[1].corners[corner].u, us[corner]);
        EXPECT_FLOAT_EQ(quads[1].corners[corner].v, vs[corner]);
    }
}

// The expected corners follow from 'a' at (1, 2)-(9, 14). Glyph scale 0.5 keeps the centre (5, 8)
// and halves the half-extents from 4 and 6 to 2 and 3. In the last case, scaling by 2 comes first
// and the quarter turn then maps (x, y) to (y, -x), so the corner (2, 4) lands on (4, -2).
TEST_F(TextBox8Test, ScaleAndRotation)
{
    struct Case {
        const char* name;
        float scale, glyphScale, rotation;
        float corners[4][2];
    };
    // 'a' covers (1, 2)-(9, 14); the text origin is (0, 0).
    const Case cases[] = {
        {"scale about the origin", 2, 1, 0, {{2, 4}, {18, 4}, {2, 28}, {18, 28}}},
        {"glyph scale about its centre", 1, 0.5f, 0, {{3, 5}, {7, 5}, {3, 11}, {7, 11}}},
        {"scaled, then turned by -rotation", 2, 1, std::numbers::pi_v<float> / 2,
         {{4, -2}, {4, -18}, {28, -2}, {28, -18}}},
    };
    box->SetText(u"a");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case sets all three values, so none inherits a transform from the case before.
        box->scale = test.scale;
        box->glyphScale = test.glyphScale;
        box->SetRotation(test.rotation);
        const std::vector<DrawnQuad> glyphs = Glyphs(Frame());
        ASSERT_EQ(glyphs.size(), 1u);
        for (int corner = 0; corner < 4; ++corner) {
            // A tolerance is needed because the sine and cosine of a float quarter turn are not
            // exactly 1 and 0.
            EXPECT_NEAR(glyphs[0].corners[corner].x, test.corners[corner][0], 1e-4) << "corner " << corner;
            EXPECT_NEAR(glyphs[0].corners[corner].y, test.corners[corner][1], 1e-4) << "corner " << corner;
        }
    }
}

TEST_F(TextBox8Test, EllipsisKeepsTheLongestFittingPrefix)
{
    const std::u16string line = u"abcdefghijabcdefghijabcdefghijabcdefghij"; // 400 px
    box->SetEllipsis(true);
    box->SetText(line.c_str());
    std::vector<DrawnQuad> glyphs = Glyphs(Frame());
    // 27 letters (270 px) and "..." (30 px) fill the 300 px exactly; 28 would not fit.
    EXPECT_EQ(DrawnText(glyphs), line.substr(0, 27) + u"...");
    ASSERT_EQ(glyphs.size(), 30u);
    // The last dot's pen is at 290, so its quad starts at 291 and its advance ends on the box's
    // edge.
    EXPECT_FLOAT_EQ(glyphs[29].corners[0].x, 291);

    // With dots this line would need 320 px, yet it must stay whole: room for the ellipsis matters
    // only once the line itself is too wide.
    const std::u16string fitting = line.substr(0, 29); // 290 px
    box->SetText(fitting.c_str());
    EXPECT_EQ(DrawnText(Frame()), fitting) << "a line that fits is left whole";
}

// The spare width is shared among the spaces in whole pixels. For 250 px that is 50 / 4 = 12.5,
// used as 12, so the last glyph moves by 48 and the line ends 2 px short of the edge. For 240 px,
// 60 / 4 = 15 fills the box exactly.
TEST_F(TextBox8Test, Justification)
{
    struct Case {
        const char* name;
        const char16_t* text;
        float lastLeft; // of the last glyph
    };
    // Ratio 0.8 in a 300 px box: lines from 240 px up to 299 px are justified.
    const Case cases[] = {
        {"250 px, 4 spaces: 12 px more each", u"abcde abcde abcd abcd abc", 240 + 1 + 4 * 12},
        {"240 px, 4 spaces: 15 px more each", u"abcde abcde abcd abcd ab", 230 + 1 + 4 * 15},
        {"200 px: below the ratio", u"abcde abcde abcd abc", 190 + 1},
        {"250 px without spaces", u"abcdefghijabcdefghijabcde", 241},
        {"300 px: already full", u"abcdef abcde abcde abcde abcde", 290 + 1},
    };
    box->SetFlags(textJustified);
    // Asking for justified text alone also sets left alignment, which places the lines that are
    // not stretched.
    EXPECT_EQ(box->flags, textJustified | textAlignLeft);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        box->SetText(test.text);
        const std::vector<DrawnQuad> glyphs = Glyphs(Frame());
        ASSERT_FALSE(glyphs.empty());
        // The last glyph has every widened space before it, so its position shows the total that
        // was added.
        EXPECT_FLOAT_EQ(glyphs.back().corners[0].x, test.lastLeft);
    }
}

TEST_F(TextBox8Test, VisibleRange)
{
    box->SetText(u"abcdefghij");
    // The arguments are a first index and a count. The range 3 to 102 is cut to the last index, 9,
    // of the ten characters.
    box->SetVisibleRange(3, 100);
    EXPECT_EQ(box->rangeFirst, 3);
    EXPECT_EQ(box->rangeLast, 9);
    std::vector<DrawnQuad> glyphs = Glyphs(Frame());
    EXPECT_EQ(DrawnText(glyphs), u"defghij");
    ASSERT_FALSE(glyphs.empty());
    EXPECT_FLOAT_EQ(glyphs[0].corners[0].x, 31) << "hidden characters keep their room";

    // Positions before the text use up part of the count: -2 to 1 leaves indices 0 and 1, hence
    // "ab" and not "abcd".
    box->SetVisibleRange(-2, 4);
    EXPECT_EQ(DrawnText(Frame()), u"ab");
    box->ClearVisibleRange();
    EXPECT_EQ(DrawnText(Frame()), u"abcdefghij");
}

TEST_F(TextBox8Test, Highlight)
{
    box->SetText(u"abcd");
    box->SetHighlight(true, 1, 2);
    std::vector<DrawnQuad> quads = Frame();
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_EQ(quads[0].preset, 11) << "the bar comes first";
    EXPECT_EQ(quads[0].texture, nullptr);
    // From the pen at 'b' to the pen at 'c' plus its advance, 2 px below the baseline at 12.
    ExpectRectangle(quads[0], 10, 14.5f, 30, 15.5f);
    EXPECT_EQ(quads[0].corners[0].colour, 0xFF0000FFu);

    // A count of -1 extends the bar to the end of the text, so it runs from the pen at 'b' to 40.
    box->SetHighlight(true, 1, -1);
    quads = Frame();
    ASSERT_EQ(quads.size(), 5u);
    ExpectRectangle(quads[0], 10, 14.5f, 40, 15.5f);

    box->SetHighlight(false, 0, -1);
    EXPECT_EQ(Presets(Frame()), (std::vector<std::int32_t>{3, 3, 3, 3}));
}

// The caret at 3 and the anchor at 1 select indices 1 and 2. Each selected character gets its own
// bar. The bars are drawn before the glyphs and the caret after them, so the selection lies behind
// the text and the caret on top.
TEST_F(TextBox8Test, SelectionAndCaret)
{
    box->SetPosition(100, 50);
    box->SetText(u"abcde");
    box->SetAlpha(0.5f);
    box->SetEditing(true);
    box->SetCaret(3);
    box->SetSelectionAnchor(1);
    // The first frame shows the caret; the next one has room reserved for it and the selection.
    EXPECT_EQ(Presets(Frame()), (std::vector<std::int32_t>{3, 6, 6, 3, 3}));
    EXPECT_TRUE(box->caretShown);
    const std::vector<DrawnQuad> quads = Frame();
    ASSERT_EQ(Presets(quads), (std::vector<std::int32_t>{11, 11, 3, 6, 6, 3, 3, 11}));
    // Line top 50, bottom 66; the selection covers 'b' and 'c'.
    ExpectRectangle(quads[0], 110, 50, 120, 66);
    ExpectRectangle(quads[1], 120, 50, 130, 66);
    EXPECT_EQ(quads[0].corners[0].colour, 0x5D4444AAu) << "selection alpha 0xBB x 0.5";
    EXPECT_EQ(quads[0].texture, nullptr);
    // Caret: 2 px wide (size 16 / 8), centred on the pen at 'd', 16 px high.
    ExpectRectangle(quads[7], 129, 50, 131, 66);
    EXPECT_EQ(quads[7].corners[0].colour, 0x5FAAAAAAu) << "(int)(0.5 x 0.75 x 255)";
    EXPECT_EQ(quads[7].texture, nullptr);

    box->SetFlags(textJustified);
    // The check follows a whole frame, so the test does not fix whether SetFlags, Commit or Render
    // ends the editing.
    Frame();
    EXPECT_FALSE(box->IsEditing()) << "justified text is never edited";
}

TEST_F(TextBox8Test, CaretOnTheFirstOfTwoLines)
{
    box->SetFlags(textAlignLeft | textMultiLine);
    // At 25 px only two letters fit, so the 50 px text wraps at its space. The space itself draws
    // nothing, which leaves four glyphs.
    box->SetRect(0, 0, 25, 40);
    box->SetText(u"ab cd");
    ASSERT_EQ(box->GetLineCount(), 2);
    box->SetEditing(true);
    box->SetCaret(1);
    box->ClearSelection();
    Frame();
    const std::vector<DrawnQuad> quads = Frame();
    ASSERT_EQ(Presets(quads), (std::vector<std::int32_t>{3, 3, 3, 3, 11})) << "the second line does not hide it";
    // The caret stands at the pen before 'b', 10 px in, and spans the first line's 16 px only.
    ExpectRectangle(quads.back(), 9, 0, 11, 16);
}

// With no characters there is no glyph position to take the caret from, so it must fall back to
// the start of the line, here x 100 at the top of the box.
TEST_F(TextBox8Test, EmptyTextWhileEditingDrawsTheCaret)
{
    box->SetPosition(100, 50);
    box->SetText(u"");
    box->SetEditing(true);
    Frame();
    const std::vector<DrawnQuad> quads = Frame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].preset, 11);
    ExpectRectangle(quads[0], 99, 50, 101, 66);
}

// Each phase starts afresh at the commit that switches it, and the overshoot is not carried over.
// The caret hides at 310 ms, so it returns after 510 and is seen at 520, then stays until 820.
// That is why it is still shown at 810, where a fixed 0.5 s cycle would already have hidden it.
TEST_F(TextBox8Test, CaretBlinks)
{
    box->SetText(u"ab");
    box->SetCaret(2);
    box->SetEditing(true);
    box->Commit();
    // The blink runs on the interval the previous Commit measured, so a step commits twice.
    const auto step = [&](int milliseconds) {
        testClock.AdvanceMilliseconds(milliseconds);
        // The first commit measures the time just advanced and the second applies it. The second
        // also measures zero, so nothing is left over for the next step.
        box->Commit();
        box->Commit();
        return box->caretShown;
    };
    EXPECT_TRUE(box->caretShown);
    EXPECT_TRUE(step(290));
    EXPECT_FALSE(step(20)) << "hidden after 0.3 s";
    EXPECT_FALSE(step(190));
    EXPECT_TRUE(step(20)) << "shown again after 0.2 s hidden";
    EXPECT_TRUE(step(290));
    EXPECT_FALSE(step(20));
    // Editing is already on here, and the repeated call must still bring the caret back at once.
    box->SetEditing(true);
    EXPECT_TRUE(step(0)) << "editing restarts the shown phase";
    EXPECT_TRUE(step(290));
    EXPECT_FALSE(step(20));

    box->SetEditing(false);
    EXPECT_FALSE(step(0));
}

// Moving right skips any separators and then stops at the end of the word. Moving left passes the
// word and then the separators before it, so from the end of "ab cd" it reaches 2 and not 3. The
// tab and the ideographic space U+3000 separate words too. A caret past the end is treated as
// being at the end, but in an empty text it is left where it was.
TEST_F(TextBox8Test, CaretWordMoves)
{
    struct Case {
        const char16_t* text;
        std::int32_t caret;
        bool right;
        std::int32_t expected;
    };
    const Case cases[] = {
        {u"ab  cd", 0, true, 2},        {u"ab  cd", 2, true, 6},    {u"ab  cd", 6, true, 6},
        {u"ab\u3000cd", 0, true, 2},    {u"ab\u3000cd", 2, true, 5}, {u"", 0, true, 0},
        {u"ab cd", 5, false, 2},        {u"ab cd", 2, false, 0},    {u"ab cd", 0, false, 0},
        {u"ab\tcd", 9, false, 2},       {u"", 3, false, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << (test.right ? "right" : "left") << " from " << test.caret);
        box->SetText(test.text);
        // SetCaret accepts positions outside the text, and it is the later operation that limits
        // them.
        box->SetCaret(test.caret);
        if (test.right)
            box->CaretWordRight();
        else
            box->CaretWordLeft();
        EXPECT_EQ(box->GetCaret(), test.expected);
    }
}

// Deleting a selection works in either direction, limits it to the text and puts caret and anchor
// at its lower end. Backspace moves the caret back by one and DeleteForward leaves it. Neither
// touches the anchor. InsertText moves neither, even when it limits an out-of-range caret to find
// the insertion point, so the caller has to advance the caret.
TEST_F(TextBox8Test, Editing)
{
    struct Case {
        const char* name;
        std::int32_t caret, anchor;
        std::function<void(TextBox8&)> edit;
        std::u16string text;
        std::int32_t expectedCaret, expectedAnchor;
    };
    const Case cases[] = {
        {"selection towards the start", 2, 5, [](TextBox8& b) { b.DeleteSelection(); }, u"abfgh", 2, 2},
        {"selection towards the end", 5, 2, [](TextBox8& b) { b.DeleteSelection(); }, u"abfgh", 2, 2},
        {"selection past the end", 6, 20, [](TextBox8& b) { b.DeleteSelection(); }, u"abcdef", 6, 6},
        {"backspace", 3, 0, [](TextBox8& b) { b.Backspace(); }, u"abdefgh", 2, 0},
        {"backspace at the start", 0, 0, [](TextBox8& b) { b.Backspace(); }, u"abcdefgh", 0, 0},
        {"delete forward", 3, 0, [](TextBox8& b) { b.DeleteForward(); }, u"abcefgh", 3, 0},
        {"delete forward at the end", 8, 0, [](TextBox8& b) { b.DeleteForward(); }, u"abcdefgh", 8, 0},
        {"insert at the caret", 1, 0, [](TextBox8& b) { b.InsertText(u"xy"); }, u"axybcdefgh", 1, 0},
        {"insert past the end appends", 12, 0, [](TextBox8& b) { b.InsertText(u"xy"); }, u"abcdefghxy", 12, 0},
        {"insert before the start", -3, 0, [](TextBox8& b) { b.InsertText(u"xy"); }, u"xyabcdefgh", -3, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        box->SetText(u"abcdefgh");
        box->SetCaret(test.caret);
        box->SetSelectionAnchor(test.anchor);
        test.edit(*box);
        // Building the string from the reported count checks the length as well as the characters.
        EXPECT_EQ(std::u16string(box->GetText().data, static_cast<std::size_t>(box->GetText().count)), test.text);
        EXPECT_EQ(box->GetCaret(), test.expectedCaret);
        EXPECT_EQ(box->GetSelectionAnchor(), test.expectedAnchor);
    }
    box->SetText(u"abc");
    box->InsertText(u"de");
    ASSERT_EQ(box->GetLineCount(), 1);
    EXPECT_EQ(box->GetLine(0).length, 5) << "insertion lays the text out again";
}

TEST_F(TextBox8Test, DeletionWithoutLayoutStaysInsideTheText)
{
    box->SetText(u"abcdef");
    box->SetCaret(6);
    box->SetSelectionAnchor(2);
    // Removes "cdef" but leaves the line laid out for six characters. Drawing must go by the
    // shorter of the line and the text, or it would read past the two that remain.
    box->DeleteSelection();
    EXPECT_EQ(DrawnText(Frame()), u"ab") << "the stale line is cut at the text's end";
}

TEST_F(TextBox8Test, Reservations)
{
    box->SetText(u"ab");
    Frame();
    ASSERT_EQ(shaders.requests.size(), 1u);
    EXPECT_EQ(shaders.requests[0].count, (2 + 2) * 4) << "4 per character and 8 more";
    EXPECT_EQ(shaders.requests[0].group, 4);

    // Without a flush this is still the same frame, so a second request would waste buffer space.
    box->Commit();
    EXPECT_EQ(shaders.requests.size(), 1u) << "the same frame keeps its reservation";

    box->SetHighlight(true, 0, -1);
    box->SetEditing(true);
    Frame();
    // The second frame is the one examined: its commit finds the caret already shown and so
    // reserves for the bars as well. The flush has dropped the earlier requests.
    Frame();
    std::vector<std::int32_t> counts;
    for (const RecordingShaderManager::Request& request : shaders.requests)
        counts.push_back(request.count);
    EXPECT_EQ(counts, (std::vector<std::int32_t>{(0 + 1) * 4 + 8, 4, 16})) << "selection and caret, highlight, glyphs";
}

TEST_F(TextBox8Test, LongerTextInTheSameFrameStaysInsideItsReservation)
{
    box->SetText(u"ab");
    Frame(); // 4 quads reserved
    // Takes the vertices right after the box's own, as another drawer in the same frame would, and
    // marks them so that an overrun shows.
    const std::int32_t neighbour = shaders.RequestVertices(sharedVertexKey, 4, 4);
    const SpriteVertex mark{7, 7, 7, 0x12345678, 7, 7};
    shaders.SetVertex(sharedVertexKey, neighbour, &mark);

    box->SetText(u"abcdefgh");
    // Cleared by hand because a flush would begin a new frame and let the box reserve again. Eight
    // characters now have to make do with the 16 vertices reserved for two, so four quads are
    // drawn.
    shaders.draws.clear();
    box->Commit();
    box->Render();
    EXPECT_EQ(shaders.draws.size(), 4u);
    EXPECT_EQ(shaders.VertexAt<SpriteVertex>(sharedVertexKey, neighbour).colour, 0x12345678u);

    EXPECT_EQ(DrawnText(Frame()), u"abcdefgh") << "the next frame reserves for the whole text";
}

TEST_F(TextBox8Test, FullBuffersDrawNothing)
{
    // Leaves 8 vertices free while the text asks for (8 + 2) x 4 = 40. Two quads would fit, but a
    // refused reservation must draw none and write nothing. Frame() is not used, as its flush
    // would free the buffer.
    shaders.RequestVertices(sharedVertexKey, 4096 - 8, 4);
    box->SetText(u"abcdefgh");
    box->Commit();
    box->Render();
    EXPECT_TRUE(shaders.draws.empty());
    EXPECT_EQ(shaders.badWrites, 0);
}

// A wrapped text of three lines in a 120-pixel box revealed a character at a time, then
// whole, in other colours at half alpha with a word underlined; then a line edited: the
// caret blinks (0.3 s on, 0.2 s off), typing past the box's width scrolls the line, and a
// selection shows behind its characters.
TEST_F(TextBox8Test, DrawsItsCourse)
{
    box->SetFlags(textAlignLeft | textMultiLine);
    box->SetRect(0, 0, 120, 60);
    box->SetPosition(100, 200);
    box->SetText(u"a quick fox jumps over the lazy dog");
    ASSERT_EQ(box->GetLineCount(), 3);
    DrawCourse course(shaders, "Engine/records/textbox8.draws", "TextBox8");
    const std::u16string typed = u"defghijklmnop";
    // Has to match the 20 ms by which the clock advances at the end of each pass, or the recorded
    // times and the blink would drift apart.
    constexpr float frame = 0.02f;
    for (int i = 0; i < 170; ++i) {
        if (i == 0)
            course.Note("revealed a character every 0.02 s");
        // The text has 35 characters, so the last of these 36 ranges reaches one past the end and
        // is cut to it.
        if (i < 36)
            box->SetVisibleRange(0, i + 1);
        if (i == 36) {
            course.Note("whole text");
            box->ClearVisibleRange();
        } else if (i == 45) {
            course.Note("colours 0xFFFFD080 at alpha 0.5, 'fox' underlined");
            box->SetColors(0xBB4444AA, 0xFFFFD080);
            box->SetAlpha(0.5f);
            box->SetHighlight(true, 8, 3);
        } else if (i == 60) {
            course.Note("one line 'abc' edited, the caret at its end");
            // The underline, alpha, flags and rectangle of the earlier part are replaced before
            // the new text, while the text colour set at frame 45 stays.
            box->SetHighlight(false, 0, -1);
            box->SetAlpha(1);
            box->SetFlags(textAlignLeft);
            box->SetRect(0, 0, 120, 20);
            box->SetText(u"abc");
            box->SetCaret(3);
            box->ClearSelection();
            // From here 25 frames pass before typing begins, 0.5 s in all, enough for one full
            // blink of 0.3 s shown and 0.2 s hidden.
            box->SetEditing(true);
        } else if (i >= 85 && i < 85 + 5 * static_cast<int>(typed.size()) && (i - 85) % 5 == 0) {
            if (i == 85)
                course.Note("a letter typed every 0.1 s");
            // Every fifth frame types the next letter: frame 85 gives index 0, 'd', and frame 145
            // gives index 12, 'p'. The line passes the 12 letters that fit in 120 px at frame 130.
            box->InsertText(typed.substr(static_cast<std::size_t>(i - 85) / 5, 1).c_str());
            // InsertText leaves the caret in front of the new letter, so without this step the
            // letters would go in backwards.
            box->SetCaret(box->GetCaret() + 1);
            box->ClearSelection();
        } else if (i == 155) {
            course.Note("the last four letters selected");
            // The caret is at 3 + 13 = 16, so the anchor at 12 selects "mnop".
            box->SetSelectionAnchor(box->GetCaret() - 4);
        }
        shaders.Flush();
        box->Commit();
        box->Render();
        // The draws must be taken before the next pass flushes them.
        course.Frame(shaders.draws, frame);
        testClock.AdvanceMilliseconds(20);
    }
    course.Check();
}

} // namespace
