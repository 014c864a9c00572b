#pragma once
// While it lives every particle emitter and position generator made takes one seed instead
// of the clock's, so that a course of draws comes out the same on every run. Declare it
// before the members that own emitters.
#include "Engine/particleseeds.h"

#include <cstdint>

struct FixedParticleSeeds {
    static constexpr std::uint32_t seed = 1234;

    FixedParticleSeeds() { ParticleSeedHook::Fix(seed); }
    ~FixedParticleSeeds() { ParticleSeedHook::Release(); }
    FixedParticleSeeds(const FixedParticleSeeds&) = delete;
    FixedParticleSeeds& operator=(const FixedParticleSeeds&) = delete;
};
