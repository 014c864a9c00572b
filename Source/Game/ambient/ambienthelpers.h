#pragma once
// Small helpers the ambient effects share: uniform draws from the game's random
// generator, and the pre-run step and faintest drawn alpha of the drifting leaves and motes.
#include "Strevan/Common/rngtwister.h"

// Uniform in a..b.
inline float Uniform(float a, float b) { return globalRng.RandomFloat(a, b); }
// Uniform in 0..1.
inline float Uniform() { return globalRng.NextFloat(); }

// Seconds per step of a pre-run.
inline constexpr float prerunStep = 0.1f;
// Fainter than this is not drawn.
inline constexpr float smallestAlpha = 1.2e-7f;
