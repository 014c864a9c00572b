#pragma once
// While it lives, every particle emitter and position generator made takes the same seed,
// so a test's particles do not hang on how many were made before it in the process. Make
// it before the emitters it is to fix.
#include "Engine/particleseeds.h"

#include <cstdint>

class FixedParticleSeeds {
public:
    explicit FixedParticleSeeds(std::uint32_t seed = 1) { ParticleSeedHook::Fix(seed); }
    ~FixedParticleSeeds() { ParticleSeedHook::Release(); }
    FixedParticleSeeds(const FixedParticleSeeds&) = delete;
    FixedParticleSeeds& operator=(const FixedParticleSeeds&) = delete;
};
