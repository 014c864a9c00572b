// Every thing the game draws lies whole inside the cell of its picture that a draw shows: no
// pixel with some opacity on the cell's edge, where the thing would be cut off (a picture
// painted past its frame, a neighbour in a sheet reaching into the cell). Backdrops fill
// their cells by design, and so do the tiles, strips and plates that are laid edge to edge.
//
// The cells are those every draw record shows for single draws (a record sums a run of
// draws of one picture up with the mean of their cells, which names no cell): the game's
// own tests' records as well as the content's, so every sheet the game draws is seen. The
// content's records draw its pictures at their sizes. The game's other tests may give a
// picture a size of their own, which changes the cell a whole picture is drawn with but not
// a sheet's cells, which are set in pixels: so of their cells, one past the picture's edges
// is of a test's own picture, and one at the corner of a picture the records show no cell
// of away from its corner is the whole picture. A name several groups give pictures of
// their own is read in the group of the folder a record is named after (the fountain
// puzzle's record, puzzle/fountain/), and in all of them when it names none, where a cell
// counts as cut off only when it is in every one.
#include "content/inks.h"
#include "content/recordlines.h"
#include "support/contentlistings.h"
#include "support/image/imagefixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Cell {
    int left, top, right, bottom; // right and bottom past its last texel
    auto operator<=>(const Cell&) const = default;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Within(const Cell& other) const
    {
        return left >= other.left && top >= other.top && right <= other.right && bottom <= other.bottom;
    }
};

// "x,y" as two numbers; false for anything else.
bool ReadPair(const std::string& word, int& a, int& b)
{
    char comma = 0;
    std::istringstream in(word);
    return static_cast<bool>(in >> a >> comma >> b) && comma == ',' && in.peek() == EOF;
}

using CellRecords = std::map<Cell, std::set<std::string>>;
using PictureCells = std::map<std::string, CellRecords>; // by picture name

// The cells of each picture the draw records show drawn singly with some opacity, with the
// records that show them.
PictureCells CellsTheRecordsShow()
{
    PictureCells shown;
    ForEachRecordLine([&shown](const std::string& record, const std::string& line) {
        // "  <picture> <x,y> <x,y> cell <u,v> <u,v> c<r,g,b> a<alpha> ..."
        std::istringstream words(line);
        std::string picture, from, to, cell, cellFrom, cellTo, alpha;
        if (line.rfind("  ", 0) != 0 || !(words >> picture >> from >> to >> cell >> cellFrom >> cellTo) ||
            cell != "cell" || picture.rfind("test.", 0) == 0)
            return;
        while (words >> alpha && alpha.rfind('a', 0) != 0) {
        }
        Cell c{};
        int x = 0, y = 0;
        if (!ReadPair(from, x, y) || !ReadPair(cellFrom, c.left, c.top) || !ReadPair(cellTo, c.right, c.bottom) ||
            alpha.size() < 2 || std::stod(alpha.substr(1)) <= 0 || c.right <= c.left || c.bottom <= c.top)
            return;
        shown[picture][c].insert(record);
    });
    return shown;
}

bool OfTheContent(const std::string& record) { return record.starts_with("content/"); }

// The cell of a picture of that size that the game draws where a record shows cell (none:
// a test's own picture); sheet: the records show a cell of the picture away from its
// corner.
std::optional<Cell> CellTheGameDraws(const Cell& cell, const std::string& record, bool sheet, int width, int height)
{
    const Cell whole{0, 0, width, height};
    if (OfTheContent(record))
        return cell;
    if (!cell.Within(whole))
        return std::nullopt;
    return sheet ? cell : whole;
}

// Of the files a picture's name is given in by several groups, the one in the folder a
// record is named after, the longest such when several are; all of them when the record
// is named after none.
std::vector<std::string> FilesOfRecord(const std::set<std::string>& files, const std::string& record)
{
    const std::string stem = std::filesystem::path(record).stem().string();
    std::string found, foundFolder;
    for (const std::string& file : files) {
        const std::string folder = std::filesystem::path(file).parent_path().filename().string();
        if (!folder.empty() && stem.starts_with(folder) && folder.size() > foundFolder.size())
            found = file, foundFolder = folder;
    }
    return found.empty() ? std::vector<std::string>(files.begin(), files.end()) : std::vector<std::string>{found};
}

