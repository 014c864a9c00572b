// The things that stand in the places (a statue, a bed, a doorway, a window, a creature)
// are drawn, not flat boxes painted into the backdrop.
#include "content/inks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Each picture, over the part where the thing stands, holds three colours at least (a flat
// box holds one, a box on a plain ground two).
TEST(PlaceThings, DrawnNotFlatBoxes)
{
    // Each row pairs a label for failure messages with a picture's path and a rectangle in that
    // picture's own pixels, x and y being its top-left corner. Keep a rectangle tight on its
    // thing: textured ground taken in with it adds colours of its own and could carry a flat box
    // past the bound. In a sheet the rectangle also picks the frame: the three enchantress rows
    // use the same 120 by 300 box, moved by 512 across (196 to 708) or down (180 to 692). The
    // array takes its length from the rows, so a new thing needs only a new row.
    const struct {
        const char* what;
        const char* picture;
        int x, y, width, height;
    } things[] = {
        {"cave: the way out", "cave/background.png", 560, 530, 160, 80},
        {"the prisoner's ghost (canopy, cave, courtyard, throne room)", "varrok/ghost.png", 78, 180, 100, 180},
        {"cottage garden: the statue", "cottagegarden/background.png", 322, 200, 50, 140},
        {"cottage garden: the way back", "cottagegarden/background.png", 150, 260, 140, 220},
        {"bedroom: the bed", "castle/bedroom/background.png", 760, 300, 400, 200},
        {"bedroom: the first candle", "castle/bedroom/background.png", 140, 462, 20, 46},
        {"bedroom: the second candle", "castle/bedroom/background.png", 362, 451, 16, 29},
        {"bedroom: the way back", "castle/bedroom/background.png", 390, 40, 110, 120},
        {"throne room: the left banner", "throne/background.png", 380, 60, 80, 200},
        {"throne room: the right banner", "throne/background.png", 820, 60, 80, 200},
        {"throne room: the throne", "throne/background.png", 560, 160, 160, 170},
        {"throne room: the way down to the foyer", "throne/background.png", 1010, 480, 120, 100},
        {"throne close-up: the banner", "throne/varrokzoom.png", 0, 0, 120, 500},
        {"throne close-up: the throne", "throne/varrokzoom.png", 380, 40, 520, 560},
        {"foyer: the way back", "castle/foyer/background.png", 390, 40, 110, 120},
        {"foyer: the way on", "castle/foyer/background.png", 1010, 120, 120, 120},
        {"dining room: the way back", "castle/diningroom/background.png", 150, 260, 140, 160},
        {"dining room: the way on", "castle/diningroom/background.png", 1010, 120, 120, 120},
        {"dining room: the fireplace", "castle/diningroom/background.png", 120, 434, 140, 46},
        {"dining room: the table", "castle/diningroom/background.png", 440, 440, 400, 60},
        {"jewelry room: the way back", "castle/jewelryroom/background.png", 150, 260, 140, 220},
        {"jewelry room: the way on", "castle/jewelryroom/background.png", 1010, 120, 120, 120},
        {"jewelry room: the left case", "castle/jewelryroom/background.png", 560, 200, 160, 120},
        {"jewelry room: the right case", "castle/jewelryroom/background.png", 780, 200, 160, 120},
        {"courtyard: the way back", "castle/courtyard/background.png", 150, 260, 140, 220},
        {"courtyard: the way on", "castle/courtyard/background.png", 1010, 120, 120, 120},
        {"courtyard: the far arch", "castle/courtyard/background.png", 1000, 330, 140, 150},
        {"armory: the way back", "castle/armory/background.png", 150, 260, 140, 220},
        {"armory: the way on", "castle/armory/background.png", 1010, 120, 120, 120},
        {"armory: the left rack of helmets", "castle/armory/background.png", 300, 200, 200, 40},
        {"armory: the right rack of helmets", "castle/armory/background.png", 800, 200, 200, 40},
        {"undercroft: the way back", "castle/undercroft/background.png", 150, 260, 140, 220},
        {"undercroft: the way on", "castle/undercroft/background.png", 1010, 120, 120, 120},
        {"undercroft: the first keg", "castle/undercroft/background.png", 840, 490, 60, 40},
        {"undercroft: the second keg", "castle/undercroft/background.png", 950, 500, 60, 40},
        {"tower: the way on", "castle/tower/background.png", 1010, 120, 120, 120},
        {"tower: the owl's window", "castle/tower/background.png", 60, 260, 280, 220},
        {"creek: the way back", "wolfcreek/background.png", 1010, 300, 120, 168},
        {"creek: the path to the glade", "wolfcreek/background.png", 1010, 120, 120, 120},
        {"glade: the way back", "glade/background.png", 500, 200, 120, 120},
        {"workshop: the way back", "workshop/background.png", 560, 530, 160, 80},
        {"canopy: the way on", "canopy/background.png", 1010, 300, 120, 168},
        {"hayfield: the way on", "hayfield/background.png", 1010, 300, 120, 168},
        {"hayfield: a crow", "hayfield/crow_anim.png", 30, 25, 85, 55},
        {"town square: the way on", "townsquare/background.png", 1010, 300, 120, 168},
        {"town square: the lane", "townsquare/background.png", 1010, 120, 120, 120},
        {"town square: the niche", "townsquare/background.png", 560, 360, 120, 160},
        {"town square: the statue's pedestal", "townsquare/background.png", 206, 294, 120, 250},
        {"town square: the demon statue", "townsquare/demon.png", 60, 140, 90, 100},
        {"willow: the way back", "willow/background.png", 150, 320, 140, 150},
        {"willow: the way on", "willow/background.png", 1010, 120, 120, 120},
        {"willow: the trunk", "willow/background.png", 890, 40, 60, 560},
        {"forge: the way back", "forge/background.png", 390, 40, 110, 120},
        {"forge: the way on", "forge/background.png", 1010, 120, 120, 120},
        {"forge: the smithy and its anvil", "forge/background.png", 560, 430, 140, 170},
        {"west street: the way back", "weststreet/background.png", 150, 260, 140, 220},
        {"west street: the way on", "weststreet/background.png", 1010, 120, 120, 120},
        {"west street: the shop window", "weststreet/background.png", 320, 440, 200, 120},
        {"west street: the shop door", "weststreet/background.png", 560, 440, 100, 150},
        {"west street: the awning", "weststreet/background.png", 356, 398, 268, 28},
        {"tavern: the way back", "tavern/background.png", 150, 260, 140, 220},
        {"cold pass: the way on", "coldpass/background.png", 1010, 300, 120, 168},
        {"cold pass: the way up to the cliff", "coldpass/background.png", 1010, 120, 120, 120},
        {"castle grounds: the way back", "castlegrounds/background.png", 150, 260, 140, 220},
        {"castle grounds: the toolbox", "castlegrounds/background.png", 160, 480, 100, 100},
        {"castle grounds: the battlements", "castlegrounds/background.png", 600, 96, 680, 344},
        {"cottage: the cellar door", "cottageexterior/background.png", 500, 300, 100, 100},
        {"cottage: the lit window", "cottageexterior/background.png", 700, 300, 80, 70},
        {"cottage: the roots over the cellar", "cottageexterior/background.png", 300, 480, 100, 100},
        {"cottage: the way on", "cottageexterior/background.png", 1010, 300, 120, 168},
        {"cottage: the way in", "cottageexterior/background.png", 1010, 120, 120, 120},
        {"cottage room: the way back", "cottageinterior/background.png", 150, 260, 140, 220},
        {"cottage room: the way on", "cottageinterior/background.png", 1010, 120, 120, 120},
        {"cottage room: the hearth", "cottageinterior/background.png", 150, 520, 110, 90},
        {"cottage room: the garden door", "cottageinterior/background.png", 800, 280, 110, 210},
        {"cottage room: the window", "cottageinterior/background.png", 1010, 300, 100, 100},
        {"witch's bog: the way back", "witchbog/background.png", 150, 260, 140, 220},
        {"witch's bog: the way on", "witchbog/background.png", 1010, 300, 120, 168},
        {"witch's bog: the way to the island", "witchbog/background.png", 1010, 480, 120, 100},
        {"gate: the passage", "bonusgate/background.png", 1010, 480, 120, 100},
        {"gate: the path to the hut", "bonusgate/background.png", 1010, 120, 120, 120},
        {"gate: the way to the rooftop", "bonusgate/background.png", 1010, 300, 120, 120},
        {"clearing: the way back", "guardian/background.png", 150, 260, 140, 220},
        {"clearing: the way on", "guardian/background.png", 1010, 480, 120, 100},
        {"clearing: the thicket", "guardian/background.png", 1035, 255, 95, 130},
        {"clearing: the demon's body", "guardian/demon.png", 160, 700, 200, 200},
        {"forest's edge: the way back", "forestentrance/background.png", 150, 260, 140, 220},
        {"forest's edge: the way on", "forestentrance/background.png", 1010, 480, 120, 100},
        {"forest's edge: the path into the dark", "forestentrance/background.png", 600, 300, 110, 180},
        {"island: the way back", "witchisland/background.png", 150, 260, 140, 220},
        {"witch hut: the way back", "witchhut/background.png", 150, 260, 140, 220},
        {"rooftop: the way back", "rooftop/background.png", 150, 260, 140, 220},
        {"lair: the way back", "lair/background.png", 390, 40, 110, 120},
        {"enchantress: calm", "enchantress/anim.png", 196, 180, 120, 300},
        {"enchantress: casting", "enchantress/anim.png", 708, 180, 120, 300},
        {"enchantress: struck", "enchantress/anim.png", 196, 692, 120, 300},
        {"village: the well", "village/background.png", 190, 500, 100, 80},
        {"village: the cottage's door", "village/background.png", 981, 376, 58, 84},
        {"village: the cottage's window", "village/background.png", 922, 322, 56, 46},
        {"cottage search: the window", "demo/background.png", 552, 52, 176, 136},
    };
    // The rows are independent: nothing is carried from one pass to the next, so they can be
    // added, removed or reordered freely. Their order decides only which failure is reported
    // first, and which rows are left unchecked when the size check below ends the test early. The
    // row's struct has no name, hence auto, and the reference avoids copying a row on each pass.
    for (const auto& thing : things) {
        // The colour check below prints only a count against a bound, and many rows share one
        // picture, so even the path would not tell which thing failed: four rows read the
        // bedroom's background, for example. The trace adds the row's label to any failure raised
        // later in this pass. It lasts until the end of the loop's body, so labels of earlier rows
        // do not pile up on later failures.
        SCOPED_TRACE(thing.what);
        // Only the row's rectangle is read, one 32-bit value for each pixel, so colours elsewhere
        // in the picture cannot help a thing pass. The four numbers go in the order the struct
        // declares them, x, y, width, height. All are plain ints, so a row with two of them
        // swapped still compiles and simply measures another part of the picture.
        const std::vector<std::uint32_t> pixels = PixelsOf(thing.picture, thing.x, thing.y, thing.width, thing.height);
        // This must come before the colours are counted: an empty result would be reported as a
        // thing with too few colours, and a partial one could pass on pixels that are not the
        // whole thing. The cave's way out, 160 by 80, has to give 12800 values. A mismatch is
        // fatal and leaves the test function, so the rows after it are not checked in that run.
        // The width is cast first, so the product is worked out in the unsigned type that size()
        // returns. The message names the picture, since here its path or the row's numbers are
        // what to look at.
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(thing.width) * thing.height) << thing.picture;
        // Unlike the size check, this one lets the loop go on after a failure, so a single run can
        // list several flat things. It is a lower bound on the number of colours and looks at
        // neither their shades nor where they lie, so a picture can be repainted without touching
        // its row as long as the thing stays inside its rectangle. The bound is written as
        // unsigned to match size() and avoid a signed comparison.
        EXPECT_GE(OpaqueColoursOf(pixels).size(), 3u);
    }
}
