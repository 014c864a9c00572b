/*
 * Paints shapes into one buffer of four bytes per pixel, with colours stored at full strength
 * rather than multiplied by their alpha. A fill clips its shape to the picture, works out which
 * pixels it covers and passes them to Paint or Blend. Those two index the buffer without a bounds
 * check, so the clipping in their callers keeps the writes inside it. Each call works on what
 * earlier calls left behind, so the order of calls decides the result.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>

// Casting the width first makes the whole product a size_t, so a large picture does not overflow
// int.
Picture::Picture(int width, int height, Rgba background)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4)
{
    for (std::size_t at = 0; at < rgba_.size(); at += 4)
        std::copy(background.begin(), background.end(), rgba_.begin() + static_cast<std::ptrdiff_t>(at));
}

Rgba Picture::At(int x, int y) const
{
    const std::uint8_t* pixel = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// The "over" rule for colours not multiplied by alpha: both colours are weighted by their share of
// the opacity, then divided by the total. White at alpha 128 over opaque black gives 128 grey,
// still opaque; over a clear pixel the colour is taken unchanged.
void Picture::Blend(int x, int y, Rgba colour)
{
    std::uint8_t* pixel = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const double over = colour[3] / 255.0;
    const double under = pixel[3] / 255.0 * (1 - over);
    const double alpha = over + under;
    if (alpha <= 0)
        return; // nothing over nothing
    for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<std::uint8_t>(std::lround((colour[c] * over + pixel[c] * under) / alpha));
    pixel[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
}

// Blending a colour of alpha 0 would change nothing, so here it erases instead. The gradient,
// hole, coverage and picture fills call Blend directly, so their clear pixels leave the picture as
// it was.
void Picture::Paint(int x, int y, Rgba colour)
{
    if (colour[3] != 0) {
        Blend(x, y, colour);
        return;
    }
    std::uint8_t* pixel = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    std::fill(pixel, pixel + 4, std::uint8_t{0});
}

void Picture::FillRect(int x, int y, int w, int h, Rgba colour)
{
    // Clipped to the picture: x = -3 with w = 10 paints columns 0 to 6, and a width of zero or
    // less paints none.
    const long left = std::max(x, 0), right = std::min<long>(static_cast<long>(x) + w, width_);
    const long top = std::max(y, 0), bottom = std::min<long>(static_cast<long>(y) + h, height_);
    for (long row = top; row < bottom; ++row)
        for (long column = left; column < right; ++column)
            Paint(static_cast<int>(column), static_cast<int>(row), colour);
}

void Picture::FillEllipse(double cx, double cy, double rx, double ry, Rgba colour)
{
    // Clamped while still a double, because converting a value beyond int's range is undefined.
    const int top = static_cast<int>(std::clamp(std::floor(cy - ry), 0.0, static_cast<double>(height_)));
    const int bottom = static_cast<int>(std::clamp(std::ceil(cy + ry), 0.0, static_cast<double>(height_)));
    const int left = static_cast<int>(std::clamp(std::floor(cx - rx), 0.0, static_cast<double>(width_)));
    const int right = static_cast<int>(std::clamp(std::ceil(cx + rx), 0.0, static_cast<double>(width_)));
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column) {
            // The 0.5 measures from the pixel's centre: with cx = 2 and rx = 1, columns 1 and 2
            // lie at -0.5 and 0.5. A zero radius gives an infinity or NaN here, which fails the
            // test, so nothing is painted.
            const double dx = (column + 0.5 - cx) / rx, dy = (row + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1)
                Paint(column, row, colour);
        }
}

void Picture::FillLine(double x1, double y1, double x2, double y2, double width, Rgba colour)
{
    const double half = width / 2;
    const auto within = [](double at, int size) { return static_cast<int>(std::clamp(at, 0.0, double(size))); };
    const int top = within(std::floor(std::min(y1, y2) - half), height_);
    const int bottom = within(std::ceil(std::max(y1, y2) + half), height_);
    const int left = within(std::floor(std::min(x1, x2) - half), width_);
    const int right = within(std::ceil(std::max(x1, x2) + half), width_);
    const double dx = x2 - x1, dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column) {
            const double px = column + 0.5 - x1, py = row + 0.5 - y1;
            // How far along the segment its nearest point lies, from 0 to 1. Clamping gives the
            // line round ends; a segment of no length stays at 0 and paints a disc.
            const double along = lengthSquared > 0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0) : 0;
            if (std::hypot(px - along * dx, py - along * dy) <= half)
                Paint(column, row, colour);
        }
}

// Scans row by row: the outline's crossings with the row's centre line are sorted, and the spans
// between successive pairs are filled. Needs at least one point, as points[1] is read at once.
void Picture::FillPolygon(const std::vector<double>& points, Rgba colour)
{
    const std::size_t corners = points.size() / 2;
    double top = points[1], bottom = points[1];
    for (std::size_t i = 1; i < corners; ++i) {
        top = std::min(top, points[2 * i + 1]);
        bottom = std::max(bottom, points[2 * i + 1]);
    }
    const int firstRow = static_cast<int>(std::clamp(std::floor(top), 0.0, static_cast<double>(height_)));
    const int lastRow = static_cast<int>(std::clamp(std::ceil(bottom), 0.0, static_cast<double>(height_)));
    std::vector<double> crossings;
    for (int row = firstRow; row < lastRow; ++row) {
        const double y = row + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < corners; ++i) {
            const double x1 = points[2 * i], y1 = points[2 * i + 1];
            const double x2 = points[2 * ((i + 1) % corners)], y2 = points[2 * ((i + 1) % corners) + 1];
            // Counting only one side as "on the line" makes a corner lying exactly on it count
            // once where the outline passes through, and keeps the crossings even in number. Level
            // edges never pass, so y2 - y1 is not zero below.
            if ((y1 <= y) != (y2 <= y))
                crossings.push_back(x1 + (y - y1) / (y2 - y1) * (x2 - x1));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) {
            // The first column whose centre is at or right of the crossing; the end is exclusive.
            // Crossings at 1.2 and 3.5 fill columns 1 and 2, so shapes sharing an edge do not both
            // paint a pixel.
            const int from = static_cast<int>(std::clamp(std::ceil(crossings[c] - 0.5), 0.0, double(width_)));
            const int to = static_cast<int>(std::clamp(std::ceil(crossings[c + 1] - 0.5), 0.0, double(width_)));
            for (int column = from; column < to; ++column)
                Paint(column, row, colour);
        }
    }
}

template <typename PaintPixel>
void Picture::ForEachGradientPixel(int x, int y, int w, int h, Rgba from, Rgba to, bool down, PaintPixel paint)
{
    const long left = std::max(x, 0), right = std::min<long>(static_cast<long>(x) + w, width_);
    const long top = std::max(y, 0), bottom = std::min<long>(static_cast<long>(y) + h, height_);
    // One less than the length, so the last row or column gets exactly the second colour: five
    // rows give t = 0, 0.25, 0.5, 0.75, 1. At least 1, so a single row does not divide by zero and
    // takes the first colour.
    const int steps = std::max((down ? h : w) - 1, 1);
    for (long row = top; row < bottom; ++row)
        for (long column = left; column < right; ++column) {
            // Measured from the rectangle's own edge, not the clipped one, so a part outside the
            // picture does not shift the colours.
            const double t = static_cast<double>(down ? row - y : column - x) / steps;
            Rgba colour;
            for (std::size_t c = 0; c < colour.size(); ++c)
                colour[c] = static_cast<std::uint8_t>(std::lround(from[c] + (to[c] - from[c]) * t));
            paint(static_cast<int>(column), static_cast<int>(row), colour);
        }
}

void Picture::FillGradient(int x, int y, int w, int h, Rgba from, Rgba to, bool down)
{
    ForEachGradientPixel(x, y, w, h, from, to, down, [this](int column, int row, Rgba colour) {
        Blend(column, row, colour);
    });
}

void Picture::ShadeGradient(int x, int y, int w, int h, Rgba from, Rgba to, bool down)
{
    ForEachGradientPixel(x, y, w, h, from, to, down, [this](int column, int row, Rgba colour) {
        std::uint8_t* pixel = &rgba_[(static_cast<std::size_t>(row) * width_ + column) * 4];
        const double strength = colour[3] / 255.0;
        // Moves the colour towards the gradient's by its alpha: 100 towards 200 at alpha 51 gives
        // 120. The fourth byte is left alone.
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<std::uint8_t>(std::lround(pixel[c] + (colour[c] - pixel[c]) * strength));
    });
}

void Picture::FillAroundHole(double cx, double cy, double inner, double outer, Rgba colour)
{
    for (int row = 0; row < height_; ++row)
        for (int column = 0; column < width_; ++column) {
            const double distance = std::hypot(column + 0.5 - cx, row + 0.5 - cy);
            // The outer radius must be greater than the inner, as their difference is the divisor.
            const double t = std::clamp((distance - inner) / (outer - inner), 0.0, 1.0);
            // An S-curve that is level at both ends, so neither radius shows as an edge: t = 0.25
            // gives about 0.16, t = 0.5 gives 0.5.
            const double strength = t * t * (3 - 2 * t);
            if (strength <= 0)
                continue;
            Rgba faded = colour;
            faded[3] = static_cast<std::uint8_t>(std::lround(colour[3] * strength));
            Blend(column, row, faded);
        }
}

void Picture::FillCoverage(int x, int y, int width, int rows, const std::vector<std::uint8_t>& coverage,
                           Rgba colour)
{
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < width; ++column) {
            const int px = x + column, py = y + row;
            const std::uint8_t cover = coverage[static_cast<std::size_t>(row) * width + column];
            if (px < 0 || py < 0 || px >= width_ || py >= height_ || cover == 0)
                continue;
            Rgba covered = colour;
            // Coverage scales the colour's own alpha: alpha 128 at coverage 128 blends at 64.
            covered[3] = static_cast<std::uint8_t>(std::lround(colour[3] * (cover / 255.0)));
            Blend(px, py, covered);
        }
}

void Picture::FillPicture(int x, int y, const Picture& other)
{
    for (int row = 0; row < other.height_; ++row)
        for (int column = 0; column < other.width_; ++column) {
            const int px = x + column, py = y + row;
            if (px >= 0 && py >= 0 && px < width_ && py < height_)
                Blend(px, py, other.At(column, row));
        }
}

void Picture::MakeOpaque()
{
    // Starts at the first alpha byte and steps a pixel at a time. Colours stay, so a pixel cleared
    // by Paint turns opaque black.
    for (std::size_t at = 3; at < rgba_.size(); at += 4)
        rgba_[at] = 255;
}
