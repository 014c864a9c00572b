// A text box of 2,000 characters wrapped over about twenty lines, with a font of 500
// kerning pairs, committed as a frame does it: the batches of the last frame flushed,
// the vertices reserved again and every glyph quad written. The reference does the same
// plainly from the same glyph records, in std:: containers: the words wrapped into lines
// as the box wraps them, then each line's characters measured with their kerning and one
// quad a visible glyph appended to a vertex vector. Each side is timed twice: the commit
// alone (the lines kept), and laid out afresh before each commit (the text set again).
// Both sides keep a digest of the lines and the quads (positions and texture
// coordinates) their last timed run wrote, which must be the same.
#include "Engine/textbox8.h"

#include "Strevan/Graphics/fontfixture.h"
#include "support/recordingshadermanager.h"

#include "ratioreporter.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int characterCount = 2000;
constexpr int kerningPairCount = 500;
constexpr int boxX = 40, boxY = 40, boxWidth = 1200, boxHeight = 700;
constexpr float pictureSide = 256;
constexpr std::uint32_t white = 0xFFFFFFFF;

// Letters of 11 pixels, a space and a full stop of 5, each glyph in a cell of its own in
// the picture; the first 500 letter pairs kerned by -0.75.
GlyphFileContents KernedContents()
{
    std::vector<GlyphFileRecord> glyphs;
    std::vector<KerningPair> kerning;
    for (char16_t c = u'a'; c <= u'z'; ++c) {
        GlyphFileRecord record = GlyphRecord(c, 11);
        record.yOffset = -10;
        glyphs.push_back(record);
        for (char16_t next = u'a'; next <= u'z' && static_cast<int>(kerning.size()) < kerningPairCount; ++next)
            kerning.push_back({KerningKey(c, next), -0.75f});
    }
    glyphs.push_back(GlyphRecord(u' ', 5));
    glyphs.push_back(GlyphRecord(u'.', 5));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        GlyphFileRecord& record = glyphs[i];
        record.left = static_cast<float>(i % 16 * 16) / pictureSide;
        record.top = static_cast<float>(i / 16 * 16) / pictureSide;
        record.right = record.left + static_cast<float>(record.width) / pictureSide;
        record.bottom = record.top + static_cast<float>(record.height) / pictureSide;
    }
    return FontContents(glyphs, kerning);
}

// Words of 1 to 9 letters between spaces, the same every run.
std::u16string Prose()
{
    std::u16string text;
    unsigned seed = 12345;
    while (static_cast<int>(text.size()) < characterCount) {
        seed = seed * 1103515245u + 12345u;
        const unsigned length = 1 + (seed >> 16) % 9;
        for (unsigned i = 0; i < length; ++i)
            text += static_cast<char16_t>(u'a' + (seed >> (i + 3)) % 26);
        text += u' ';
    }
    text.resize(characterCount - 1);
    return text + u'.';
}

// The lines and the quads of a run, corner by corner: positions and texture coordinates.
WorkDigest Written(const std::vector<SpriteVertex>& quads, std::size_t lines)
{
    WorkDigest digest;
    digest.Add(lines);
    for (const SpriteVertex& corner : quads)
        digest.Add(corner.x).Add(corner.y).Add(corner.u).Add(corner.v);
    return digest;
}

// The engine's box over the recording shader manager; the relaid side sets the text
// again before each commit.
void EngineProse(benchmark::State& state, bool layoutEachFrame)
{
    RecordingShaderManager shaders;
    shaders.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 16384, 4);
    const std::unique_ptr<Font8> font = LoadFont(KernedContents());
    const std::u16string prose = Prose();
    TextBox8 box(font.get(), textAlignLeft | textMultiLine);
    box.SetRect(boxX, boxY, boxWidth, boxHeight);
    box.SetText(prose.c_str());
    for (auto _ : state) {
        shaders.Flush();
        if (layoutEachFrame)
            box.SetText(prose.c_str());
        box.Commit();
        benchmark::DoNotOptimize(box.glyphBlends.count);
    }
    std::vector<SpriteVertex> quads;
    for (std::int32_t i = 0; i < 4 * box.glyphBlends.count; ++i)
        quads.push_back(shaders.VertexAt<SpriteVertex>(sharedVertexKey, box.glyphVertex + i));
    KeepWork(state, Written(quads, static_cast<std::size_t>(box.GetLineCount())));
    state.counters["lines"] = box.GetLineCount();
}

// The font as plain tables: glyphs by character code, kerning by pair.
class PlainFont {
public:
    struct Glyph {
        float u0, v0, u1, v1;
        float width, height;
        float xOffset, yOffset;
        float advance;
    };

    explicit PlainFont(const GlyphFileContents& contents) : header(contents.header)
    {
        for (const GlyphFileRecord& r : contents.glyphs) {
            if (r.code >= glyphs_.size())
                glyphs_.resize(r.code + 1u);
            glyphs_[r.code] = {r.left, r.top, r.right, r.bottom, static_cast<float>(r.width),
                               static_cast<float>(r.height), r.xOffset, r.yOffset, r.advance};
        }
        for (const KerningPair& pair : contents.kerning)
            kerning_.try_emplace(pair.key, pair.adjustment);
    }

