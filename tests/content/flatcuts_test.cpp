// No picture the game draws shows a slab where a picture is meant: a piece of one flat
// colour (the hint mirror's lock as a grey rectangle, the cottage's phoenix as a white
// bird-shape), or a piece most of which reads as one colour (a door of one brown with a
// knob, a fill dithered or graded through a step or two: its coarse colours); and a
// backdrop that fills the screen shows its place, not one colour with a few things on it.
//
// The pictures are those the draw records show with some opacity and those the game
// definitions lay over their places (a thing's states, faded in and out). A record writes a run
// of draws of one picture (a particle group, the mirror's pieces) as one line with the
// mean of their cells, so the cuts themselves are taken from the pictures: every cut
// keeps a clear ring round it, and a piece is what touches within such a ring.
#include "content/inks.h"
#include "content/picturepieces.h"
#include "content/recordlines.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"
#include "support/narrowtext.h"
#include "support/contentlistings.h"
#include "support/image/imagefixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The screen a backdrop fills.
constexpr int backdropWidth = 1280, backdropHeight = 768;
// A backdrop whose commonest coarse colour covers more than this share of it shows no
// place.
constexpr double backdropOneColour = 0.8;

// The pictures the draw records show with some opacity (a test's own "test.*" aside), each
// with the records that show it, by their paths below the tests' folder.
std::map<std::string, std::set<std::string>> PicturesTheRecordsShow()
{
    std::map<std::string, std::set<std::string>> shown;
    ForEachRecordLine([&shown](const std::string& record, const std::string& line) {
        // A draw or a run of draws: its picture first, its mean alpha as "a<alpha>".
        std::istringstream words(line);
        std::string picture, word;
        if (line.rfind("  ", 0) != 0 || !(words >> picture) || picture == "view" || picture == "mixed" ||
            picture == "(none)" || picture.rfind("test.", 0) == 0)
            return;
        double alpha = 0;
        while (words >> word)
            if (word.size() > 1 && word[0] == 'a' && std::isdigit(static_cast<unsigned char>(word[1])))
                alpha = std::stod(word.substr(1));
        if (alpha > 0)
            shown[picture].insert(record);
    });
    return shown;
}

// Adds the picture each image and zoom below the element names, shown by the definitions.
void AddPicturesPlacedBelow(const XmlNode& element, const char* definitions,
                            std::map<std::string, std::set<std::string>>& shown)
{
    for (std::int32_t i = 0; i < element.GetChildCount(); ++i) {
        const XmlNode& child = *element.GetChild(i);
        const std::u16string kind = child.GetName();
        if (const char16_t* name = child.GetAttribute(u"name"); name && (kind == u"image" || kind == u"zoom"))
            shown[Narrow(WideString(name))].insert(definitions);
        AddPicturesPlacedBelow(child, definitions, shown);
    }
}

// Adds the pictures the game definitions' images and zooms name.
void AddPicturesTheDefinitionsPlace(std::map<std::string, std::set<std::string>>& shown)
{
    for (const char* definitions : {"game_standard.xml", "game_bonus.xml"}) {
        const XmlDocument document(MediaText(std::string("xml/") + definitions).c_str());
        ASSERT_NE(document.GetRoot(), nullptr) << "the definitions " << definitions << " cannot be read";
        AddPicturesPlacedBelow(*document.GetRoot(), definitions, shown);
    }
}

// A piece reads as a slab; a backdrop, the whole of a picture that fills the screen, shows
// no place.
bool Flat(const PicturePiece& piece, const ReferencePicture& picture)
{
    const bool backdrop = picture.width >= backdropWidth && picture.height >= backdropHeight &&
                          piece.pixels == picture.width * picture.height;
    if (backdrop)
        return piece.colours.CommonestShare() > backdropOneColour;
    return piece.OfPictureSize() && !piece.stroke && piece.colours.Slab();
}

