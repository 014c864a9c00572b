#pragma once
// Particle emitters and position generators seed their own generators from the clock when
// they are made. While this lives every such seed is one fixed value, so that a test's
// particles, and the draw records that hold them, are the same on every run and
// after any other test. A fixture takes it as its first base, before anything it holds.
#include "Engine/particleseeds.h"

#include <cstdint>

class FixedParticleSeeds {
public:
    static constexpr std::uint32_t seed = 5489;

    FixedParticleSeeds() { ParticleSeedHook::Fix(seed); }
    ~FixedParticleSeeds() { ParticleSeedHook::Release(); }
    FixedParticleSeeds(const FixedParticleSeeds&) = delete;
    FixedParticleSeeds& operator=(const FixedParticleSeeds&) = delete;
};
