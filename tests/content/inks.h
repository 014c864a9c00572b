#pragma once
// Colours of the built demo: the ink a font was baked in, a picture's pixel, and how
// well two colours stand apart.
#include "support/image/imagefixtures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bytes of a file of the built media tree; empty when it cannot be read.
std::string ReadMedia(const std::string& relative);
// A text file of the built media tree (Latin-1 bytes) as wide text.
std::u16string MediaText(const std::string& relative);

// A picture of the built media tree, decoded once; no pixels when it cannot be read.
const ReferencePicture& MediaPicture(const std::string& relative);

// The ink a font was baked in, as 0xRRGGBB: the font baker names it in the atlas's
// image id ("ink RRGGBB").
std::uint32_t InkOf(const char* font);

// The colour of the ring baked round a font's glyphs (" outline RRGGBB" in the image id),
// none for a font without one.
std::optional<std::uint32_t> OutlineOf(const char* font);

// The picture's pixel at (x, y) as 0xRRGGBB; 0 when the picture cannot be read.
std::uint32_t PaperOf(const char* picture, int x, int y);

// The picture's pixels (0xRRGGBB) at every step-th column and row of the rectangle x, y,
// width, height, clipped to the picture; none when the picture cannot be read.
std::vector<std::uint32_t> PapersOf(const char* picture, int x, int y, int width, int height, int step);

// The picture's pixels (0xRRGGBBAA) over the rectangle, row by row, clipped to the
// picture; none when the picture cannot be read.
std::vector<std::uint32_t> PixelsOf(const char* picture, int x, int y, int width, int height);

// The picture's opacities (0 to 1) over the rectangle, row by row, clipped to the
// picture; none when the picture cannot be read.
std::vector<double> OpacitiesOf(const char* picture, int x, int y, int width, int height);

// The ink at that opacity over the paper.
std::uint32_t Over(std::uint32_t ink, std::uint32_t paper, double alpha);

// The light at that strength added to the paper (an additive glow), each channel at most FF.
std::uint32_t Lit(std::uint32_t light, std::uint32_t paper, double strength);

// The contrast ratio of two sRGB colours, 1 to 21.
double Contrast(std::uint32_t a, std::uint32_t b);
