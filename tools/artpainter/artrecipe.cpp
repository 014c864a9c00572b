/*
 * Paints pictures from a text recipe and writes them, with the masks and outlines made from it,
 * into a media folder. Paint walks the recipe once: a picture statement makes a new canvas
 * current, and the shape statements below it draw there. Results gather in an Art, and PaintArt
 * writes files only after the whole recipe has been accepted, so a bad statement leaves no output
 * from that run. Errors go through the line's Fail, and the code after such a call relies on it
 * not returning.
 */
#include "artrecipe.h"

#include "freetypeface.h"
#include "jpegwriter.h"
#include "maskwriter.h"
#include "picture.h"
#include "pngwriter.h"
#include "recipe.h"
#include "tgawriter.h"

#include "Strevan/Common/memorystream.h"
#include "Strevan/Resources/surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int largestSide = 8192;
// This is 1048576. A position plus a size stays near two million, far from overflowing an int.
constexpr int farthest = 1 << 20; // shape coordinates, well past any picture

// Keeps the picture's name and not its pixels: the mask is made when files are written, so shapes
// drawn after the mask statement still count.
struct MaskOrder {
    std::string path;
    std::string picture;
};

// The face the words of "text" are drawn in, one per pixel size.
class TextFaces {
public:
    const FreeTypeFace& At(int pixelSize)
    {
        // A new size inserts an empty pointer, which is filled through the reference. Faces are
        // never removed, so a returned reference stays valid as long as this object.
        std::unique_ptr<FreeTypeFace>& face = faces[pixelSize];
        if (!face)
            face = std::make_unique<FreeTypeFace>(ARTPAINTER_FONT, pixelSize);
        return *face;
    }

private:
    std::map<int, std::unique_ptr<FreeTypeFace>> faces;
};

// text <left|centre|right> <x> <y> <pixel size> <RRGGBBAA> <word>...: one line whose top
// is y; x is its left end, middle or right end.
void PaintText(const RecipeLine& line, Picture& picture, TextFaces& faces)
{
    const char* form = "text <left|centre|right> <x> <y> <pixel size> <RRGGBBAA> <word>...";
    // The keyword, five settings and at least one word make seven fields.
    if (line.FieldCount() < 7)
        line.Fail(std::string("expected \"") + form + "\"");
    const std::string align = line.Word(1, {"left", "centre", "right"});
    const double x = line.Number(2, -farthest, farthest);
    const double y = line.Number(3, -farthest, farthest);
    const int size = line.Integer(4, 4, 512);
    const Rgba colour = line.Colour(5);
    std::string words;
    for (std::size_t field = 6; field < line.FieldCount(); ++field)
        words += (field > 6 ? " " : "") + line.Field(field);

    const FreeTypeFace& face = faces.At(size);
    // Two passes are needed: the line's full width must be known before a centred or right-aligned
    // line can be placed, so glyphs and pen positions are collected first.
    std::vector<GlyphBitmap> glyphs;
    std::vector<double> pens;
    double pen = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Each byte is taken as one character code. Without the step through unsigned char, a byte
        // such as E9 could turn into FFE9 where char is signed.
        const auto code = static_cast<char16_t>(static_cast<unsigned char>(words[i]));
        // Kerning moves the pen before this glyph's position is recorded, so it closes the gap to
        // the letter before it.
        if (i > 0 && face.HasKerning())
            pen += face.Kerning(static_cast<char16_t>(static_cast<unsigned char>(words[i - 1])), code);
        pens.push_back(pen);
        glyphs.push_back(face.Render(code));
        pen += glyphs.back().advance;
    }
    // With x at 100 and a width of 60, the line starts at 100, 70 or 40 for left, centre and
    // right.
    const double left = align == "left" ? x : align == "centre" ? x - pen / 2 : x - pen;
    // The given y is the top of the line, while glyphs hang on the baseline, which lies one
    // ascender lower.
    const double baseline = y + face.Metrics().ascender;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphBitmap& glyph = glyphs[i];
        // Each pen position is rounded from its exact value, so rounding errors do not add up
        // along the line.
        picture.FillCoverage(static_cast<int>(std::lround(left + pens[i])) + glyph.left,
                             static_cast<int>(std::lround(baseline)) - glyph.top, glyph.width, glyph.rows,
                             glyph.coverage, colour);
    }
}

