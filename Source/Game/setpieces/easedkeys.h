#pragma once
// Size curves that ease out: count keys at t = i / (count - 1), i = 0..count - 1, each
// base + span x (1 - (1 - t)^power).
#include <cstdint>

class ParticleShader0;

void AddEasedSizeKeys(ParticleShader0& shader, std::int32_t count, float base, float span, int power);