// The pieces meant to be one flat colour: their picture's file, the corner of the piece
// (none: every piece of it) and why, by what draws them.
struct FlatByDesign {
    const char* file;
    std::optional<std::pair<int, int>> corner;
    const char* why;
};
const FlatByDesign flatByDesign[] = {
    {"startup/lumenwaylogo_back.png", {}, "the studio logo's backdrop, plain behind the letters"},
    {"cave/flash.png", {}, "the cave explosion's flash, laid white over the whole screen"},
    {"enchantress/damage.png", {}, "the red wash over the whole screen when the enchantress strikes"},
    {"castle/foyer/shadow.png", {}, "the foyer's darkness over the whole screen until its lamps are lit"},
    {"throne/giantspider.png", std::pair{582, 930}, "the giant spider's shadow on the floor"},
    {"puzzle/fountain/shadow.png", {}, "the darkening laid over a stone as it sinks"},
    {"ui/journal.png", std::pair{0, 0}, "the journal's pages, plain paper under their texts, corners and folds"},
    {"ui/inventory.png", std::pair{160, 0}, "the bar's dark plate, plain under the search list and its glows"},
    {"ui/inventory.png", std::pair{471, 155}, "the mirror glint's bed, all but clear"},
    {"puzzle/spidercave/shadow.png", {}, "a spider's shadow on the cave's floor"},
    {"ui/profiles.png", std::pair{0, 704}, "the profile row's box while it is pointed at, filled behind the name"},
    {"ui/profiles.png", std::pair{0, 0}, "the profiles' dark panel, plain under the names"},
    {"ui/dialog.png", std::pair{0, 160}, "the dialogs' dark corners and bands, plain behind their texts"},
    {"ui/gameguide.png", std::pair{78, 0}, "the guide's book, plain paper under its texts"},
    {"ui/gameguide_help.png", {}, "the guide's help page, plain paper under its text"},
    {"ui/map.png", std::pair{0, 0}, "the map's parchment, plain round the places drawn on it"},
    {"puzzle/phoenix/shardbook.png", {}, "the shard book's plain paper, where its pages are laid"},
    {"ui/viewport_tutorial.png", {}, "the tutorial's window: a white card the game tints dark round a clear hole"},
    {"puzzle/robotdog/tailmask.png", {}, "the dog's body over its tail's root, a mask cut from the backdrop there"},
};

bool AllowedFlat(const std::string& file, const PicturePiece& piece)
{
    return std::any_of(std::begin(flatByDesign), std::end(flatByDesign), [&](const FlatByDesign& allowed) {
        return file == allowed.file && (!allowed.corner || *allowed.corner == std::pair{piece.left, piece.top});
    });
}

std::string Hex(std::uint32_t colour)
{
    char text[12];
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}

} // namespace

// Every picture a record shows is cut from the content's files of that name (a name a
// few groups give files of their own is looked at in each).
TEST(DemoArtCuts, NoPieceIsOneFlatColourWherePictureIsMeant)
{
    std::map<std::string, std::set<std::string>> shown = PicturesTheRecordsShow();
    ASSERT_GT(shown.size(), 200u) << "the draw records show too few of the demo's pictures";
    AddPicturesTheDefinitionsPlace(shown);
    std::map<std::string, std::set<std::string>> files;
    for (const ContentListing& listing : ContentListings())
        if ((listing.type == "texture" || listing.type == "image") && !listing.file.empty())
            files[listing.name].insert(listing.file);
    for (const auto& [picture, records] : shown) {
        if (files[picture].empty())
            ADD_FAILURE() << "\"" << picture << "\", which " << *records.begin() << " shows, is no picture of the content";
        for (const std::string& file : files[picture]) {
            const ReferencePicture& decoded = MediaPicture(file);
            ASSERT_FALSE(decoded.rgba.empty())
                << file << " (\"" << picture << "\") cannot be read from the built media";
            for (const PicturePiece& piece : PiecesOfPicture(decoded)) {
                if (!Flat(piece, decoded) || AllowedFlat(file, piece))
                    continue;
                std::string drawnBy = *records.begin();
                if (records.size() > 1)
                    drawnBy += " and " + std::to_string(records.size() - 1) + " more records";
                ADD_FAILURE() << "\"" << picture << "\" (" << file << ") draws its piece " << piece.left << ","
                              << piece.top << " " << piece.Width() << "x" << piece.Height()
                              << " mostly in one coarse colour " << Hex(piece.colours.commonest) << ": "
                              << static_cast<int>(piece.colours.CommonestShare() * 100) << "% of its pixels; drawn in "
                              << drawnBy;
            }
        }
    }
}