// Pixels of the picture with some opacity on the cell's edge.
int OpaqueOnEdge(const ReferencePicture& picture, const Cell& cell)
{
    const auto opaque = [&picture](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
               picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] > 0;
    };
    int onEdge = 0;
    for (int x = cell.left; x < cell.right; ++x)
        onEdge += opaque(x, cell.top) + (cell.Height() > 1 && opaque(x, cell.bottom - 1));
    for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
        onEdge += opaque(cell.left, y) + (cell.Width() > 1 && opaque(cell.right - 1, y));
    return onEdge;
}

// The pictures whose cells are filled to their edges by design, and why: a file's cells
// within the box (all of them without one); a name ending in '/' stands for every picture
// in that folder.
struct FilledByDesign {
    const char* file;
    std::optional<Cell> box;
    const char* why;
};
const FilledByDesign filledByDesign[] = {
    {"fonts/", {}, "a glyph's cell is the box round its ink"},
    {"cave/flash.png", {}, "the cave explosion's flash, stretched white over the whole screen"},
    {"enchantress/damage.png", {}, "the red wash stretched over the whole screen when the enchantress strikes"},
    {"castle/foyer/shadow.png", {}, "the foyer's darkness, stretched over the whole screen until its lamps are lit"},
    {"ambient/spiderling_thread.png", {}, "a spiderling's thread, a strip stretched from its anchor to the spiderling"},
    {"village/well_inside.png", {}, "the well's view, filling its close-up's window to the frame"},
    {"tavern/blunderbuss.png", {}, "the blunderbuss's case, filling its close-up's window to the frame"},
    {"ui/hint_border1.png", {}, "a help box's corners, laid edge to edge with its sides"},
    {"ui/hint_border2.png", {}, "a help box's corners, laid edge to edge with its sides"},
    {"ui/hint_edge1.png", {}, "a help box's sides, laid edge to edge with its corners"},
    {"ui/hint_edge2.png", {}, "a help box's sides, laid edge to edge with its corners"},
    {"ui/hint_ribbon.png", {}, "a ribbon's texture, stretched in slices laid end to end along its streak"},
    {"ambient/lightning3.png", {}, "a bolt's glow, its strips laid end to end along the bolt"},
    {"ui/viewport_tutorial.png", {}, "the spotlight's card, the screen round it filled in its own colour"},
    {"startup/lumenwaylogo_back.png", {}, "the studio logo's backdrop, stretched over the screen"},
    {"demo/apple.png", {}, "the search's pop cuts the apple to its mask's tight box"},
    {"cliff/mountain.png", {}, "the mountains, a range as wide as the screen, laid along its foot"},
    {"coldpass/bridgemask.png", {}, "the cold pass's rock spur, a cut of the backdrop over the bridge's debris"},
    {"puzzle/icedoor/doormask.png", {}, "the wall the ice door slides behind, a cut of the backdrop"},
    {"puzzle/icedoor/door.png", {}, "the ice door, filling its doorway to the frame"},
    {"puzzle/zeppelin/cover0.png", {}, "the canvas sheet over the engine's frame, its hem on the frame's edge"},
    {"puzzle/toymaker/cover.png", {}, "the shutter, filling the cabinet's opening to its frame as it rolls"},
    {"puzzle/robotdog/lid.png", {}, "the robot dog's lid, a plate filling the compartment's opening, open and shut"},
    {"puzzle/robotdogparts/fixed2.png", {}, "the far front leg's top, hidden under the body drawn over it"},
    {"puzzle/robotdogparts/fixed4.png", {}, "the dog's body, its chalked places running on to the board's"},
    {"puzzle/cottagechest/tiles.png", {}, "the chest's tiles, cut from one picture and laid edge to edge"},
    {"puzzle/phoenix/shardbook.png", {}, "the storybook, its leather cover the picture's edge"},
    {"puzzle/phoenix/shardbookpages.png", {}, "a storybook's page, paper to its edges, laid on the book's paper"},
    {"puzzle/toyshelf/glass.png", {}, "the toy shelf's glass, cut to what stays in its frame as it slides open"},
    {"townsquare/demon.png", {}, "the demon statue's foot, standing on the pedestal the backdrop draws under it"},
    {"ui/gameguide_help.png", {}, "the guide's help page, paper to its edges, laid on the guide's paper"},
    {"ui/gameguide.png", Cell{0, 0, 1024, 856}, "the guide's book as tall as the screen, and its tabs side by side"},
    {"ui/map.png", Cell{0, 0, 1024, 608}, "the map's page, paper to its edges"},
    {"ui/profiles.png", Cell{0, 0, 1024, 576}, "the profiles' panel, a plate filling the screen's middle"},
    {"ui/profiles.png", Cell{0, 640, 384, 760}, "a profile's row, its box filling the row"},
    {"ui/profiles.png", Cell{0, 896, 224, 1004}, "the Accept and Cancel buttons, plates filling their cells"},
    {"ui/inventory.png", Cell{160, 0, 1024, 128}, "the bar's plate, laid across the screen's foot"},
    {"ui/dialog.png", Cell{0, 928, 672, 1024}, "a button's caps and middle, laid edge to edge into its frame"},
    {"ui/dialog.png", Cell{512, 192, 640, 224}, "the tutorial's answer face, opaque over the answer's whole hit area"},
};

