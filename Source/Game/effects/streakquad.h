#pragma once
// Particles drawn as streaks: the committed quad of a particle rebuilt along its motion,
// its short side across both the motion and the line from the viewer.
#include <cstdint>

class Sprite;
struct Particle;

// The quad centred on the sprite's position with the given half length and half width,
// written into the committed vertices of passes 0 to lastPass (positions only).
void WriteStreakQuad(const Particle& particle, Sprite& sprite, float halfLength, float halfWidth,
                     std::int32_t lastPass);
