// Glyph files, then text laid out in the font in rectangles of every width.
#include "fuzzinput.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/font8.h"
#include "Strevan/Graphics/textformat.h"
#include "support/faketexture.h"

namespace {

// The characters the font has glyphs for, with blanks, breaks and ideographs between.
WideString SampleText(const Font8& font)
{
    WideString text(u"Wrap me, please: a-b \u3001\u65E5\u672C\u3002 \u2029");
    for (std::int32_t code = 1; code < font.glyphs.count && text.count < 512; ++code)
        if (font.glyphs[code]) {
            text.PushBack(static_cast<char16_t>(code));
            if (code % 5 == 0)
                text.PushBack(code % 2 ? u' ' : u'\n');
        }
    return text;
}

} // namespace

FUZZ_TARGET(font)
{
    static FakeTexture picture("test.font", 256, 256);
    fuzz::InputStream stream(input);
    Font8 font("fuzz", &picture);
    try {
        FontSW::LoadGlyphData(font, stream.Stream());
    } catch (const Exception&) {
        return; // "Invalid header data"
    }
    const WideString text = SampleText(font);
    TextFormat format;
    format.SetFont(&font);
    format.SetFlags(0x80);
    format.SetText(text.data);
    for (const std::int32_t width : {1, 37, 400, 1 << 30})
        format.SetRect(-5, 0, width, 100);
    format.SetSpaceWidth(3.5f);
    format.SetLetterSpacing(-2);
    format.SetMaskChar(true, u'*');
    format.SetText(text.data);
}
