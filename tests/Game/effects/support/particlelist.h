#pragma once
// The live particles of one emitter group, oldest first.
#include "Engine/particleemitter.h"

#include <cstdint>
#include <vector>

inline std::vector<const Particle*> ParticlesOf(const ParticleEmitter& emitter, std::int32_t group)
{
    std::vector<const Particle*> out;
    const auto& list = emitter.groups[group].particles;
    for (std::int32_t node = list.head; node != -1; node = list.node(node).next)
        out.push_back(&list[node]);
    return out;
}
