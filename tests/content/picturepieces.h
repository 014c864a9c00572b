#pragma once
// A picture's pieces: its pixels with some opacity that touch (eight ways), each ringed by
// clear ones, with their coarse colours.
#include "content/coarsecolours.h"
#include "support/image/imagefixtures.h"

#include <vector>

// Smaller than this either way, a piece is a chip, a spark or a dot, not a picture.
constexpr int smallestPicture = 24;
// A piece none of whose pixels lies this deep inside it (the square this many pixels
// either way round it all opaque) is a stroke: a leg, a hair, a line, too thin to be a
// slab whatever its colour.
constexpr int strokeDepth = 2;

struct PicturePiece {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom past its last pixel
    int pixels = 0;
    CoarseColours colours; // counted for a piece of a picture's size only
    bool stroke = false;   // looked for in such a piece that reads as a slab only

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool OfPictureSize() const { return Width() >= smallestPicture && Height() >= smallestPicture; }
};

// Each row's runs of pixels with some opacity, joined with the runs of the row above that
// touch them.
std::vector<PicturePiece> PiecesOfPicture(const ReferencePicture& picture);
