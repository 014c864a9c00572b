// No picture the game draws shows a slab where a picture is meant: a piece of one flat
// colour (the hint mirror's lock as a grey rectangle, the cottage's phoenix as a white
// bird-shape), or a piece most of which is one colour (a door of one brown with a knob);
// and a backdrop that fills the screen shows its place, not one colour with a few things
// on it.
//
// The pictures are those the draw records show with some opacity. A record writes a run
// of draws of one picture (a particle group, the mirror's pieces) as one line with the
// mean of their cells, so the cuts themselves are taken from the pictures: every cut
// keeps a clear ring round it, and a piece is what touches within such a ring.
#include "content/inks.h"
#include "content/recordlines.h"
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
// Smaller than this either way, a piece is a chip, a spark or a dot, not a picture.
constexpr int smallestPicture = 24;
// A piece filling this share of its box is a plain box.
constexpr double boxFill = 0.9;
// A silhouette of this many pixels shows its flatness.
constexpr int largeSilhouette = 8000;
// Opacities this far apart (of 255) still read as one flat fill.
constexpr int flatOpacities = 64;
// A piece whose commonest colour (with its opacity) covers more than this share of it
// reads as a slab.
constexpr double mostlyOneColour = 0.5;
// A backdrop whose commonest colour covers more than this share of it shows no place.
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

// Pixels of a picture with some opacity that touch (eight ways), ringed by clear ones, and
// the colour most of them share when one covers more than half of them (else any).
struct Piece {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom past its last pixel
    int pixels = 0;
    std::uint32_t colour = 0; // 0xRRGGBBAA, the one most of its pixels have
    int colourPixels = 0;     // how many have it
    int lowestOpacity = 255, highestOpacity = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    double ColourShare() const { return static_cast<double>(colourPixels) / pixels; }

    // A backdrop: the whole of a picture that fills the screen.
    bool Backdrop(const ReferencePicture& picture) const
    {
        return picture.width >= backdropWidth && picture.height >= backdropHeight && pixels == picture.width * picture.height;
    }

    bool Flat(const ReferencePicture& picture) const
    {
        if (Backdrop(picture))
            return ColourShare() > backdropOneColour;
        if (Width() < smallestPicture || Height() < smallestPicture)
            return false;
        const bool oneColour = colourPixels == pixels && highestOpacity - lowestOpacity <= flatOpacities;
        const bool plainBox = pixels >= boxFill * Width() * Height();
        return (oneColour && (plainBox || pixels >= largeSilhouette)) || ColourShare() > mostlyOneColour;
    }
};

// A row's stretch of pixels with some opacity, and the stretch it is joined to.
struct PieceRun {
    int y, left, right;
    std::size_t joinedTo;
};

