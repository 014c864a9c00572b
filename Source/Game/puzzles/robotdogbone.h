#pragma once
// One bone in the robot dog's back: its picture, where its centre lies, how it is turned
// and mirrored, and whether it overlaps another bone or the dog this frame.
#include "Engine/sprite.h"

#include <cstdint>

class RobotDogBone {
public:
    Sprite sprite; // "puzzle.bone"
    float x = 0;
    float y = 0;
    std::uint8_t mirrored = 0;
    std::uint8_t overlapping = 0;
    float angle = 0; // radians
};
