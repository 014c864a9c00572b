#pragma once
// A mask's pixels at least as opaque as a level, as the start points of particles.
#include "Strevan/Common/mempodpool.h"

#include <cstdint>

class ParticleShader0;

struct MaskPixels {
    MemPodPool<std::int32_t> pixels;
    std::int32_t rowWidth = 0;

    // False when no mask of that name is loaded.
    bool Collect(const char* name, std::int32_t level);
    // The shader's particles are born on a listed pixel, the mask's top-left corner at
    // (x, y, z).
    void SpawnOn(ParticleShader0& shader, float x, float y, float z) const;
};
