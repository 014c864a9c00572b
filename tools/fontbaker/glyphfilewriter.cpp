/*
 * Streams a glyph file as raw structs in memory order: header, glyph records, then a 32-bit pair
 * count and the kerning pairs.
 */
#include "glyphfilewriter.h"

#include "Strevan/Common/iiostream.h"

#include <cstdint>

void WriteGlyphFile(const GlyphFileContents& contents, IIOStream& out)
{
    // A copy, so the count follows the vector whatever the caller left in the header.
    GlyphFileHeader header = contents.header;
    header.glyphCount = static_cast<std::int32_t>(contents.glyphs.size());
    out.Write(&header, sizeof header);
    for (const GlyphFileRecord& record : contents.glyphs)
        out.Write(&record, sizeof record);
    const auto pairCount = static_cast<std::uint32_t>(contents.kerning.size());
    out.Write(&pairCount, sizeof pairCount);
    for (const KerningPair& pair : contents.kerning)
        out.Write(&pair, sizeof pair);
}
