// The puzzles' pictures of things (books, tables, niches, a nose, a still) are drawn, not flat
// boxes; they stand where the puzzle's effects meet them and hide where they are not yet meant
// to show; and the pieces laid over a scene to hide what slides behind them match the scene.
#include "content/drawnthings.h"
#include "content/inks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

TEST(PuzzlePictures, ThingsAreDrawnNotFlatBoxes)
{
    const DrawnThing things[] = {
        {"phoenix eggs: the closed book", "puzzle/phoenix/closed.png", 398, 100, 232, 220},
        {"phoenix eggs: the table", "puzzle/phoenix/table.png", 0, 0, 1040, 120},
        {"phoenix eggs: the scepter's niche", "puzzle/phoenix/background.png", 166, 296, 308, 88},
        {"phoenix eggs: the eggs' niche", "puzzle/phoenix/background.png", 816, 296, 308, 88},
        {"puppet: the nose", "puzzle/pinocchio/nose.png", 0, 0, 256, 32},
        {"puppet: the glowing nose", "puzzle/pinocchio/noseglow.png", 0, 0, 256, 32},
        {"puppet: the nose's shadow", "puzzle/pinocchio/noseshadow.png", 0, 0, 128, 128},
        {"distillery: the still", "puzzle/distillery/background.png", 420, 260, 440, 320},
        {"distillery: the gauge", "puzzle/distillery/gauge.png", 0, 0, 176, 176},
        {"distillery: the needle", "puzzle/distillery/needle.png", 0, 0, 128, 32},
        {"distillery: the dials", "puzzle/distillery/dials.png", 0, 0, 512, 381},
        {"distillery: the spout", "puzzle/distillery/spout.png", 0, 0, 96, 96},
        {"distillery: the gauge in the hand", "items/gauge.png", 0, 0, 64, 64},
        {"distillery: the ale in the hand", "items/ale.png", 0, 0, 64, 64},
        {"wand table: the ash", "puzzle/wand/ash.png", 0, 0, 100, 50},
        {"wand table: the feather", "puzzle/wand/feather.png", 0, 0, 120, 40},
        {"wand table: the twig", "puzzle/wand/twig.png", 0, 0, 160, 30},
        {"wand table: the wand", "puzzle/wand/wand.png", 0, 0, 240, 30},
        {"wand table: a candle", "puzzle/wand/background.png", 176, 424, 28, 96},
        {"wand table: the ash in the hand", "items/inv_ash.png", 0, 0, 96, 48},
        {"wand table: the feather in the hand", "items/inv_feather.png", 0, 0, 96, 48},
        {"wand table: the twig in the hand", "items/inv_twig.png", 0, 0, 96, 48},
        {"wand table: the wand in the hand", "items/inv_wand.png", 0, 0, 96, 48},
        {"phoenix eggs: an egg", "puzzle/phoenix/eggs.png", 0, 0, 64, 128},
        // Its left page lies under the story's page, plain paper; the right one is written on.
        {"storybook: the open book's cover and right page", "puzzle/phoenix/shardbook.png", 380, 0, 420, 520},
        {"robot dog: its body", "puzzle/robotdog/background.png", 300, 180, 800, 400},
        {"robot dog: its head", "puzzle/robotdog/background.png", 180, 60, 110, 200},
        {"robot dog: the lid", "puzzle/robotdog/lid.png", 0, 0, 512, 512},
        {"robot dog: the tail", "puzzle/robotdog/tail.png", 0, 0, 128, 32},
        {"zeppelin: the tin dog", "puzzle/zeppelin/dog.png", 80, 280, 200, 370},
        {"zeppelin: the tin dog's face", "puzzle/zeppelin/head.png", 20, 60, 40, 40},
        {"zeppelin: the tin dog's tail", "puzzle/zeppelin/tail.png", 60, 0, 60, 18},
        {"zeppelin: the canvas", "puzzle/zeppelin/cover0.png", 0, 0, 598, 496},
        {"zeppelin: the parts' crate", "puzzle/zeppelin/background.png", 40, 420, 180, 140},
        {"cellar: the carrot", "puzzle/cellar/veggies.png", 0, 0, 150, 100},
        {"cellar: the beet", "puzzle/cellar/veggies.png", 150, 0, 150, 100},
        {"cellar: the cabbage", "puzzle/cellar/veggies.png", 0, 100, 150, 100},
        {"cellar: the onion", "puzzle/cellar/veggies.png", 150, 100, 150, 100},
        {"puppet: its face", "puzzle/pinocchio/background.png", 700, 150, 400, 300},
        {"fountain: a pillar", "puzzle/fountain/background.png", 60, 80, 300, 440},
        {"fountain: the basin", "puzzle/fountain/empty.png", 0, 0, 394, 440},
        {"bird perches: the sign", "puzzle/birds/birds.png", 780, 10, 232, 120},
        {"study board: a tile", "puzzle/demo/background.png", 380, 140, 120, 120},
        {"study board: the lever up", "puzzle/demo/lever.png", 0, 0, 120, 160},
        {"study board: the lever pulled", "puzzle/demo/lever.png", 120, 0, 120, 160},
        {"ice door: the stone door's blocks", "puzzle/icedoor/door.png", 0, 0, 120, 120},
        {"cottage chest: the lid", "puzzle/cottagechest/background.png", 390, 260, 506, 338},
        {"cottage chest: the lock", "puzzle/cottagechest/background.png", 619, 592, 48, 46},
        {"bird perches: the tree's trunk", "puzzle/birds/background.png", 700, 300, 60, 320},
        {"rabbit hole: the book", "puzzle/rabbithole/background.png", 550, 220, 175, 265},
        {"ice door: the door's frame", "puzzle/icedoor/background.png", 405, 145, 550, 30},
        {"cauldron: a handle", "puzzle/cauldron/background.png", 326, 310, 60, 60},
        {"toy maker: the shelf of toys", "puzzle/toymaker/background.png", 16, 340, 240, 100},
        {"toy maker: the cabinet's inside", "puzzle/toymaker/background.png", 440, 278, 716, 190},
        {"zeppelin: the tin dog's alcove", "puzzle/zeppelin/background.png", 898, 126, 304, 514},
        {"zeppelin: the dog's cushion", "puzzle/zeppelin/background.png", 940, 594, 208, 36},
        {"darts: the darts' case on its shelf", "puzzle/darts/background.png", 970, 416, 140, 128},
        {"darts: the board", "puzzle/darts/background.png", 364, 68, 544, 544},
        {"fountain: the living basin", "puzzle/fountain/background.png", 528, 171, 224, 224},
        {"painting: the plate's niche", "puzzle/painting/background.png", 596, 490, 108, 108},
        {"painting: a panel of the dado", "puzzle/painting/background.png", 30, 460, 240, 160},
        {"spiderling gallery: a window", "puzzle/spiderlings/background.png", 370, 90, 120, 290},
        {"spiderling gallery: the gun", "puzzle/spiderlings/background.png", 1108, 532, 106, 30},
        {"spider cave: the left rock wall", "puzzle/spidercave/background.png", 0, 120, 320, 400},
        {"cellar: the stone wall", "puzzle/cellar/background.png", 0, 0, 1280, 140},
        {"distillery: the gauge's mount", "puzzle/distillery/background.png", 651, 28, 128, 128},
        {"wand table: the elements' dish", "puzzle/wand/background.png", 582, 340, 116, 80},
        {"keys: the key board", "puzzle/keys/background.png", 352, 92, 556, 486},
        {"threads: the sewing board", "puzzle/thread/background.png", 300, 20, 680, 596},
        {"toy maker: the cover", "puzzle/toymaker/cover.png", 0, 0, 680, 170},
    };
    ExpectDrawn(things);
}

