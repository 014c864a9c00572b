#pragma once
// Where a picture goes in an area of another shape: as large as fits with its own
// aspect, centred, the rest left black. The back buffer is presented this way and mouse
// positions are mapped back through the same rectangle.
#include "Port/w32/types.h"

namespace port {

// The picture's rectangle in the area (area pixels, top-down). It covers every pixel the
// scaled picture reaches, so an area of the picture's shape is covered whole; an empty
// area or picture gives the whole area.
RECT PictureRect(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

} // namespace port
