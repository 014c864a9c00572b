/*
 * Each cursor is described as a yes-or-no test on points, then sampled into a 32 by 32 RGBA
 * picture. DrawCursor asks DesignOf for the shape, its colours and an optional detail, placed
 * around the hot spot the port reports. It tests the shape at every pixel centre first and colours
 * the pixels in a second pass, because the black outline depends on neighbours on all sides. The
 * shapes are closures that own copies of their geometry, so they stay valid after the function
 * that built them returns.
 */
#include "cursorart.h"

#include "Port/w32/cursor.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

struct Point {
    float x;
    float y;
};

struct Colour {
    std::uint8_t red, green, blue, alpha;
};

constexpr Colour white{255, 255, 255, 255};
constexpr Colour gold{240, 200, 60, 255};
constexpr Colour red{210, 40, 30, 255};
constexpr Colour green{70, 180, 70, 255};
constexpr Colour blue{60, 110, 220, 255};
constexpr Colour glass{200, 230, 255, 96};

using Shape = std::function<bool(Point)>;

// Casts a ray from p towards greater x and flips the answer at each edge it crosses, so an odd
// count means inside. j trails i by one and starts at the last corner, which closes the outline.
bool InPolygon(const std::vector<Point>& corners, Point p)
{
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point a = corners[i], b = corners[j];
        // Only an edge with one end at a greater y than p and the other not passes the first test,
        // so b.y - a.y can't be 0 in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

float Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool NearSegment(Point a, Point b, float halfWidth, Point p)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    // Clamping keeps the nearest point between a and b, which gives the stroke round ends reaching
    // halfWidth beyond them.
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return Distance(p, {a.x + t * dx, a.y + t * dy}) <= halfWidth;
}

// An arrow whose point is at the tip, pointing along (dx, dy) (a unit vector).
Shape Arrow(Point tip, float dx, float dy)
{
    const float nx = -dy, ny = dx; // across the arrow
    const std::vector<Point> head = {tip,
                                     {tip.x - 12 * dx + 8 * nx, tip.y - 12 * dy + 8 * ny},
                                     {tip.x - 12 * dx - 8 * nx, tip.y - 12 * dy - 8 * ny}};
    // The shaft starts 10 behind the tip, inside the 12 long head, so the two join without a gap;
    // its round end reaches 24 + 3 = 27 behind the tip.
    const Point shaftStart{tip.x - 10 * dx, tip.y - 10 * dy};
    const Point shaftEnd{tip.x - 24 * dx, tip.y - 24 * dy};
    return [=](Point p) { return InPolygon(head, p) || NearSegment(shaftStart, shaftEnd, 3.0f, p); };
}

// The pointer arrow with its point at the tip.
Shape Pointer(Point tip)
{
    std::vector<Point> corners;
    for (Point c : {Point{0, 0}, Point{0, 21}, Point{5, 16}, Point{9, 25}, Point{12, 24}, Point{8, 15}, Point{15, 15}})
        corners.push_back({tip.x + c.x, tip.y + c.y});
    return [=](Point p) { return InPolygon(corners, p); };
}

// A raised finger over a palm; the finger's top at the tip.
Shape Hand(Point tip)
{
    return [=](Point p) {
        return NearSegment({tip.x, tip.y + 2}, {tip.x, tip.y + 14}, 2.5f, p)
            || InPolygon({{tip.x - 7, tip.y + 11}, {tip.x + 11, tip.y + 11}, {tip.x + 10, tip.y + 26},
                          {tip.x - 5, tip.y + 26}},
                         p);
    };
}

struct Design {
    Shape shape; // outlined
    Colour fill;
    Shape detail = [](Point) { return false; }; // drawn over the shape, or inside it
    Colour detailColour = white;
};

Design DesignOf(int id)
{
    const port::CursorHotSpot hot = port::OwnCursorHotSpot(static_cast<WORD>(id));
    // The middle of the hot pixel, matching the centres at which DrawCursor samples.
    const Point spot{hot.x + 0.5f, hot.y + 0.5f};
    switch (id) {
    case 104:
        return {Hand(spot), white};
    case 107:
        return {Hand(spot), gold};
    case 105: // two crossed blades
        return {[=](Point p) {
                    return NearSegment({spot.x - 11, spot.y - 11}, {spot.x + 11, spot.y + 11}, 2.5f, p)
                        || NearSegment({spot.x + 11, spot.y - 11}, {spot.x - 11, spot.y + 11}, 2.5f, p);
                },
                red};
    case 106: // a lens and its handle
        return {[=](Point p) {
                    const float d = Distance(p, spot);
                    return (d >= 6.0f && d <= 9.5f) || NearSegment({spot.x + 7, spot.y + 7}, {spot.x + 17, spot.y + 17}, 2.5f, p);
                },
                gold, [=](Point p) { return Distance(p, spot) < 6.0f; }, glass};
    case 108:
        return {[=](Point p) { return Distance(p, spot) <= 10.0f; }, green};
    case 117: // an exclamation mark on a disc
        return {[=](Point p) { return Distance(p, spot) <= 13.0f; }, blue,
                [=](Point p) {
                    return NearSegment({spot.x, spot.y - 8}, {spot.x, spot.y + 2}, 2.0f, p)
                        || Distance(p, {spot.x, spot.y + 7}) <= 2.0f;
                },
                white};
    case 102:
    case 103:
        return {Pointer({static_cast<float>(hot.x), static_cast<float>(hot.y)}), white};
    default: { // the eight directions point from the middle to their hot spot
        // A hot spot of 0, 0 gives dx = dy = -15.5 and a length of about 21.9, so the arrow points
        // along -0.71, -0.71, up and left.
        const float dx = spot.x - 16.0f, dy = spot.y - 16.0f;
        const float length = std::hypot(dx, dy);
        return {Arrow(spot, dx / length, dy / length), white};
    }
    }
}

} // namespace

CursorPicture DrawCursor(int id)
{
    const Design design = DesignOf(id);
    bool filled[cursorSide][cursorSide] = {};
    for (int y = 0; y < cursorSide; ++y)
        for (int x = 0; x < cursorSide; ++x)
            filled[y][x] = design.shape({x + 0.5f, y + 0.5f});

    // Starts as transparent black, so the outline below needs to set only alpha.
    CursorPicture picture{};
    for (int y = 0; y < cursorSide; ++y) {
        for (int x = 0; x < cursorSide; ++x) {
            std::uint8_t* pixel = &picture[static_cast<std::size_t>((y * cursorSide + x) * 4)];
            // The detail is tested before the outline, so the lens of 106, which lies beside its
            // ring but is not part of the shape, takes the glass colour instead of black.
            const bool detail = design.detail({x + 0.5f, y + 0.5f});
            if (filled[y][x] || detail) {
                const Colour colour = detail ? design.detailColour : design.fill;
                pixel[0] = colour.red;
                pixel[1] = colour.green;
                pixel[2] = colour.blue;
                pixel[3] = colour.alpha;
                continue;
            }
            // A black outline around the shape.
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    if (nx >= 0 && ny >= 0 && nx < cursorSide && ny < cursorSide && filled[ny][nx])
                        pixel[3] = 255;
        }
    }
    return picture;
}