namespace {

// A picture of that size painted by colourAt (0xRRGGBBAA, clear where its alpha is 0).
template <typename ColourAt> ReferencePicture PaintedPicture(int width, int height, ColourAt colourAt)
{
    ReferencePicture picture{width, height, Bytes(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                    static_cast<std::uint8_t>(colourAt(x, y) >> (24 - 8 * c));
    return picture;
}

std::uint32_t Grey(int level) { return static_cast<std::uint32_t>(level) * 0x01010100u | 0xFF; }

// A 64 x 64 picture whose box 8 to 56 either way is painted by inside.
template <typename Inside> ReferencePicture PaintedBox(Inside inside)
{
    return PaintedPicture(64, 64, [&](int x, int y) {
        return x >= 8 && x < 56 && y >= 8 && y < 56 ? inside(x, y) : 0u;
    });
}

// A backdrop whose columns left of plainColumns are one grey, the rest shaded.
ReferencePicture Backdrop(int plainColumns)
{
    return PaintedPicture(1280, 768, [&](int x, int y) {
        return x < plainColumns ? Grey(0x60) : Grey((x * 7 + y * 3) % 256);
    });
}

// Five strokes 2 px thick across a 64 x 64 picture and one down its left, joined.
ReferencePicture Fan()
{
    return PaintedPicture(64, 64, [](int x, int y) {
        const bool across = y >= 4 && (y - 4) % 12 < 2 && x >= 4 && x < 60;
        const bool down = x >= 4 && x < 6 && y >= 4 && y < 60;
        return across || down ? Grey(0x30) : 0u;
    });
}

struct SlabCase {
    const char* what;
    ReferencePicture picture;
    bool slab;
};

} // namespace

// The measure itself on pictures made here: a slab of one colour, dithered or graded
// through a step is told; shading, detail, a stroke and a chip are not.
TEST(DemoArtCuts, SlabsAreToldByTheirCoarseColours)
{
    const auto dither = [](std::uint32_t a, std::uint32_t b) {
        return PaintedBox([=](int x, int y) { return (x + y) % 2 ? a : b; });
    };
    const SlabCase cases[] = {
        {"a box of one brown", PaintedBox([](int, int) { return 0x8A5A2AFFu; }), true},
        {"a box dithered between two browns", dither(0x8A5A2AFF, 0x8C5C2CFF), true},
        {"a box dithered across a step's border", dither(Grey(0x7E), Grey(0x81)), true},
        {"a box graded through a step", PaintedBox([](int x, int) { return Grey(0x80 + (x - 8) / 4); }), true},
        {"a box shaded from dark to light", PaintedBox([](int x, int) { return Grey(0x20 + (x - 8) * 4); }), false},
        {"a box in stripes of four colours",
         PaintedBox([](int, int y) { return Grey(0x30 + 0x30 * (y / 6 % 4)); }), false},
        {"a box two fifths one colour, the rest shaded",
         PaintedBox([](int x, int) { return x < 27 ? Grey(0x40) : Grey(x * 4); }), false},
        {"a fan of thin strokes of one colour", Fan(), false},
        {"a chip of one colour",
         PaintedPicture(64, 64, [](int x, int y) { return x < 20 && y < 20 ? Grey(0x60) : 0u; }), false},
        {"a backdrop nine tenths one colour", Backdrop(1152), true},
        {"a backdrop showing its place", Backdrop(640), false},
    };
    for (const SlabCase& slab : cases) {
        const std::vector<PicturePiece> pieces = PiecesOfPicture(slab.picture);
        const bool found = std::any_of(pieces.begin(), pieces.end(), [&](const PicturePiece& piece) {
            return Flat(piece, slab.picture);
        });
        EXPECT_EQ(found, slab.slab) << slab.what;
    }
}
