#pragma once
// A picture being painted: shapes blended "over" what is already there; a rect, an
// ellipse, a polygon or a line in a wholly clear colour clears what it covers (a ring's hole).
#include "recipe.h"

#include <cstdint>
#include <vector>

class Picture {
public:
    Picture(int width, int height, Rgba background);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Red, green, blue, alpha per pixel, rows from the top.
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
    Rgba At(int x, int y) const;

    // The pixels from (x, y) to (x + w - 1, y + h - 1) that lie inside the picture.
    void FillRect(int x, int y, int w, int h, Rgba colour);
    // The pixels whose centres lie inside the ellipse.
    void FillEllipse(double cx, double cy, double rx, double ry, Rgba colour);
    // The pixels whose centres lie within width / 2 of the segment from (x1, y1) to (x2, y2).
    void FillLine(double x1, double y1, double x2, double y2, double width, Rgba colour);
    // The pixels whose centres lie inside the polygon (x0, y0, x1, y1, ...), by the even-odd
    // rule: a crossing outline leaves a hole where it overlaps itself.
    void FillPolygon(const std::vector<double>& points, Rgba colour);
    // The pixels from (x, y) to (x + w - 1, y + h - 1) in a colour running evenly from the
    // first colour at the top (or left) edge to the second at the bottom (or right) one.
    void FillGradient(int x, int y, int w, int h, Rgba from, Rgba to, bool down);
    // The same gradient laid over what is painted there as light or shade: each pixel
    // takes the gradient's colour in by its alpha and keeps its own opacity.
    void ShadeGradient(int x, int y, int w, int h, Rgba from, Rgba to, bool down);
    // The colour blended in round a hole about (cx, cy): not at all within the inner
    // radius, rising smoothly to its full strength at the outer radius and beyond.
    void FillAroundHole(double cx, double cy, double inner, double outer, Rgba colour);
    // A coverage picture (rows x width bytes, top row first) with its top-left corner at
    // (x, y): the colour blended in by each pixel's coverage.
    void FillCoverage(int x, int y, int width, int rows, const std::vector<std::uint8_t>& coverage, Rgba colour);
    // The other picture blended over this one with its top-left corner at (x, y).
    void FillPicture(int x, int y, const Picture& other);
    // Every alpha made opaque (what a picture without alpha keeps).
    void MakeOpaque();

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;

    void Blend(int x, int y, Rgba colour);
    // Calls paint with each pixel of the rectangle inside the picture and the gradient's colour there.
    template <typename PaintPixel>
    void ForEachGradientPixel(int x, int y, int w, int h, Rgba from, Rgba to, bool down, PaintPixel paint);
    // Blended, or cleared when the colour is wholly clear.
    void Paint(int x, int y, Rgba colour);
};