// The distillery's ale runs from the spout into the mug: the stream is drawn at 638,442 (its
// picture 64 wide) and its foam rises from 632..700 x 550..562. The spout, drawn at 609,358,
// covers the stream's columns where it starts (its mouth), and the mug, drawn at 427,512,
// stands under them at the foam's height.
TEST(PuzzlePictures, DistilleryAleRunsFromTheSpoutIntoTheMug)
{
    constexpr int streamX = 638, streamY = 442, streamWidth = 64;
    const std::vector<double> stream = OpacitiesOf("puzzle/distillery/ale.png", 0, 0, streamWidth, 1);
    ASSERT_EQ(stream.size(), static_cast<std::size_t>(streamWidth));
    std::vector<int> columns; // of the screen, where the stream shows
    for (int x = 0; x < streamWidth; ++x)
        if (stream[x] > 0.5)
            columns.push_back(streamX + x);
    ASSERT_FALSE(columns.empty());

    const struct {
        const char* what;
        const char* picture;
        int pictureX, pictureY; // where it is drawn
        int screenY;            // the row it must cover over the stream's columns
    } meets[] = {
        {"the spout's mouth over the stream's top", "puzzle/distillery/spout.png", 609, 358, streamY + 4},
        {"the mug under the foam", "puzzle/distillery/mug.png", 427, 512, 570},
    };
    for (const auto& meet : meets) {
        SCOPED_TRACE(meet.what);
        for (const int x : columns) {
            const std::vector<double> opacity =
                OpacitiesOf(meet.picture, x - meet.pictureX, meet.screenY - meet.pictureY, 1, 1);
            EXPECT_TRUE(!opacity.empty() && opacity[0] > 0.5) << "bare at (" << x << ", " << meet.screenY << ")";
        }
    }
}