bool FilledOnPurpose(const std::string& file, const Cell& cell)
{
    return std::any_of(std::begin(filledByDesign), std::end(filledByDesign), [&](const FilledByDesign& filled) {
        const std::string name = filled.file;
        const bool named = name.ends_with('/') ? file.starts_with(name) : file == name;
        return named && (!filled.box || cell.Within(*filled.box));
    });
}

// A cell a record shows cut off: its picture, the file and the cell read in it, and the
// pixels with some opacity on its edge.
struct CutCell {
    std::string picture, file, record;
    Cell cell;
    int onEdge;
};

// The cells the records show cut off, each picture read through pictureOf.
std::vector<CutCell> CutCells(const PictureCells& shown, const std::map<std::string, std::set<std::string>>& files,
                              const std::function<const ReferencePicture&(const std::string&)>& pictureOf)
{
    // Each cell a record shows, by the files it may be read in, and the pictures' sheets.
    std::map<std::tuple<std::string, std::string, Cell>, std::vector<std::string>> readIn;
    std::map<std::pair<std::string, std::string>, bool> sheet; // by picture and file
    for (const auto& [picture, recorded] : shown) {
        const auto named = files.find(picture);
        if (named == files.end())
            continue;
        for (const auto& [cell, records] : recorded)
            for (const std::string& record : records)
                for (const std::string& file : FilesOfRecord(named->second, record)) {
                    readIn[{picture, record, cell}].push_back(file);
                    sheet[{picture, file}] |= cell.left != 0 || cell.top != 0;
                }
    }
    std::vector<CutCell> cut;
    for (const auto& [shownCell, candidates] : readIn) {
        const auto& [picture, record, cell] = shownCell;
        std::optional<CutCell> first;
        int read = 0, cutIn = 0;
        for (const std::string& file : candidates) {
            const ReferencePicture& decoded = pictureOf(file);
            if (decoded.rgba.empty()) {
                ADD_FAILURE() << file << " (\"" << picture << "\") cannot be read from the built media";
                continue;
            }
            const std::optional<Cell> drawn =
                CellTheGameDraws(cell, record, sheet[{picture, file}], decoded.width, decoded.height);
            if (!drawn)
                continue;
            ++read;
            const bool backdrop = decoded.width >= 1280 && decoded.height >= 768 &&
                                  *drawn == Cell{0, 0, decoded.width, decoded.height};
            const int onEdge = backdrop || FilledOnPurpose(file, *drawn) ? 0 : OpaqueOnEdge(decoded, *drawn);
            if (onEdge == 0)
                continue;
            ++cutIn;
            if (!first)
                first = CutCell{picture, file, record, *drawn, onEdge};
        }
        if (first && cutIn == read)
            cut.push_back(*first);
    }
    return cut;
}

} // namespace

