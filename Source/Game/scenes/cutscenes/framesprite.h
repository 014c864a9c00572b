#pragma once
// A cutscene panel's sprite with the transform its frame animates; the frame writes the
// transform into the sprite once per update.
#include "Engine/sprite.h"
#include "Strevan/Common/vector.h"

struct FrameSprite {
    Sprite sprite;
    Vector3 position; // virtual pixels in the flat layers, world units in the depth layers
    float rotationX = 0;
    float rotationY = 0;
    float rotation = 0; // in the screen plane
    float scaleX = 1;
    float scaleY = 1;
    float shownFrom = 0; // 0 and the panel's duration; kept for the record, not read
    float shownFor = 0;
    float alpha0 = 0; // of pass 0 and pass 1: invisible until the frame sets them
    float alpha1 = 0;
};
