#pragma once
// Glow particles drawn as quads stretched along their motion: twice the scaled frame
// width long, the scaled frame height wide, turned towards the viewer as far as the
// motion allows. Only the pass-0 corner positions change.
class Sprite;
struct Particle;

void WriteGlowStreak(const Particle& particle, Sprite& sprite);
