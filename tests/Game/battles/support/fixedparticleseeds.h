#pragma once
// Every particle emitter and position generator made while this lives takes one fixed
// seed instead of the clock's, so that a course of draws comes out the same in any run
// and after any other test. A fixture takes it as its first base: the pieces it holds
// are made after it.
#include "Engine/particleseeds.h"

class FixedParticleSeeds {
protected:
    FixedParticleSeeds() { ParticleSeedHook::Fix(0x5EED); }
    ~FixedParticleSeeds() { ParticleSeedHook::Release(); }
    FixedParticleSeeds(const FixedParticleSeeds&) = delete;
    FixedParticleSeeds& operator=(const FixedParticleSeeds&) = delete;
};
