// The puzzles' pictures of things (books, tables, niches, a nose) are drawn, not flat boxes,
// and the pieces laid over a scene to hide what slides behind them match the scene.
#include "content/drawnthings.h"
#include "content/inks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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
    };
    ExpectDrawn(things);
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
