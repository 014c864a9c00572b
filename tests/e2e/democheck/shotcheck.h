#pragma once
// democheck shot <file.bmp> <width> <height> [x y RRGGBB]...
// The screenshot's size and pixels (each colour channel within 8). 0 when all hold, 1
// after a mismatch, 2 on bad arguments.
int CheckShot(int count, char** args);