    const Glyph& At(char16_t c) const { return glyphs_[c]; }

    // Of the character followed by next: its advance, the letter spacing and their kerning.
    float Width(char16_t c, char16_t next) const
    {
        const auto found = kerning_.find(KerningKey(c, next));
        return glyphs_[c].advance + (header.letterSpacing + (found == kerning_.end() ? 0.0f : found->second));
    }

    // Of character i of the text: without spacing and kerning when it is the last.
    float Width(const std::u16string& text, std::size_t i) const
    {
        return i + 1 < text.size() ? Width(text[i], text[i + 1]) : glyphs_[text[i]].advance;
    }

    const GlyphFileHeader header;

private:
    std::vector<Glyph> glyphs_;
    std::unordered_map<std::uint32_t, float> kerning_;
};

struct PlainLine {
    std::size_t start, length;
};

// Whole words from the left edge: a word whose end, rounded, passes the right edge
// begins the next line, unless it is the line's first; the spaces before it are dropped.
std::vector<PlainLine> Wrap(const std::u16string& text, const PlainFont& font, float left, int right)
{
    std::vector<PlainLine> lines;
    bool open = false;
    std::size_t start = 0, end = 0; // the open line, to the end of its last word
    float pen = left;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == u' ') {
            if (open)
                pen += font.Width(text, i);
            ++i;
            continue;
        }
        const std::size_t wordEnd = std::min(text.find(u' ', i), text.size());
        const auto penAfterWord = [&](float from) {
            for (std::size_t j = i; j < wordEnd; ++j)
                from += font.Width(text, j);
            return from;
        };
        float after = penAfterWord(pen);
        if (open && static_cast<int>(after + 0.5f) > right) {
            lines.push_back({start, end - start});
            after = penAfterWord(left);
            open = false;
        }
        if (!open) {
            open = true;
            start = i;
        }
        end = wordEnd;
        pen = after;
        i = wordEnd;
    }
    if (open)
        lines.push_back({start, text.size() - start});
    return lines;
}

// One frame's glyph quads of the lines, top-left, top-right, bottom-left, bottom-right,
// on whole pixels.
void WriteQuads(const std::u16string& text, const std::vector<PlainLine>& lines, const PlainFont& font,
                std::vector<SpriteVertex>& vertices)
{
    const GlyphFileHeader& metrics = font.header;
    const float lineX = metrics.offsetX + boxX;
    const float firstLineY = metrics.offsetY + std::trunc(metrics.top) + boxY;
    const float lineStep = metrics.lineHeight + metrics.lineGap;
    vertices.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const char16_t* line = text.data() + lines[i].start;
        const std::size_t n = lines[i].length;
        const float penY = firstLineY + static_cast<float>(i) * lineStep;
        float pen = std::trunc(lineX);
        for (std::size_t j = 0; j < n; ++j) {
            const PlainFont::Glyph& glyph = font.At(line[j]);
            if (line[j] != u' ') {
                const float left = std::trunc(pen + glyph.xOffset + 0.5f);
                const float top = std::trunc(penY + glyph.yOffset + 0.5f);
                const float right = left + glyph.width, bottom = top + glyph.height;
                vertices.push_back({left, top, 0, white, glyph.u0, glyph.v0});
                vertices.push_back({right, top, 0, white, glyph.u1, glyph.v0});
                vertices.push_back({left, bottom, 0, white, glyph.u0, glyph.v1});
                vertices.push_back({right, bottom, 0, white, glyph.u1, glyph.v1});
            }
            pen += j + 1 < n ? font.Width(line[j], line[j + 1]) : glyph.advance;
        }
    }
}

void PlainProse(benchmark::State& state, bool layoutEachFrame)
{
    const PlainFont font(KernedContents());
    const std::u16string prose = Prose();
    std::u16string text = prose;
    std::vector<PlainLine> lines = Wrap(text, font, boxX, boxX + boxWidth);
    std::vector<SpriteVertex> vertices;
    for (auto _ : state) {
        if (layoutEachFrame) {
            text = prose;
            lines = Wrap(text, font, boxX, boxX + boxWidth);
        }
        WriteQuads(text, lines, font, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    KeepWork(state, Written(vertices, lines.size()));
    state.counters["lines"] = static_cast<double>(lines.size());
}

void CommitProse(benchmark::State& state) { EngineProse(state, false); }
void PlainQuads(benchmark::State& state) { PlainProse(state, false); }
void LayoutAndCommitProse(benchmark::State& state) { EngineProse(state, true); }
void PlainWrapAndQuads(benchmark::State& state) { PlainProse(state, true); }

BENCHMARK(CommitProse)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutAndCommitProse)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainWrapAndQuads)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"CommitProse", "PlainQuads"}, {"LayoutAndCommitProse", "PlainWrapAndQuads"}});
}
