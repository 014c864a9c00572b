#pragma once
// Colours of the built demo: the ink a font was baked in, a picture's pixel, and how
// well two colours stand apart.
#include <cstdint>
#include <string>

// The bytes of a file of the built media tree; empty when it cannot be read.
std::string ReadMedia(const std::string& relative);

// The ink a font was baked in (every texel of its atlas carries it), as 0xRRGGBB.
std::uint32_t InkOf(const char* font);

// The picture's pixel at (x, y) as 0xRRGGBB; 0 when the picture cannot be read.
std::uint32_t PaperOf(const char* picture, int x, int y);

// The ink at that opacity over the paper.
std::uint32_t Over(std::uint32_t ink, std::uint32_t paper, double alpha);

// The contrast ratio of two sRGB colours, 1 to 21.
double Contrast(std::uint32_t a, std::uint32_t b);