TEST(DemoArtCells, EveryThingLiesWholeInsideItsCell)
{
    const PictureCells shown = CellsTheRecordsShow();
    ASSERT_GT(shown.size(), 200u) << "the draw records show too few of the demo's pictures";
    std::map<std::string, std::set<std::string>> files;
    for (const ContentListing& listing : ContentListings())
        if ((listing.type == "texture" || listing.type == "image") && !listing.file.empty())
            files[listing.name].insert(listing.file);
    std::set<std::tuple<std::string, Cell>> told; // a cell many records show is told once
    for (const CutCell& cut : CutCells(shown, files, MediaPicture)) {
        if (!told.insert({cut.file, cut.cell}).second)
            continue;
        const ReferencePicture& decoded = MediaPicture(cut.file);
        ADD_FAILURE() << "\"" << cut.picture << "\" (" << cut.file << ", " << decoded.width << "x" << decoded.height
                      << ") has " << cut.onEdge << " pixels with some opacity on the edge of its cell " << cut.cell.left
                      << "," << cut.cell.top << " " << cut.cell.Width() << "x" << cut.cell.Height() << "; drawn in "
                      << cut.record;
    }
}

namespace {

// A 64 x 32 sheet of two 32 x 32 cells, each a blot 20 wide in its middle; the first blot
// reaching across its cell's right edge into the second when told.
ReferencePicture SheetOfTwo(bool blotAcross)
{
    ReferencePicture sheet{64, 32, Bytes(64 * 32 * 4)};
    for (int y = 6; y < 26; ++y)
        for (int x = 0; x < 64; ++x) {
            const int within = x % 32;
            const bool blot = (within >= 6 && within < 26) || (blotAcross && x >= 6 && x < 40);
            if (blot)
                sheet.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4 + 3] = 255;
        }
    return sheet;
}

struct CellCase {
    const char* what;
    std::string record;
    std::vector<Cell> cells;
    bool blotAcross;
    bool cut;
};

} // namespace

// The rule on a sheet made here, drawn only by one of the game's own tests: a blot across its
// cell's edge is told; a whole picture a test draws at a smaller size is read as the whole
// picture, and a cell past the picture's edges is a test's own.
TEST(DemoArtCells, CellsOfEverySheetAreRead)
{
    const ReferencePicture clean = SheetOfTwo(false), across = SheetOfTwo(true);
    const std::string ofATest = "Game/effects/records/sparks.draws", ofTheContent = "content/records/sparks.draws";
    const Cell first{0, 0, 32, 32}, second{32, 0, 64, 32};
    const CellCase cases[] = {
        {"a sheet's cells, their blots inside", ofATest, {first, second}, false, false},
        {"a sheet's cells, a blot across an edge", ofATest, {first, second}, true, true},
        {"its second cell alone, a blot reaching into it", ofATest, {second}, true, true},
        {"the whole picture at a test's smaller size", ofATest, {{0, 0, 32, 16}}, true, false},
        {"a cell past the picture's edges", ofATest, {{48, 0, 80, 32}}, true, false},
        {"the content's own record, its corner cell exact", ofTheContent, {first}, true, true},
    };
    const std::map<std::string, std::set<std::string>> files{{"test.sheet", {"test/sheet.png"}}};
    for (const CellCase& c : cases) {
        PictureCells shown;
        for (const Cell& cell : c.cells)
            shown["test.sheet"][cell].insert(c.record);
        const ReferencePicture& picture = c.blotAcross ? across : clean;
        const std::vector<CutCell> cut = CutCells(shown, files, [&](const std::string&) -> const ReferencePicture& {
            return picture;
        });
        EXPECT_EQ(!cut.empty(), c.cut) << c.what;
    }
}

// A name several groups give pictures of their own: a record named after one group's
// folder reads that group's picture; a record named after none counts a cell cut off only
// where it is in every group's picture.
TEST(DemoArtCells, ANameOfSeveralGroupsIsReadInTheRecordsGroup)
{
    const ReferencePicture clean = SheetOfTwo(false), across = SheetOfTwo(true);
    const std::map<std::string, std::set<std::string>> files{
        {"test.sheet", {"puzzle/plain/sheet.png", "puzzle/blotted/sheet.png"}}};
    const auto pictureOf = [&](const std::string& file) -> const ReferencePicture& {
        return file.find("blotted") != std::string::npos ? across : clean;
    };
    const struct {
        const char* record;
        bool cut;
    } cases[] = {
        {"Game/puzzles/records/plainpuzzle.draws", false},
        {"Game/puzzles/records/blottedpuzzle.draws", true},
        {"Game/puzzles/records/otherpuzzle.draws", false},
    };
    for (const auto& c : cases) {
        PictureCells shown;
        shown["test.sheet"][{32, 0, 64, 32}].insert(c.record);
        EXPECT_EQ(!CutCells(shown, files, pictureOf).empty(), c.cut) << c.record;
    }
}
