#pragma once
// A point given on the screen, with the depth it lies at in the view.

struct ScreenPoint {
    float x, y, depth;
};
