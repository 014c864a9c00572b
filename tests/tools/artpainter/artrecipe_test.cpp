#include "artrecipe.h"

#include "recipe.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Resources/maskresource.h"
#include "support/image/imagefixtures.h"
#include "support/tempfolder.h"
#include "support/toolrun.h"
#include "tools/badrecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string sampleRecipe = std::string(TESTS_SOURCE_DIR) + "/tools/artpainter/sample.art";

Bytes ReadBytes(const std::filesystem::path& file)
{
    const std::string bytes = TempFolder::Read(file);
    return Bytes(bytes.begin(), bytes.end());
}

// The picture a recipe of one file paints, decoded; none when it was not written.
std::optional<ReferencePicture> Painted(const std::string& recipe, const std::string& picture)
{
    TempFolder media;
    media.Write("recipe.art", recipe);
    PaintArt(media / "recipe.art", media.Path());
    return DecodeWithReference(ReadBytes(media / picture));
}

TEST(PaintArt, DrawsEachShapeWhereTheRecipeSaysInEveryFormat)
{
    TempFolder media;
    PaintArt(sampleRecipe, media.Path());

    struct Case {
        const char* file;
        int x, y;
        Rgba expected;
        int tolerance; // JPEG's loss
    } cases[] = {
        {"art/sample.png", 0, 0, {0x20, 0x30, 0x40, 0xFF}, 0},
        {"art/sample.png", 6, 1, {0x20, 0x30, 0x40, 0xFF}, 0}, // just right of the rect
        {"art/sample.png", 2, 1, {144, 24, 32, 0xFF}, 0},      // half red over the background
        {"art/sample.png", 5, 3, {144, 24, 32, 0xFF}, 0},
        {"art/sample.png", 5, 4, {0x20, 0x30, 0x40, 0xFF}, 0}, // just below it
        {"art/sample.png", 12, 4, {0, 0xFF, 0, 0xFF}, 0},      // the ellipse's middle
        {"art/sample.png", 9, 4, {0, 0xFF, 0, 0xFF}, 0},       // its left edge
        {"art/sample.png", 15, 4, {0x20, 0x30, 0x40, 0xFF}, 0},
        {"art/sample.png", 9, 1, {0x20, 0x30, 0x40, 0xFF}, 0}, // outside the curve, inside its box
        {"art/sample.tga", 0, 0, {0, 0, 0xFF, 0xFF}, 0},
        {"art/sample.tga", 7, 3, {0, 0, 0xFF, 0xFF}, 0},
        {"art/sample.tga", 7, 4, {0, 0, 0, 0}, 0}, // rows from the top
        {"art/sample.tga", 8, 0, {0, 0, 0, 0}, 0},
        {"art/deep/sample.jpg", 3, 4, {0xFF, 0xFF, 0xFF, 0xFF}, 6}, // alpha dropped
        {"art/deep/sample.jpg", 12, 4, {0, 0, 0, 0xFF}, 6},
    };
    for (const Case& c : cases) {
        const std::optional<ReferencePicture> picture = DecodeWithReference(ReadBytes(media / c.file));
        ASSERT_TRUE(picture) << c.file;
        ASSERT_EQ(picture->width, 16) << c.file;
        ASSERT_EQ(picture->height, 8) << c.file;
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(picture->rgba[static_cast<std::size_t>((c.y * 16 + c.x) * 4 + channel)], c.expected[channel],
                        c.tolerance)
                << c.file << " at " << c.x << "," << c.y << " channel " << channel;
    }
}

TEST(PaintArt, MaskHitsWhereItsPictureIsOpaque)
{
    TempFolder media;
    PaintArt(sampleRecipe, media.Path());
    std::string bytes = TempFolder::Read(media / "art/sample.mask");
    ASSERT_FALSE(bytes.empty());
    MemoryStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
    MaskResource mask("sample");
    mask.Load(&stream);
    ASSERT_EQ(mask.rowWidth, 16);

    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{0, 0, true}, {7, 3, true}, {3, 2, true}, {8, 0, false}, {7, 4, false}, {15, 7, false}};
    for (const Case& c : cases) // drawn with its centre where the picture's is, so pixels line up
        EXPECT_EQ(mask.HitTest(c.x + 0.5f, c.y + 0.5f, mask.halfWidth, mask.halfHeight, 1, 0), c.hit)
            << c.x << "," << c.y;
}

