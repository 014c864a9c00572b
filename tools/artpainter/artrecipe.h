#pragma once
// Art recipes (.art): placeholder pictures painted from shapes, and masks of them.
//   picture <path.png|.jpg|.tga> <width> <height> <RRGGBBAA background>
//   rect <x> <y> <w> <h> <RRGGBBAA>
//   ellipse <cx> <cy> <rx> <ry> <RRGGBBAA>
//   poly <RRGGBBAA> <x> <y> <x> <y> <x> <y> ... (a filled polygon of three corners or more)
//   gradient <x> <y> <w> <h> <RRGGBBAA from> <RRGGBBAA to> <down|across> (a rect whose
//        colour runs from the first at its top or left edge to the second at the other)
//   shade <x> <y> <w> <h> <RRGGBBAA from> <RRGGBBAA to> <down|across> (the same gradient
//        laid as light or shade over what is painted there, each pixel keeping its opacity)
//   hole <cx> <cy> <inner radius> <outer radius> <RRGGBBAA> (the colour all round, clear
//        within the inner radius, fading in smoothly up to the outer)
//   line <x1> <y1> <x2> <y2> <width> <RRGGBBAA>
//   text <left|centre|right> <x> <y> <pixel size> <RRGGBBAA> <word>...
//   copy <path of a picture of this recipe> <x> <y>
//   mask <path.mask> <path of a picture of this recipe>
//   outline <path.raw> <x> <y> <x> <y> <x> <y> ...
// Shapes and text (one line of DejaVu Sans, its top at y) paint the last picture in order,
// blended over it; a rect, an ellipse, a poly or a line in a wholly clear colour (alpha 00) clears
// what it covers instead (a ring's hole); a copy blends another picture, as painted so far,
// with its top-left corner at (x, y) (one drawing in two pictures); a JPEG keeps no alpha. A mask
// is made from its picture as finally painted and written. An outline is a region's
// border for the map: three or more points, written as records of three little-endian
// floats (x, y, length of the border from the first point).
#include <filesystem>

// Paints every picture and mask of the recipe into the media folder. A bad statement
// throws RecipeError naming the file and line before anything is written.
void PaintArt(const std::filesystem::path& recipe, const std::filesystem::path& mediaFolder);
