// fontbaker: renders a TrueType font at a pixel size into the game's atlas picture and
// glyph file.
#include "characterset.h"
#include "fontbaker.h"
#include "freetypeface.h"

#include "Strevan/Common/memorystream.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* usage =
    "usage: fontbaker --font FILE.ttf --size PIXELS [--range U+XXXX-U+YYYY]... [--text FILE]...\n"
    "                 [--ink RRGGBB] [--outline RRGGBB --outline-width PIXELS] --atlas OUT.tga --glyphs OUT\n"
    "U+0020-U+007E are always baked; text files are UTF-8 or UTF-16LE with a byte-order mark;\n"
    "the ink is the atlas's colour (white unless given); an outline rings every glyph.\n";

// What the command line asked for. Empty strings and a zero size stand for options not given,
// which ParseOptions refuses at its end.
struct Options {
    std::string font;
    std::int32_t size = 0;
    CharacterSet characters;
    std::string atlas;
    std::string glyphs;
    std::uint32_t ink = 0xFFFFFF;
    // Empty means no outline; 000000 is a usable colour, so zero could not say that.
    std::optional<std::uint32_t> outline;
    std::int32_t outlineWidth = 0;
};

// Takes exactly six hex digits. strtoul alone would also accept a sign, leading spaces or a 0x
// prefix, so the length and character tests are what keep "+12345" and "0x1234" out. "FF8000"
// gives 0xFF8000, red in the highest of the three bytes.
std::uint32_t ParseColour(const std::string& option, const std::string& value)
{
    char* end = nullptr;
    const unsigned long colour = std::strtoul(value.c_str(), &end, 16);
    if (value.size() != 6 || *end != '\0' || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::runtime_error(option + " takes RRGGBB in hex, not " + value);
    return static_cast<std::uint32_t>(colour);
}

// Reads the arguments as pairs of option and value, so an option at the very end is an error.
// --range and --text add to the character set each time they occur; for the others the last one
// given wins. Checks that span options wait until all are read, so their order on the command line
// is free.
Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            throw std::runtime_error(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--font")
            options.font = value;
        else if (option == "--size")
            options.size = std::atoi(value.c_str());
        else if (option == "--range")
            options.characters.AddRange(value);
        else if (option == "--text")
            options.characters.AddTextFile(value);
        else if (option == "--atlas")
            options.atlas = value;
        else if (option == "--glyphs")
            options.glyphs = value;
        else if (option == "--ink")
            options.ink = ParseColour(option, value);
        else if (option == "--outline")
            options.outline = ParseColour(option, value);
        else if (option == "--outline-width")
            options.outlineWidth = std::atoi(value.c_str());
        else
            throw std::runtime_error("unknown option " + option);
    }
    if (options.font.empty() || options.atlas.empty() || options.glyphs.empty())
        throw std::runtime_error("--font, --atlas and --glyphs are required");
    // atoi gives 0 for text that starts with no number, and this range refuses it along with a
    // missing size.
    if (options.size < 1 || options.size > maxAtlasSide)
        throw std::runtime_error("--size must lie between 1 and " + std::to_string(maxAtlasSide));
    // Both given or both absent passes. A width of 0 counts as absent, a negative one as given,
    // which the next check then refuses.
    if (options.outline.has_value() != (options.outlineWidth != 0))
        throw std::runtime_error("--outline and --outline-width come together");
    if (options.outline && (options.outlineWidth < 1 || options.outlineWidth > 8))
        throw std::runtime_error("--outline-width must lie between 1 and 8");
    return options;
}

// Writes the stream's bytes to a file.
void Save(const MemoryStream& stream, const std::string& path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(stream.Bytes(), stream.GetSize());
    // The flush pushes buffered bytes out, so an open or write that failed earlier and a full disk
    // all show up in this one test.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

MemoryStream OutputStream() { return MemoryStream(FilePath("fontbaker"), 0, 0, streamReadable | streamWritable); }

} // namespace

// Both outputs are built in memory before each is saved. Characters that cannot be baked only
// cause warnings and leave the exit status alone; any exception ends in the handler, which prints
// its message and the usage.
int main(int argc, char** argv)
{
    try {
        const Options options = ParseOptions(argc, argv);
        for (char32_t code : options.characters.Skipped())
            std::fprintf(stderr, "fontbaker: %s lies beyond U+FFFF; left out\n", CodePointName(code).c_str());

        const FreeTypeFace face(options.font, options.size);
        const BakedFont baked = BakeFont(face, options.size, options.characters.Characters(), options.outlineWidth);
        for (char16_t code : baked.missing)
            std::fprintf(stderr, "fontbaker: %s has no glyph in %s; left out\n", CodePointName(code).c_str(),
                         options.font.c_str());

        MemoryStream atlas = OutputStream();
        // Without an outline the colour passed is 0, and ParseOptions has made sure that the width
        // given to BakeFont was then 0 as well.
        WriteAtlasTga(baked, atlas, options.ink, options.outline.value_or(0));
        Save(atlas, options.atlas);
        MemoryStream glyphs = OutputStream();
        WriteGlyphFile(baked.glyphFile, glyphs);
        Save(glyphs, options.glyphs);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fontbaker: %s\n%s", error.what(), usage);
        return EXIT_FAILURE;
    }
}