TEST(PaintArt, OutlineWritesPointsWithTheirRunningLength)
{
    TempFolder media;
    PaintArt(sampleRecipe, media.Path());
    const std::string bytes = TempFolder::Read(media / "art/salt&ink.raw");
    const float expected[] = {0, 0, 0, 3, 0, 3, 3, 4, 7};
    ASSERT_EQ(bytes.size(), sizeof expected);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        std::uint32_t bits = 0;
        for (int b = 3; b >= 0; --b) // little-endian
            bits = bits << 8 | static_cast<std::uint8_t>(bytes[i * 4 + static_cast<std::size_t>(b)]);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        EXPECT_EQ(value, expected[i]) << i;
    }
}

// A line covers the pixels near its segment, round at its ends, at any slope.
TEST(PaintArt, LineCoversItsSegmentAndNoMore)
{
    const std::optional<ReferencePicture> picture =
        Painted("picture l.png 16 24 000000FF\nline 2 2 13 13 2 FFFFFFFF\nline 4 20 12 20 4 FFFFFFFF\n", "l.png");
    ASSERT_TRUE(picture);
    struct Case {
        int x, y;
        bool inked;
    } cases[] = {
        {7, 7, true},   {2, 2, true},   {12, 12, true}, {8, 7, true}, {10, 5, false}, {9, 7, false}, // slanted
        {0, 0, false},  {14, 14, false},                                                          // past its ends
        {2, 20, true},  {1, 20, false}, {13, 20, true}, {7, 21, true}, {7, 22, false},             // level
        {2, 18, false}, {13, 18, false},                                                           // its round ends
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture->rgba[static_cast<std::size_t>((c.y * 16 + c.x) * 4)] == 0xFF, c.inked)
            << c.x << "," << c.y;
}

// A hole leaves its middle clear and the colour whole past its rim, rising outwards
// between them without a step.
TEST(PaintArt, HoleFadesInFromItsInnerToItsOuterRadius)
{
    const std::optional<ReferencePicture> picture =
        Painted("picture h.png 64 8 00000000\nhole 0 4 8 40 FFFFFFFF\n", "h.png");
    ASSERT_TRUE(picture);
    const auto alphaAt = [&](int x) { return picture->rgba[static_cast<std::size_t>((4 * 64 + x) * 4 + 3)]; };
    EXPECT_EQ(alphaAt(0), 0);
    EXPECT_EQ(alphaAt(7), 0);
    EXPECT_NEAR(alphaAt(24), 128, 8); // half way
    EXPECT_EQ(alphaAt(40), 0xFF);
    EXPECT_EQ(alphaAt(63), 0xFF);
    for (int x = 8; x < 40; ++x) {
        EXPECT_LE(alphaAt(x), alphaAt(x + 1)) << x;
        EXPECT_LE(alphaAt(x + 1) - alphaAt(x), 13) << x; // a ramp over 32 pixels, smooth at both ends
    }
}

// A shape in a wholly clear colour clears what it covers: a disc with a clear one inside
// is a ring.
TEST(PaintArt, ClearShapeCutsAHoleInWhatIsPainted)
{
    const std::optional<ReferencePicture> picture =
        Painted("picture r.png 32 32 00000000\nellipse 16 16 14 14 FFFFFF60\nellipse 16 16 10 10 00000000\n"
                "rect 0 0 4 4 FF0000FF\nline 0 2 4 2 1 00000000\n",
                "r.png");
    ASSERT_TRUE(picture);
    const auto alphaAt = [&](int x, int y) { return picture->rgba[static_cast<std::size_t>((y * 32 + x) * 4 + 3)]; };
    EXPECT_EQ(alphaAt(16, 16), 0);    // the hole
    EXPECT_EQ(alphaAt(16, 4), 0x60);  // the ring
    EXPECT_EQ(alphaAt(16, 0), 0);     // outside it
    EXPECT_EQ(alphaAt(1, 0), 0xFF);   // the square above the line
    EXPECT_EQ(alphaAt(1, 2), 0);      // the line cut through it
}