// The picture's pieces: each row's runs of pixels with some opacity, joined with the runs
// of the row above that touch them. A piece's commonest colour is found by a vote over its
// pixels (a colour that covers more than half of them wins it), then counted.
std::vector<Piece> PiecesOfPicture(const ReferencePicture& picture)
{
    const auto pixelAt = [&picture](int x, int y) {
        return &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    };
    const auto colourAt = [&pixelAt](int x, int y) {
        const std::uint8_t* pixel = pixelAt(x, y);
        return static_cast<std::uint32_t>(pixel[0]) << 24 | pixel[1] << 16 | pixel[2] << 8 | pixel[3];
    };
    std::vector<PieceRun> runs;
    const auto root = [&runs](std::size_t run) {
        while (runs[run].joinedTo != run)
            run = runs[run].joinedTo = runs[runs[run].joinedTo].joinedTo;
        return run;
    };
    std::size_t aboveFrom = 0, aboveTo = 0; // the runs of the row above
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t rowFrom = runs.size();
        for (int x = 0; x < picture.width;) {
            if (pixelAt(x, y)[3] == 0) {
                ++x;
                continue;
            }
            PieceRun run{y, x, x, runs.size()};
            while (x < picture.width && pixelAt(x, y)[3] != 0)
                ++x;
            run.right = x;
            runs.push_back(run);
            for (std::size_t upper = aboveFrom; upper < aboveTo; ++upper)
                if (runs[upper].left <= run.right && run.left <= runs[upper].right)
                    runs[root(upper)].joinedTo = root(runs.size() - 1);
        }
        aboveFrom = rowFrom;
        aboveTo = runs.size();
    }
    std::map<std::size_t, Piece> pieces; // by root run
    std::map<std::size_t, int> votes;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const PieceRun& run = runs[r];
        const std::size_t at = root(r);
        const auto [found, fresh] = pieces.try_emplace(at, Piece{run.left, run.y, run.right, run.y + 1});
        Piece& piece = found->second;
        int& vote = votes[at];
        piece.left = std::min(piece.left, run.left), piece.right = std::max(piece.right, run.right);
        piece.top = std::min(piece.top, run.y), piece.bottom = std::max(piece.bottom, run.y + 1);
        piece.pixels += run.right - run.left;
        for (int x = run.left; x < run.right; ++x) {
            const std::uint32_t colour = colourAt(x, run.y);
            piece.lowestOpacity = std::min<int>(piece.lowestOpacity, static_cast<int>(colour & 0xFF));
            piece.highestOpacity = std::max<int>(piece.highestOpacity, static_cast<int>(colour & 0xFF));
            if (vote == 0)
                piece.colour = colour;
            vote += piece.colour == colour ? 1 : -1;
        }
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
        Piece& piece = pieces[root(r)];
        for (int x = runs[r].left; x < runs[r].right; ++x)
            piece.colourPixels += colourAt(x, runs[r].y) == piece.colour ? 1 : 0;
    }
    std::vector<Piece> all;
    for (const auto& [run, piece] : pieces)
        all.push_back(piece);
    return all;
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
    {"glade/shadow1.png", {}, "the leprechaun's shadow, hiding"},
    {"glade/shadow2.png", {}, "the leprechaun's shadow, hiding"},
    {"glade/shadow5.png", {}, "the leprechaun's shadow, hiding"},
    {"throne/giantspider.png", std::pair{582, 930}, "the giant spider's shadow on the floor"},
    {"puzzle/fountain/shadow.png", {}, "the darkening laid over a stone as it sinks"},
    {"ui/journal.png", std::pair{0, 0}, "the journal's pages, plain paper under their texts, corners and folds"},
    {"ui/inventory.png", std::pair{160, 0}, "the bar's dark plate, plain under the search list and its glows"},
    {"ui/inventory.png", std::pair{471, 155}, "the mirror glint's bed, all but clear"},
    {"puzzle/spidercave/shadow.png", {}, "a spider's shadow on the cave's floor"},
    {"ui/profiles.png", std::pair{0, 704}, "the profile row's box while it is pointed at, filled behind the name"},
};

bool AllowedFlat(const std::string& file, const Piece& piece)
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
    const std::map<std::string, std::set<std::string>> shown = PicturesTheRecordsShow();
    ASSERT_GT(shown.size(), 200u) << "the draw records show too few of the demo's pictures";
    std::map<std::string, std::set<std::string>> files;
    for (const ContentListing& listing : ContentListings())
        if ((listing.type == "texture" || listing.type == "image") && !listing.file.empty())
            files[listing.name].insert(listing.file);
    for (const auto& [picture, records] : shown) {
        if (files[picture].empty())
            ADD_FAILURE() << "\"" << picture << "\", which a record shows, is no picture of the content";
        for (const std::string& file : files[picture]) {
            const ReferencePicture& decoded = MediaPicture(file);
            ASSERT_FALSE(decoded.rgba.empty()) << file << " (\"" << picture << "\") cannot be read from the built media";
            for (const Piece& piece : PiecesOfPicture(decoded)) {
                if (!piece.Flat(decoded) || AllowedFlat(file, piece))
                    continue;
                std::string drawnBy = *records.begin();
                if (records.size() > 1)
                    drawnBy += " and " + std::to_string(records.size() - 1) + " more records";
                ADD_FAILURE() << "\"" << picture << "\" (" << file << ") draws its piece " << piece.left << ","
                              << piece.top << " " << piece.Width() << "x" << piece.Height() << " mostly in one flat colour "
                              << Hex(piece.colour) << ": " << piece.colourPixels * 100 / piece.pixels
                              << "% of its pixels (opacity " << piece.lowestOpacity << " to " << piece.highestOpacity
                              << "), filling " << piece.pixels * 100 / (piece.Width() * piece.Height())
                              << "% of its box; drawn in " << drawnBy;
            }
        }
    }
}
