/*
 * Checks screenshots read from bitmap files, either at single pixels or over a rectangle. Each
 * command checks its argument count, reads the shots, compares their size and only then looks at
 * pixels, because the pixel lookup does no range check of its own. The rectangle commands share
 * one search that stops at the first pixel passing a test, and differ only in that test.
 */
#include "e2e/democheck/shotcheck.h"

#include "e2e/democheck/mismatch.h"
#include "support/bitmapfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Every channel within 8 of the other's.
bool SameColour(std::uint32_t a, std::uint32_t b)
{
    // Shifts 0, 8 and 16 cover the three colour channels; the top byte is ignored. 0x102030 and
    // 0x182030 count as the same (16 against 24), while 0x102030 and 0x192030 do not.
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (difference > 8 || difference < -8)
            return false;
    }
    return true;
}

std::uint32_t PixelAt(const Bitmap& shot, int x, int y)
{
    // Pixels are stored row by row: at width 1280, (5, 2) is index 2 * 1280 + 5 = 2565. The caller
    // must have checked that the point is inside.
    return shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(x)];
}

std::uint32_t ParseColour(const char* text) { return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 16)); }

// The shot, or an empty one after reporting why it is unusable.
Bitmap ReadShot(const char* file)
{
    Bitmap shot = Bitmap::Read(file);
    if (shot.pixels.empty())
        Mismatch(std::string("not a whole 24-bit BMP file: ") + file);
    return shot;
}

// Reports the wrong size itself, so callers only have to return 1.
bool HasSize(const Bitmap& shot, int width, int height)
{
    if (shot.width == width && shot.height == height)
        return true;
    Mismatch("picture is " + std::to_string(shot.width) + "x" + std::to_string(shot.height));
    return false;
}

struct Area {
    int x, y, width, height;

    // Four numbers x y w h; false unless the area has pixels and lies inside the picture.
    bool Read(char** args, const Bitmap& shot)
    {
        x = std::atoi(args[0]);
        y = std::atoi(args[1]);
        width = std::atoi(args[2]);
        height = std::atoi(args[3]);
        // The far edges are exclusive: in a picture 1280 wide, x 1270 with width 10 fits and with
        // width 11 does not. Any relies on this check to stay inside the pixels.
        return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= shot.width && y + height <= shot.height;
    }

    // Whether some pixel of the area makes the test true.
    template <class Test>
    bool Any(Test test) const
    {
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                if (test(column, row))
                    return true;
        return false;
    }

    std::string Text() const
    {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + ", " +
               std::to_string(height) + ")";
    }
};

} // namespace

int CheckShot(int count, char** args)
{
    // The file and size come first, then whole triples of x, y and colour; 3 arguments check the
    // size alone, and 5 are refused.
    if (count < 3 || (count - 3) % 3 != 0)
        return 2;
    const Bitmap shot = ReadShot(args[0]);
    if (shot.pixels.empty() || !HasSize(shot, std::atoi(args[1]), std::atoi(args[2])))
        return 1;
    for (int at = 3; at < count; at += 3) {
        const int x = std::atoi(args[at]);
        const int y = std::atoi(args[at + 1]);
        const std::uint32_t expected = ParseColour(args[at + 2]);
        // A point outside the picture is a bad argument, so 2 is returned even after an earlier
        // mismatch.
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
            return 2;
        const std::uint32_t found = PixelAt(shot, x, y);
        if (!SameColour(found, expected)) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d) is %06X, not %06X", x, y, found, expected);
            Mismatch(text);
        }
    }
    return CheckStatus();
}

namespace {

// Some pixel of the rectangle is (holds) or is not (differs) the colour.
int CheckAreaFor(int count, char** args, bool holds)
{
    if (count != 8)
        return 2;
    const Bitmap shot = ReadShot(args[0]);
    if (shot.pixels.empty() || !HasSize(shot, std::atoi(args[1]), std::atoi(args[2])))
        return 1;
    Area area{};
    if (!area.Read(args + 3, shot))
        return 2;
    const std::uint32_t colour = ParseColour(args[7]);
    // With holds true the search wants a pixel of the colour, with false one that is not. A wholly
    // black rectangle therefore passes "holds 000000" and fails "differs 000000".
    if (!area.Any([&](int x, int y) { return SameColour(PixelAt(shot, x, y), colour) == holds; })) {
        char text[16];
        std::snprintf(text, sizeof text, "%06X", colour);
        Mismatch("rectangle " + area.Text() + (holds ? " has no pixel of " : " is all ") + text);
    }
    return CheckStatus();
}

} // namespace

int CheckDiffers(int count, char** args) { return CheckAreaFor(count, args, false); }

int CheckHolds(int count, char** args) { return CheckAreaFor(count, args, true); }

int CheckChanged(int count, char** args)
{
    if (count != 6)
        return 2;
    const Bitmap before = ReadShot(args[0]);
    const Bitmap after = ReadShot(args[1]);
    // Equal sizes let the rectangle be checked against the first shot alone and still be valid in
    // the second.
    if (before.pixels.empty() || after.pixels.empty() || !HasSize(after, before.width, before.height))
        return 1;
    Area area{};
    if (!area.Read(args + 2, before))
        return 2;
    if (!area.Any([&](int x, int y) { return !SameColour(PixelAt(before, x, y), PixelAt(after, x, y)); }))
        Mismatch("rectangle " + area.Text() + " is the same in both shots");
    return CheckStatus();
}