// The map finds pictures by path and keeps their addresses fixed while more are added, which
// Paint's current pointer depends on. As it sorts by path, pictureOrder holds the recipe's order
// for writing.
struct Art {
    std::map<std::string, Picture> pictures;
    std::vector<std::string> pictureOrder;
    std::vector<MaskOrder> masks;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> outlines;
};

void AppendFloat(std::vector<std::uint8_t>& bytes, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Low byte first on any host: 1.0, whose bits are 3F800000, becomes 00 00 80 3F.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// The points of the line as records of x, y and the running length.
std::vector<std::uint8_t> OutlineRecords(const RecipeLine& line)
{
    const std::size_t fields = line.FieldCount();
    // The keyword, the path and pairs of numbers always give an even count; three points make
    // eight fields.
    if (fields < 8 || fields % 2 != 0)
        line.Fail("expected \"outline <path.raw> <x> <y> <x> <y> <x> <y> ...\" (three points or more)");
    std::vector<std::uint8_t> bytes;
    double length = 0;
    double previousX = 0;
    double previousY = 0;
    for (std::size_t field = 2; field < fields; field += 2) {
        const double x = line.Number(field, -farthest, farthest);
        const double y = line.Number(field + 1, -farthest, farthest);
        // The first point has no predecessor and gets length 0. Points 0,0 then 3,4 then 3,10 get
        // 0, 5 and 11; the way back to the first point is not added.
        if (field > 2)
            length += std::hypot(x - previousX, y - previousY);
        AppendFloat(bytes, static_cast<float>(x));
        AppendFloat(bytes, static_cast<float>(y));
        // The sum is kept in double and narrowed only here, so float rounding does not build up
        // from point to point.
        AppendFloat(bytes, static_cast<float>(length));
        previousX = x;
        previousY = y;
    }
    return bytes;
}

void TakeOutput(const RecipeLine& line, std::vector<std::string>& outputs, const std::string& path)
{
    // One list serves pictures, masks and outlines, and paths are compared as written.
    for (const std::string& made : outputs)
        if (made == path)
            line.Fail("\"" + path + "\" is made twice in this recipe");
    outputs.push_back(path);
}

// The picture a field names, which a picture statement above must have made: its path and
// the picture.
const std::pair<const std::string, Picture>& PictureMadeAbove(const RecipeLine& line, std::size_t field,
                                                               const Art& art)
{
    const std::string path = line.Path(field, {".png", ".jpg", ".tga"});
    const auto made = art.pictures.find(path);
    if (made == art.pictures.end())
        line.Fail("no picture \"" + path + "\" above in this recipe");
    return *made;
}

Art Paint(const std::vector<RecipeLine>& lines)
{
    Art art;
    TextFaces faces;
    std::vector<std::string> outputs;
    // Stays null until the first picture statement; each drawing statement checks it before use.
    Picture* current = nullptr;
    for (const RecipeLine& line : lines) {
        const std::string& keyword = line.Keyword();
        if (keyword == "picture") {
            line.ExpectFields(5, "picture <path.png|path.jpg|path.tga> <width> <height> <RRGGBBAA background>");
            const std::string path = line.Path(1, {".png", ".jpg", ".tga"});
            TakeOutput(line, outputs, path);
            const int width = line.Integer(2, 1, largestSide);
            const int height = line.Integer(3, 1, largestSide);
            // TakeOutput has refused repeated paths, so this always inserts. It would otherwise
            // hand back the old picture and ignore the new size and background.
            current = &art.pictures.try_emplace(path, width, height, line.Colour(4)).first->second;
            art.pictureOrder.push_back(path);
        } else if (keyword == "rect" || keyword == "ellipse") {
            if (keyword == "rect")
                line.ExpectFields(6, "rect <x> <y> <w> <h> <RRGGBBAA>");
            else
                line.ExpectFields(6, "ellipse <cx> <cy> <rx> <ry> <RRGGBBAA>");
            if (!current)
                line.Fail(keyword + " before any picture");
            if (keyword == "rect")
                current->FillRect(line.Integer(1, -farthest, farthest), line.Integer(2, -farthest, farthest),
                                  line.Integer(3, 1, farthest), line.Integer(4, 1, farthest), line.Colour(5));
            else
                current->FillEllipse(line.Number(1, -farthest, farthest), line.Number(2, -farthest, farthest),
                                     line.Number(3, 0.5, farthest), line.Number(4, 0.5, farthest), line.Colour(5));
        } else if (keyword == "hole") {
            line.ExpectFields(6, "hole <cx> <cy> <inner radius> <outer radius> <RRGGBBAA>");
            if (!current)
                line.Fail("hole before any picture");
            // Read first because it limits the outer radius, which must be at least one larger: an
            // inner radius of 40 needs 41 or more.
            const double inner = line.Number(3, 0, farthest);
            current->FillAroundHole(line.Number(1, -farthest, farthest), line.Number(2, -farthest, farthest), inner,
                                    line.Number(4, inner + 1, farthest), line.Colour(5));
        } else if (keyword == "line") {
            line.ExpectFields(7, "line <x1> <y1> <x2> <y2> <width> <RRGGBBAA>");
            if (!current)
                line.Fail("line before any picture");
            current->FillLine(line.Number(1, -farthest, farthest), line.Number(2, -farthest, farthest),
                              line.Number(3, -farthest, farthest), line.Number(4, -farthest, farthest),
                              line.Number(5, 0.5, farthest), line.Colour(6));
        } else if (keyword == "poly") {
            const char* form = "poly <RRGGBBAA> <x> <y> <x> <y> <x> <y> ...";
            // Keyword and colour come before the corners, so whole pairs give an even count and
            // three corners give eight fields.
            if (line.FieldCount() < 8 || line.FieldCount() % 2 != 0)
                line.Fail(std::string("expected \"") + form + "\" (three corners or more)");
            if (!current)
                line.Fail("poly before any picture");
            std::vector<double> corners;
            for (std::size_t field = 2; field < line.FieldCount(); ++field)
                corners.push_back(line.Number(field, -farthest, farthest));
            current->FillPolygon(corners, line.Colour(1));
        } else if (keyword == "gradient" || keyword == "shade") {
            // The usage text is a temporary that lives until the end of this statement, so the
            // pointer is valid for the call but must not be kept.
            line.ExpectFields(8, (keyword + " <x> <y> <w> <h> <RRGGBBAA from> <RRGGBBAA to> <down|across>").c_str());
            if (!current)
                line.Fail(keyword + " before any picture");
            const int x = line.Integer(1, -farthest, farthest), y = line.Integer(2, -farthest, farthest);
            const int w = line.Integer(3, 1, farthest), h = line.Integer(4, 1, farthest);
            const bool down = line.Word(7, {"down", "across"}) == "down";
            if (keyword == "gradient")
                current->FillGradient(x, y, w, h, line.Colour(5), line.Colour(6), down);
            else
                current->ShadeGradient(x, y, w, h, line.Colour(5), line.Colour(6), down);
        } else if (keyword == "text") {
            if (!current)
                line.Fail("text before any picture");
            PaintText(line, *current, faces);
        } else if (keyword == "copy") {
            line.ExpectFields(4, "copy <picture path made above> <x> <y>");
            if (!current)
                line.Fail("copy before any picture");
            const auto& [path, source] = PictureMadeAbove(line, 1, art);
            // The current picture is in the map too, so it can be named here. Any other source is
            // already finished, since no statement makes an earlier picture current again.
            if (&source == current)
                line.Fail("\"" + path + "\" copies itself");
            current->FillPicture(line.Integer(2, -farthest, farthest), line.Integer(3, -farthest, farthest), source);
        } else if (keyword == "mask") {
            line.ExpectFields(3, "mask <path.mask> <picture path made above>");
            const std::string path = line.Path(1, {".mask"});
            const std::string& picture = PictureMadeAbove(line, 2, art).first;
            TakeOutput(line, outputs, path);
            art.masks.push_back({path, picture});
        } else if (keyword == "outline") {
            // Runs before the path is read because it checks the field count. An outline needs no
            // current picture.
            std::vector<std::uint8_t> records = OutlineRecords(line);
            const std::string path = line.Path(1, {".raw"});
            TakeOutput(line, outputs, path);
            art.outlines.emplace_back(path, std::move(records));
        } else {
            line.Fail("unknown statement \"" + keyword + "\" (picture, rect, ellipse, poly, gradient, shade, hole, line, text, copy, mask or outline)");
        }
    }
    // Done after the last statement, so a copy taken from a .jpg picture still sees the alpha it
    // was painted with, while masks, made later, see it opaque.
    for (auto& [path, picture] : art.pictures)
        if (path.ends_with(".jpg"))
            picture.MakeOpaque();
    return art;
}

// The pixels with their channels in another order: each output byte names its source channel.
std::vector<std::uint8_t> Channels(const Picture& picture, std::initializer_list<int> order)
{
    std::vector<std::uint8_t> out;
    // Four source bytes per pixel become as many as the order names, so the final size is known up
    // front.
    out.reserve(picture.Pixels().size() / 4 * order.size());
    for (std::size_t at = 0; at < picture.Pixels().size(); at += 4)
        for (const int channel : order)
            out.push_back(picture.Pixels()[at + static_cast<std::size_t>(channel)]);
    return out;
}

std::vector<std::uint8_t> Encode(const std::string& path, const Picture& picture)
{
    if (path.ends_with(".png"))
        return MakePng(picture.Width(), picture.Height(), picture.Pixels());
    // JPEG carries no alpha, so only three channels are passed on.
    if (path.ends_with(".jpg"))
        return MakeJpeg(picture.Width(), picture.Height(), 3, Channels(picture, {0, 1, 2}));
    // Paint admits only three extensions, so what is left here is .tga. The bytes are copied into
    // the result before the stream goes away.
    MemoryStream tga(FilePath("artpainter"), 0, 0, streamReadable | streamWritable);
    WriteTga32(tga, picture.Width(), picture.Height(), Channels(picture, {2, 1, 0, 3}).data());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(tga.Bytes());
    return {bytes, bytes + tga.GetSize()};
}

std::vector<std::uint8_t> MaskOf(const Picture& picture)
{
    Surface surface(picture.Width(), picture.Height(), PixelFormat::A8R8G8B8(), "artpainter");
    const std::vector<std::uint8_t> bgra = Channels(picture, {2, 1, 0, 3});
    std::uint8_t* pixels = surface.Lock();
    // Copied row by row because the surface's pitch may be larger than the four bytes per pixel of
    // a packed row.
    for (int y = 0; y < picture.Height(); ++y)
        std::copy_n(bgra.begin() + static_cast<std::ptrdiff_t>(y) * picture.Width() * 4, picture.Width() * 4,
                    pixels + static_cast<std::ptrdiff_t>(y) * surface.GetPitch());
    // The pixel pointer is not used past this point, and the surface is unlocked before the mask
    // is read from it.
    surface.Unlock();
    return SerialiseMaskOf(surface);
}

} // namespace

void PaintArt(const std::filesystem::path& recipe, const std::filesystem::path& mediaFolder)
{
    // Parsing and painting finish here, before the first file is written.
    const Art art = Paint(ReadRecipe(recipe));
    for (const std::string& path : art.pictureOrder)
        WriteMediaFile(mediaFolder / path, Encode(path, art.pictures.at(path)));
    for (const MaskOrder& mask : art.masks)
        WriteMediaFile(mediaFolder / mask.path, MaskOf(art.pictures.at(mask.picture)));
    for (const auto& [path, records] : art.outlines)
        WriteMediaFile(mediaFolder / path, records);
}
