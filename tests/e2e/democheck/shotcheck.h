#pragma once
// The screenshot checks; colours within 8 a channel count as the same. Each returns 0
// when all holds, 1 after a mismatch, 2 on bad arguments.

// democheck shot <file.bmp> <width> <height> [x y RRGGBB]...
// The screenshot's size and pixels.
int CheckShot(int count, char** args);
// democheck differs <file.bmp> <width> <height> <x> <y> <w> <h> <RRGGBB>
// Some pixel of the rectangle is not the colour: an effect, a box or a text shows over
// a flat area.
int CheckDiffers(int count, char** args);
// democheck holds <file.bmp> <width> <height> <x> <y> <w> <h> <RRGGBB>
// Some pixel of the rectangle is the colour: a text of that colour shows in a box.
int CheckHolds(int count, char** args);
// democheck changed <a.bmp> <b.bmp> <x> <y> <w> <h>
// Some pixel of the rectangle is not the same in two shots of one size: an animated
// effect moved.
int CheckChanged(int count, char** args);
