#pragma once
// A cloud drifting past a camera in a flight: one instance of a shared cloud sprite, drawn
// through a layer of its own.
#include "Strevan/Common/vector.h"

#include <cstdint>

struct Camera;
class Sprite;
class SpriteLayer;

struct DriftingCloud {
    Vector3 position; // world units
    Vector3 velocity; // per second
    float rotation = 0; // radians in the screen plane
    float spin = 0;     // radians per second
    float scaleX = 1;
    float scaleY = 1;
    std::int32_t frame = 0; // 0..5
    float age = 0;          // seconds; negative while waiting to appear
    float life = 0;
    std::uint32_t colour = 0; // only red, green and blue are used
    bool mirrored = false;

    void Drift(float seconds);
};

// Fading in over its first two seconds and out over its last, and out as it nears the
// camera; its upper corners clear, its lower ones the shadow colour at up to shadowPeak of
// 255 alpha.
void DrawDriftingCloud(const DriftingCloud& cloud, const Camera& camera, Sprite& sprite, SpriteLayer& layer,
                       std::int32_t instance, std::uint32_t shadow, float shadowPeak);