// A polygon covers the pixels whose centres lie inside it; where its outline winds round
// a second time it leaves that part clear (even-odd), and in a clear colour it cuts a hole.
TEST(PaintArt, PolygonFillsItsInsideByTheEvenOddRule)
{
    const std::optional<ReferencePicture> picture =
        Painted("picture p.png 24 16 00000000\npoly FFFFFFFF 2 2 10 2 2 10\n"
                "poly 00FF00FF 12 2 22 2 22 12 12 12 12 4 20 4 20 10 14 10 14 4 12 4\n",
                "p.png");
    ASSERT_TRUE(picture);
    const auto alphaAt = [&](int x, int y) { return picture->rgba[static_cast<std::size_t>((y * 24 + x) * 4 + 3)]; };
    struct Case {
        int x, y;
        bool inked;
    } cases[] = {
        {2, 2, true},  {8, 2, true},   {2, 8, true},   {5, 5, true}, {7, 5, false}, // the triangle, past its slant
        {12, 2, true}, {21, 11, true}, {16, 7, false}, {12, 8, true},                // the frame and its hole
    };
    for (const Case& c : cases)
        EXPECT_EQ(alphaAt(c.x, c.y) == 0xFF, c.inked) << c.x << "," << c.y;
    const std::optional<ReferencePicture> cut =
        Painted("picture q.png 8 8 FF0000FF\npoly 00000000 0 0 8 0 0 8\n", "q.png");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->rgba[3], 0);                                                // cut away
    EXPECT_EQ(cut->rgba[static_cast<std::size_t>((7 * 8 + 7) * 4 + 3)], 0xFF); // past the cut
}

// A gradient runs evenly from its first colour on one edge to its second on the other,
// down or across.
TEST(PaintArt, GradientRunsFromOneColourToTheOther)
{
    const std::optional<ReferencePicture> picture = Painted("picture g.png 16 16 000000FF\n"
                                                            "gradient 0 0 16 5 000000FF FF0000FF down\n"
                                                            "gradient 0 8 5 8 0000FFFF 00FF00FF across\n",
                                                            "g.png");
    ASSERT_TRUE(picture);
    const auto at = [&](int x, int y, int channel) {
        return picture->rgba[static_cast<std::size_t>((y * 16 + x) * 4 + channel)];
    };
    EXPECT_EQ(at(7, 0, 0), 0);
    EXPECT_EQ(at(7, 2, 0), 0x80);
    EXPECT_EQ(at(7, 4, 0), 0xFF);
    EXPECT_EQ(at(7, 5, 0), 0); // below it
    EXPECT_EQ(at(0, 9, 2), 0xFF);
    EXPECT_EQ(at(4, 9, 1), 0xFF);
    EXPECT_EQ(at(2, 9, 1), 0x80);
    EXPECT_EQ(at(5, 9, 1), 0); // right of it
}

// A shade lays its gradient over what is painted, by the gradient's alpha, and leaves
// every pixel's opacity as it was: clear pixels stay clear, half-clear ones half-clear.
TEST(PaintArt, ShadeLightsWhatIsPaintedAndKeepsItsOpacity)
{
    const std::optional<ReferencePicture> picture = Painted("picture s.png 8 8 00000000\n"
                                                            "rect 0 0 4 8 808080FF\nrect 4 0 2 8 80808080\n"
                                                            "shade 0 0 8 8 FFFFFF80 00000080 down\n",
                                                            "s.png");
    ASSERT_TRUE(picture);
    const auto at = [&](int x, int y, int channel) {
        return picture->rgba[static_cast<std::size_t>((y * 8 + x) * 4 + channel)];
    };
    EXPECT_EQ(at(1, 0, 0), 0xC0); // lit at the top
    EXPECT_EQ(at(1, 7, 0), 0x40); // shaded at the foot
    EXPECT_EQ(at(1, 0, 3), 0xFF);
    EXPECT_EQ(at(5, 0, 0), 0xC0);
    EXPECT_EQ(at(5, 0, 3), 0x80); // half clear as painted
    EXPECT_EQ(at(7, 3, 3), 0);    // clear as painted
}