// Until the phoenix eggs' pedestals rise they stand 56 px low (drawn at 119,514), and the
// scepter lies there too until it is placed (drawn from 44,12 934x102 of its picture at
// 170,483): the table in front of them (drawn at 122,512) hides every pixel of both.
TEST(PuzzlePictures, PhoenixPiecesHideBehindTheTableUntilTheyRise)
{
    constexpr int tableX = 122, tableY = 512, riseOffset = 56;
    const ReferencePicture& table = MediaPicture("puzzle/phoenix/table.png");
    ASSERT_GT(table.width * table.height, 0);
    const std::vector<double> tableOpacity = OpacitiesOf("puzzle/phoenix/table.png", 0, 0, table.width, table.height);
    const auto hidden = [&](int x, int y) {
        const int tx = x - tableX, ty = y - tableY;
        return tx >= 0 && ty >= 0 && tx < table.width && ty < table.height &&
               tableOpacity[static_cast<std::size_t>(ty * table.width + tx)] >= 1;
    };
    const struct {
        const char* what;
        const char* picture;
        int sourceX, sourceY, width, height; // of the picture, drawn
        int drawnX, drawnY;
    } pieces[] = {
        {"the pedestals", "puzzle/phoenix/pedestals.png", 0, 0, 1024, 160, 119, 458 + riseOffset},
        {"the scepter", "puzzle/phoenix/scepter.png", 44, 12, 934, 102, 170, 427 + riseOffset},
    };
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.what);
        const std::vector<double> opacity =
            OpacitiesOf(piece.picture, piece.sourceX, piece.sourceY, piece.width, piece.height);
        ASSERT_EQ(opacity.size(), static_cast<std::size_t>(piece.width) * piece.height);
        int shown = 0, firstX = 0, firstY = 0;
        for (int y = 0; y < piece.height; ++y)
            for (int x = 0; x < piece.width; ++x)
                if (opacity[static_cast<std::size_t>(y * piece.width + x)] > 0 &&
                    !hidden(piece.drawnX + x, piece.drawnY + y) && shown++ == 0) {
                    firstX = piece.drawnX + x;
                    firstY = piece.drawnY + y;
                }
        EXPECT_EQ(shown, 0) << "pixels show round the table, the first at (" << firstX << ", " << firstY << ")";
    }
}

// The castle door's gears are toothed: just outside each gear's meshing circle (its size, in
// frame i mod 4 of its kind's sheet, 256 x 256 in two rows of two) the picture runs through
// its teeth and the gaps between them, at least eight of each.
TEST(PuzzlePictures, CastleDoorGearsAreToothed)
{
    const struct {
        const char* picture;
        int sizes[4];
    } sheets[] = {
        {"puzzle/castledoor/gears1.png", {144, 144, 108, 108}},
        {"puzzle/castledoor/gears2.png", {192, 144, 98, 98}},
        {"puzzle/castledoor/gears3.png", {184, 166, 144, 122}},
    };
    constexpr int frame = 256, samples = 720;
    constexpr double pi = 3.14159265358979323846;
    for (const auto& sheet : sheets) {
        const std::vector<double> opacity = OpacitiesOf(sheet.picture, 0, 0, 2 * frame, 2 * frame);
        ASSERT_EQ(opacity.size(), static_cast<std::size_t>(4 * frame * frame)) << sheet.picture;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(sheet.picture) + " frame " + std::to_string(i));
            const double centreX = frame * (i % 2) + frame / 2.0, centreY = frame * (i / 2) + frame / 2.0;
            const double radius = sheet.sizes[i] / 2.0 + 2;
            int changes = 0;
            bool last = false;
            for (int k = 0; k <= samples; ++k) {
                const double a = 2 * pi * k / samples;
                const int x = static_cast<int>(centreX + radius * std::cos(a));
                const int y = static_cast<int>(centreY + radius * std::sin(a));
                const bool solid = opacity[static_cast<std::size_t>(y * 2 * frame + x)] > 0.5;
                changes += k > 0 && solid != last;
                last = solid;
            }
            EXPECT_GE(changes, 16) << "edges of teeth round the meshing circle";
        }
    }
}

// The ice door slides to the right behind the door mask (drawn at 256,0 over the door): the
// mask is the background's own wall and ground, so where it covers the scene it looks like
// the scene, and no grey block stands over the ground.
TEST(PuzzlePictures, IceDoorMaskMatchesTheSceneItCovers)
{
    constexpr int maskX = 256, maskY = 0;
    const char* maskPicture = "puzzle/icedoor/doormask.png";
    const ReferencePicture& mask = MediaPicture(maskPicture);
    ASSERT_GT(mask.width * mask.height, 0);
    const std::vector<std::uint32_t> pieces = PixelsOf(maskPicture, 0, 0, mask.width, mask.height);
    const std::vector<std::uint32_t> scene =
        PixelsOf("puzzle/icedoor/background.png", maskX, maskY, mask.width, mask.height);
    ASSERT_EQ(scene.size(), pieces.size()) << "the mask lies inside the scene";

    int covered = 0, unlike = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if ((pieces[i] & 0xFF) == 0)
            continue;
        ++covered;
        bool same = true;
        for (int shift = 8; shift < 32; shift += 8)
            same = same && std::abs(static_cast<int>(pieces[i] >> shift & 0xFF) -
                                    static_cast<int>(scene[i] >> shift & 0xFF)) <= 2;
        if (!same && unlike++ == 0)
            first = i;
    }
    EXPECT_GT(covered, 0);
    EXPECT_EQ(unlike, 0) << "the mask differs from the scene, first at (" << maskX + first % mask.width << ", "
                         << maskY + first / mask.width << ")";
}
