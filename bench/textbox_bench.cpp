// Commit of a text box of 2,000 characters wrapped over about twenty lines, with a font
// of 500 kerning pairs, as a frame does it: the batches of the last frame flushed, the
// vertices reserved again and every glyph quad written. The reference is the frame at
// 60 Hz: the ratio is the share of one frame a commit takes.
#include "Engine/textbox8.h"

#include "Strevan/Graphics/fontfixture.h"
#include "support/recordingshadermanager.h"

#include "ratioreporter.h"

#include <string>
#include <vector>

namespace {

constexpr int characterCount = 2000;
constexpr int kerningPairCount = 500;

std::unique_ptr<Font8> KernedFont()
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
    return LoadFont(FontContents(glyphs, kerning));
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

void CommitProse(benchmark::State& state)
{
    RecordingShaderManager shaders;
    shaders.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 16384, 4);
    const std::unique_ptr<Font8> font = KernedFont();
    TextBox8 box(font.get(), textAlignLeft | textMultiLine);
    box.SetRect(40, 40, 1200, 700);
    box.SetText(Prose().c_str());
    for (auto _ : state) {
        shaders.Flush();
        box.Commit();
        benchmark::DoNotOptimize(box.glyphBlends.count);
    }
    if (box.glyphBlends.count < characterCount * 3 / 4)
        state.SkipWithError("the box drew too few glyphs");
    state.counters["lines"] = box.GetLineCount();
    using Counter = benchmark::Counter;
    state.counters["per_commit"] = Counter(1, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["per_character"] =
        Counter(characterCount, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

// The frame budget at 60 Hz, reported as the time of one iteration.
void Frame60Hz(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(1.0 / 60);
}

BENCHMARK(CommitProse)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame60Hz)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"CommitProse", "Frame60Hz/manual_time"}});
}
