#pragma once
// How a zone a player clicks looks on a frame's recorded draws: whether its own pictures
// show a thing there, lie on it, and stay in sight under what is drawn above them.
#include "content/composedscreen.h"

#include <cstddef>
#include <string>
#include <vector>

enum class ZoneFault {
    offScreen,    // the zone lies off the screen
    notDrawn,     // nothing of its own is drawn on it
    showsNothing, // its own pictures, or the backdrop it is painted into, show nothing there
    offItsThing,  // most of its own pictures lie outside it
    covered,      // what is drawn above its own pictures hides them
};

const char* NameOf(ZoneFault fault);

struct ZoneFinding {
    ZoneFault fault;
    std::string text;
};

// The draws that show a zone's thing: pictures of its own, or the backdrop its thing is
// painted into (a way out drawn in a place's picture).
struct OwnDraws {
    std::vector<std::size_t> draws; // indices among the frame's draws
    bool backdrop = false;
    bool maskZone = false; // the zone is where they are solid (a search's object), not their box
    std::vector<std::size_t> pointer; // what the pointer carries: no part of the screen it is judged on
};

// What is wrong with the zone on the frame the shader holds, its pictures looked up in the
// group; nothing when its thing shows, lies in it and is in sight.
std::vector<ZoneFinding> LookAtZone(const RecordingShaderManager& shader, const std::string& group,
                                    const PixelBox& zone, const OwnDraws& own);

// A box's pixels on the screen, and the box grown by a margin within the screen.
int Area(const PixelBox& box);
PixelBox Overlap(const PixelBox& a, const PixelBox& b);
PixelBox Grown(const PixelBox& box, int by);
