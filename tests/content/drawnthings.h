#pragma once
// Things drawn in the demo's pictures: where a thing stands, its picture shows a picture of
// it, not a flat box.
#include <span>

// A thing and the rectangle of its picture (a file of the built media tree) it stands in.
struct DrawnThing {
    const char* what;
    const char* picture;
    int x, y, width, height;
};

// Each thing's picture holds three coarse colours at least over its rectangle (a flat box
// holds one, a box on a plain ground two), and no one coarse colour covers more than half
// of what it shows there (a door of one brown with a knob, or of a brown dithered or graded
// through a step, is a slab); a failure names the thing.
void ExpectDrawn(std::span<const DrawnThing> things);
