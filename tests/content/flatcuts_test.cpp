// No picture the game draws shows a piece of one flat colour where a picture is meant: a
// plain box, or a silhouette large enough that its flatness shows (the hint mirror's lock
// as a grey rectangle, the cottage's phoenix as a white bird-shape).
//
// The pictures are those the draw records show with some opacity. A record writes a run
// of draws of one picture (a particle group, the mirror's pieces) as one line with the
// mean of their cells, so the cuts themselves are taken from the pictures: every cut
// keeps a clear ring round it, and a piece is what touches within such a ring.
#include "content/inks.h"
#include "support/contentlistings.h"
#include "support/image/imagefixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Smaller than this either way, a piece is a chip, a spark or a dot, not a picture.
constexpr int smallestPicture = 24;
// A piece filling this share of its box is a plain box.
constexpr double boxFill = 0.9;
// A silhouette of this many pixels shows its flatness.
constexpr int largeSilhouette = 8000;
// Opacities this far apart (of 255) still read as one flat fill.
constexpr int flatOpacities = 64;

// The pictures the draw records show with some opacity (a test's own "test.*" aside), each
// with the records that show it, by their paths below the tests' folder.
std::map<std::string, std::set<std::string>> PicturesTheRecordsShow()
{
    std::map<std::string, std::set<std::string>> shown;
    const std::filesystem::path tests(TESTS_SOURCE_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tests)) {
        if (entry.path().extension() != ".draws")
            continue;
        const std::string record = entry.path().lexically_relative(tests).generic_string();
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            // A draw or a run of draws: its picture first, its mean alpha as "a<alpha>".
            std::istringstream words(line);
            std::string picture, word;
            if (line.rfind("  ", 0) != 0 || !(words >> picture) || picture == "view" || picture == "mixed" ||
                picture.rfind("test.", 0) == 0)
                continue;
            double alpha = 0;
            while (words >> word)
                if (word.size() > 1 && word[0] == 'a' && std::isdigit(static_cast<unsigned char>(word[1])))
                    alpha = std::stod(word.substr(1));
            if (alpha > 0)
                shown[picture].insert(record);
        }
    }
    return shown;
}

// Pixels of a picture with some opacity that touch (eight ways), ringed by clear ones.
struct Piece {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom past its last pixel
    int pixels = 0;
    bool oneColour = true;
    std::uint32_t colour = 0; // 0xRRGGBB
    int lowestOpacity = 255, highestOpacity = 0;

    void Take(const Piece& other)
    {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
        pixels += other.pixels;
        oneColour = oneColour && other.oneColour && colour == other.colour;
        lowestOpacity = std::min(lowestOpacity, other.lowestOpacity);
        highestOpacity = std::max(highestOpacity, other.highestOpacity);
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    bool Flat() const
    {
        const bool plainBox = pixels >= boxFill * Width() * Height();
        return oneColour && highestOpacity - lowestOpacity <= flatOpacities && Width() >= smallestPicture &&
               Height() >= smallestPicture && (plainBox || pixels >= largeSilhouette);
    }
};

// The picture's pieces: each row's runs of pixels with some opacity, joined with the runs
// of the row above that touch them.
std::vector<Piece> PiecesOfPicture(const ReferencePicture& picture)
{
    std::vector<Piece> runs;
    std::vector<std::size_t> joinedTo; // each run's union-find parent
    const auto root = [&joinedTo](std::size_t run) {
        while (joinedTo[run] != run)
            run = joinedTo[run] = joinedTo[joinedTo[run]];
        return run;
    };
    std::vector<std::size_t> above, here; // the runs of the row above and of this row
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = &picture.rgba[static_cast<std::size_t>(y) * picture.width * 4];
        here.clear();
        for (int x = 0; x < picture.width;) {
            if (row[x * 4 + 3] == 0) {
                ++x;
                continue;
            }
            const std::uint8_t* first = &row[x * 4];
            Piece run;
            run.left = x;
            run.top = y;
            run.bottom = y + 1;
            run.colour = static_cast<std::uint32_t>(first[0]) << 16 | first[1] << 8 | first[2];
            for (; x < picture.width && row[x * 4 + 3] != 0; ++x) {
                const std::uint8_t* pixel = &row[x * 4];
                run.oneColour = run.oneColour && pixel[0] == first[0] && pixel[1] == first[1] && pixel[2] == first[2];
                run.lowestOpacity = std::min<int>(run.lowestOpacity, pixel[3]);
                run.highestOpacity = std::max<int>(run.highestOpacity, pixel[3]);
            }
            run.right = x;
            run.pixels = run.right - run.left;
            const std::size_t index = runs.size();
            runs.push_back(run);
            joinedTo.push_back(index);
            here.push_back(index);
            for (std::size_t upper : above)
                if (runs[upper].left <= run.right && run.left <= runs[upper].right)
                    joinedTo[root(upper)] = root(index);
        }
        above.swap(here);
    }
    std::map<std::size_t, Piece> pieces;
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const auto [found, fresh] = pieces.try_emplace(root(run), runs[run]);
        if (!fresh)
            found->second.Take(runs[run]);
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
    {"extras/background.png", {}, "the extras screen's backdrop, plain behind the books"},
    {"startup/lumenwaylogo_back.png", {}, "the studio logo's backdrop, plain behind the letters"},
    {"title/panel2.png", {}, "the title's night sky, behind the moon, the hills and the town"},
    {"enchantress/null.png", {}, "the portal's bands before a portal gives them a picture"},
    {"cave/flash.png", {}, "the cave explosion's flash, laid white over the whole screen"},
    {"enchantress/damage.png", {}, "the red wash over the whole screen when the enchantress strikes"},
    {"castle/foyer/shadow.png", {}, "the foyer's darkness over the whole screen until its lamps are lit"},
    {"glade/shadow1.png", {}, "the leprechaun's shadow, hiding"},
    {"glade/shadow2.png", {}, "the leprechaun's shadow, hiding"},
    {"glade/shadow5.png", {}, "the leprechaun's shadow, hiding"},
    {"throne/giantspider.png", std::pair{582, 930}, "the giant spider's shadow on the floor"},
    {"puzzle/icedoor/doormask.png", {}, "the ice door's wall, laid over the door in the backdrop's own colour"},
    {"puzzle/robotdog/tailmask.png", {}, "the robot dog's tail slot, covered in the backdrop's own colour"},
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
    char text[8];
    std::snprintf(text, sizeof text, "%06X", colour);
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
    for (const auto& [picture, records] : shown)
        for (const std::string& file : files[picture]) {
            const std::string bytes = ReadMedia(file);
            const std::optional<ReferencePicture> decoded = DecodeWithReference(Bytes(bytes.begin(), bytes.end()));
            ASSERT_TRUE(decoded) << file << " (\"" << picture << "\") cannot be read from the built media";
            for (const Piece& piece : PiecesOfPicture(*decoded)) {
                if (!piece.Flat() || AllowedFlat(file, piece))
                    continue;
                std::string drawnBy;
                for (const std::string& record : records)
                    drawnBy += (drawnBy.empty() ? "" : ", ") + record;
                ADD_FAILURE() << "\"" << picture << "\" (" << file << ") draws its piece " << piece.left << ","
                              << piece.top << " " << piece.Width() << "x" << piece.Height() << " as one flat colour "
                              << Hex(piece.colour) << " (opacity " << piece.lowestOpacity << " to "
                              << piece.highestOpacity << "), "
                              << piece.pixels * 100 / (piece.Width() * piece.Height()) << "% of its box; drawn in "
                              << drawnBy;
            }
        }
}