// A copy blends another picture of the recipe, as painted so far, at its place: its clear
// pixels leave what is under them, its half-clear ones blend, and it may run off the edge.
TEST(PaintArt, CopyBlendsAnotherPictureAtItsPlace)
{
    const std::optional<ReferencePicture> picture =
        Painted("picture part.png 4 5 00000000\nrect 0 0 2 4 FF000080\nrect 2 0 2 4 00FF00FF\n"
                "picture c.png 8 8 0000FFFF\ncopy part.png 5 1\nrect 0 0 1 1 FFFFFFFF\n",
                "c.png");
    ASSERT_TRUE(picture);
    const auto at = [&](int x, int y) {
        const std::uint8_t* pixel = &picture->rgba[static_cast<std::size_t>((y * 8 + x) * 4)];
        return Rgba{pixel[0], pixel[1], pixel[2], pixel[3]};
    };
    EXPECT_EQ(at(4, 1), (Rgba{0, 0, 0xFF, 0xFF}));       // left of the copy
    EXPECT_EQ(at(5, 1), (Rgba{0x80, 0, 0x7F, 0xFF}));    // half red over the blue
    EXPECT_EQ(at(7, 4), (Rgba{0, 0xFF, 0, 0xFF}));       // the green, cut off at the edge
    EXPECT_EQ(at(5, 5), (Rgba{0, 0, 0xFF, 0xFF}));       // under its clear bottom row
    EXPECT_EQ(at(0, 0), (Rgba{0xFF, 0xFF, 0xFF, 0xFF})); // painted after it
}

// A line of text lies below its y, in its colour, from, about or up to its x.
TEST(PaintArt, TextIsPlacedByItsAlignment)
{
    struct Case {
        const char* align;
        int x;
        int fromX, toX; // where the ink's left and right ends may lie
    } cases[] = {{"left", 4, 4, 60}, {"right", 92, 36, 92}, {"centre", 48, 20, 76}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        TempFolder media;
        media.Write("t.art", std::string("picture t.png 96 32 FFFFFFFF\ntext ") + c.align + " " + std::to_string(c.x)
                                 + " 6 16 000080FF Wing 7\n");
        PaintArt(media / "t.art", media.Path());
        const std::optional<ReferencePicture> picture = DecodeWithReference(ReadBytes(media / "t.png"));
        ASSERT_TRUE(picture);
        int left = 96, right = -1, top = 32, inked = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 96; ++x) {
                const std::uint8_t* pixel = &picture->rgba[static_cast<std::size_t>((y * 96 + x) * 4)];
                if (pixel[0] > 0x80)
                    continue; // paper
                EXPECT_LT(pixel[0], pixel[2]) << "not the ink's blue at " << x << "," << y;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                ++inked;
            }
        EXPECT_GT(inked, 40);
        EXPECT_GE(left, c.fromX);
        EXPECT_LE(right, c.toX);
        EXPECT_GT(right - left, 30) << "the whole line";
        EXPECT_GE(top, 6);
        if (std::string(c.align) == "centre") {
            EXPECT_NEAR((left + right) / 2.0, c.x, 2);
        }
    }
}

