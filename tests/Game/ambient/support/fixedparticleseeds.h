#pragma once
// Particle emitters and position generators seed their own generators from the clock when
// they are built. Held before the effects of a fixture, this fixes those seeds for the
// fixture's life, so that a course of draws plays the same particles on every run.
#include "Engine/particleseeds.h"

#include <cstdint>

struct FixedParticleSeeds {
    static constexpr std::uint32_t seed = 1234;

    FixedParticleSeeds() { ParticleSeedHook::Fix(seed); }
    ~FixedParticleSeeds() { ParticleSeedHook::Release(); }
    FixedParticleSeeds(const FixedParticleSeeds&) = delete;
    FixedParticleSeeds& operator=(const FixedParticleSeeds&) = delete;
};
