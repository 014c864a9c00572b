// Every thing the game draws lies whole inside the cell of its picture that a draw shows: no
// pixel with some opacity on the cell's edge, where the thing would be cut off (a picture
// painted past its frame, a neighbour in a sheet reaching into the cell). Backdrops fill
// their cells by design, and so do the tiles and strips that are laid edge to edge.
//
// The cells are those the draw records show for single draws (a record sums a run of
// draws of one picture up with the mean of their cells, which names no cell): a whole
// picture drawn anywhere, and the cells the records of the demo's own content show (the
// game's other tests draw pictures of their own sizes under the content's names).
#include "content/inks.h"
#include "content/recordlines.h"
#include "support/contentlistings.h"
#include "support/image/imagefixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Cell {
    int left, top, right, bottom; // right and bottom past its last texel
    auto operator<=>(const Cell&) const = default;
};

// "x,y" as two numbers; false for anything else.
bool ReadPair(const std::string& word, int& a, int& b)
{
    char comma = 0;
    std::istringstream in(word);
    return static_cast<bool>(in >> a >> comma >> b) && comma == ',' && in.peek() == EOF;
}

// The cells of each picture the draw records show drawn singly with some opacity, with the
// records that show them.
std::map<std::string, std::map<Cell, std::set<std::string>>> CellsTheRecordsShow()
{
    std::map<std::string, std::map<Cell, std::set<std::string>>> shown;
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

// The pictures whose cells are filled to their edges by design, and why; a name ending in
// '/' stands for every picture in that folder.
struct FilledByDesign {
    const char* file;
    const char* why;
};
const FilledByDesign filledByDesign[] = {
    {"fonts/", "a glyph's cell is the box round its ink"},
    {"cave/flash.png", "the cave explosion's flash, stretched white over the whole screen"},
    {"enchantress/damage.png", "the red wash stretched over the whole screen when the enchantress strikes"},
    {"castle/foyer/shadow.png", "the foyer's darkness, stretched over the whole screen until its lamps are lit"},
    {"ambient/spiderling_thread.png", "a spiderling's thread, a strip stretched from its anchor to the spiderling"},
    {"village/well_inside.png", "the well's view, filling its close-up's window to the frame"},
    {"tavern/blunderbuss.png", "the blunderbuss's case, filling its close-up's window to the frame"},
    {"ui/hint_border1.png", "a help box's corners, laid edge to edge with its sides"},
    {"ui/hint_border2.png", "a help box's corners, laid edge to edge with its sides"},
    {"ui/hint_edge1.png", "a help box's sides, laid edge to edge with its corners"},
    {"ui/hint_edge2.png", "a help box's sides, laid edge to edge with its corners"},
    {"ui/viewport_tutorial.png", "the spotlight's card, the screen round it filled in its own colour"},
    {"startup/lumenwaylogo_back.png", "the studio logo's backdrop, stretched over the screen"},
    {"demo/apple.png", "the search's pop cuts the apple to its mask's tight box"},
};

bool FilledOnPurpose(const std::string& file)
{
    return std::any_of(std::begin(filledByDesign), std::end(filledByDesign), [&file](const FilledByDesign& filled) {
        const std::string name = filled.file;
        return name.ends_with('/') ? file.rfind(name, 0) == 0 : file == name;
    });
}

} // namespace

TEST(DemoArtCells, EveryThingLiesWholeInsideItsCell)
{
    const auto shown = CellsTheRecordsShow();
    ASSERT_GT(shown.size(), 100u) << "the draw records show too few of the demo's pictures";
    std::map<std::string, std::set<std::string>> files;
    for (const ContentListing& listing : ContentListings())
        if ((listing.type == "texture" || listing.type == "image") && !listing.file.empty())
            files[listing.name].insert(listing.file);
    for (const auto& [picture, cells] : shown)
        for (const std::string& file : files[picture]) {
            if (FilledOnPurpose(file))
                continue;
            const ReferencePicture& decoded = MediaPicture(file);
            ASSERT_FALSE(decoded.rgba.empty()) << file << " (\"" << picture << "\") cannot be read from the built media";
            const bool backdrop = decoded.width >= 1280 && decoded.height >= 768;
            for (const auto& [cell, records] : cells) {
                const bool whole = cell == Cell{0, 0, decoded.width, decoded.height};
                const bool ofTheContent = std::any_of(records.begin(), records.end(), [](const std::string& record) {
                    return record.rfind("content/", 0) == 0;
                });
                if ((backdrop && whole) || !(whole || ofTheContent))
                    continue;
                const Cell inside{std::max(cell.left, 0), std::max(cell.top, 0), std::min(cell.right, decoded.width),
                                  std::min(cell.bottom, decoded.height)};
                int onEdge = 0;
                for (int y = inside.top; y < inside.bottom; ++y)
                    for (int x = inside.left; x < inside.right; ++x) {
                        const bool edge = x == cell.left || y == cell.top || x == cell.right - 1 || y == cell.bottom - 1;
                        if (edge && decoded.rgba[(static_cast<std::size_t>(y) * decoded.width + x) * 4 + 3] > 0)
                            ++onEdge;
                    }
                if (onEdge == 0)
                    continue;
                ADD_FAILURE() << "\"" << picture << "\" (" << file << ", " << decoded.width << "x" << decoded.height
                              << ") has " << onEdge << " pixels with some opacity on the edge of its cell " << cell.left
                              << "," << cell.top << " " << cell.right - cell.left << "x" << cell.bottom - cell.top
                              << "; drawn in " << *records.begin();
            }
        }
}