TEST(PaintArt, BadStatementNamesFileAndLineAndWritesNothing)
{
    const std::vector<BadRecipe> cases = {
        {"picture a.png 16 8 203040FF\nrect 1 2 3 40302010\n", 2, "expected \"rect <x> <y> <w> <h> <RRGGBBAA>\""},
        {"# shapes first\nrect 0 0 1 1 FFFFFFFF\n", 2, "rect before any picture"},
        {"picture Big.png 4 4 00000000\n", 1, "not a lower-case path"},
        {"picture ../a.png 4 4 00000000\n", 1, "not a lower-case path"},
        {"picture /a.png 4 4 00000000\n", 1, "not a lower-case path"},
        {"picture a.bmp 4 4 00000000\n", 1, "does not end in .png or .jpg or .tga"},
        {"picture a.png 0 4 00000000\n", 1, "\"0\" is not a whole number from 1 to 8192"},
        {"picture a.png 4 4x 00000000\n", 1, "\"4x\" is not a whole number"},
        {"picture a.png 4 4 0000000G\n", 1, "\"0000000G\" is not a colour"},
        {"picture a.png 4 4 000000\n", 1, "is not a colour"},
        {"picture a.png 4 4 00000000\nellipse 1 1 0 1 FFFFFFFF\n", 2, "\"0\" is not a number from 0.5"},
        {"picture a.png 4 4 00000000\nmask a.mask b.png\n", 2, "no picture \"b.png\" above"},
        {"picture a.png 4 4 00000000\n\n\ncircle 1 2 3\n", 4, "unknown statement \"circle\""},
        {"outline a.raw 0 0 1 1\n", 1, "(three points or more)"},
        {"outline a.raw 0 0 1 1 2 2 3\n", 1, "(three points or more)"},
        {"outline a.raw 0 0 1 1 2 x\n", 1, "\"x\" is not a number"},
        {"outline a.png 0 0 1 1 2 2\n", 1, "does not end in .raw"},
        {"picture a.png 4 4 00000000\r\npicture a.png 4 4 00000000\r\n", 2, "\"a.png\" is made twice"},
        {"picture a.png 4 4 00000000 \xC3\xA9\n", 1, "not printable ASCII"},
        {"picture a.png 4 4 00000000\ntext left 0 0 10 FFFFFFFF\n", 2, "expected \"text <left|centre|right>"},
        {"picture a.png 4 4 00000000\ntext middle 0 0 10 FFFFFFFF A\n", 2, "\"middle\""},
        {"text left 0 0 10 FFFFFFFF A\n", 1, "text before any picture"},
        {"picture a.png 4 4 00000000\nline 0 0 3 3 FFFFFFFF\n", 2, "expected \"line <x1> <y1> <x2> <y2> <width>"},
        {"picture a.png 4 4 00000000\nline 0 0 3 3 0 FFFFFFFF\n", 2, "\"0\" is not a number from 0.5"},
        {"copy a.png 0 0\n", 1, "copy before any picture"},
        {"picture a.png 4 4 00000000\ncopy b.png 0 0\n", 2, "no picture \"b.png\" above"},
        {"picture a.png 4 4 00000000\ncopy a.png 1 1\n", 2, "\"a.png\" copies itself"},
        {"picture a.png 4 4 00000000\ncopy a.png 1\n", 2, "expected \"copy <picture path made above> <x> <y>\""},
        {"picture a.png 4 4 00000000\npoly FFFFFFFF 0 0 1 1\n", 2, "(three corners or more)"},
        {"picture a.png 4 4 00000000\npoly FFFFFFFF 0 0 1 1 2\n", 2, "(three corners or more)"},
        {"poly FFFFFFFF 0 0 1 1 2 2\n", 1, "poly before any picture"},
        {"picture a.png 4 4 00000000\ngradient 0 0 4 4 000000FF FFFFFFFF sideways\n", 2, "\"sideways\""},
        {"picture a.png 4 4 00000000\ngradient 0 0 4 4 000000FF down\n", 2, "expected \"gradient <x> <y>"},
        {"picture a.png 4 4 00000000\nshade 0 0 4 4 000000FF down\n", 2, "expected \"shade <x> <y>"},
        {"shade 0 0 4 4 000000FF FFFFFFFF down\n", 1, "shade before any picture"},
    };
    ExpectBadRecipes("bad.art", cases, PaintArt);
}

TEST(ArtPainter, ExitCodeAndMessageOfTheProgram)
{
    TempFolder folder;
    folder.Write("bad.art", "picture a.png 4 4 00000000\nrect 0 0 1 FFFFFFFF\n");
    const ToolRun bad = RunTool(ARTPAINTER, {(folder / "bad.art").string(), (folder / "media").string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.errors.rfind("artpainter: " + (folder / "bad.art").string() + ":2: expected", 0), 0u) << bad.errors;

    EXPECT_EQ(RunTool(ARTPAINTER, {(folder / "none.art").string(), (folder / "media").string()}).exitCode, 1);
    EXPECT_EQ(RunTool(ARTPAINTER, {sampleRecipe}).exitCode, 2);
    const ToolRun good = RunTool(ARTPAINTER, {sampleRecipe, (folder / "media").string()});
    EXPECT_EQ(good.exitCode, 0) << good.errors;
    EXPECT_TRUE(std::filesystem::exists(folder / "media/art/deep/sample.jpg"));
}

} // namespace
