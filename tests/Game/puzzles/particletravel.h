#pragma once
// How a particle group travels: its particles that live through a run are followed from
// where they are drawn before it to where they are drawn after it.
#include "Engine/particleemitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Where each followed particle was drawn before and after the run.
inline std::vector<std::pair<Vector3, Vector3>> FollowParticles(const ParticleEmitter& emitter, std::int32_t group,
                                                                float seconds, const std::function<void(float)>& run)
{
    struct Seen {
        const Particle* particle;
        Vector3 at;
        float age;
    };
    std::vector<Seen> before;
    for (std::int32_t i = 0; i < emitter.drawList.count; ++i) {
        const Particle* p = emitter.drawList[i];
        if (p->group == group && p->age >= 0)
            before.push_back({p, p->DrawnPosition(), p->age});
    }
    run(seconds);
    std::vector<std::pair<Vector3, Vector3>> followed;
    for (const Seen& seen : before)
        for (std::int32_t i = 0; i < emitter.drawList.count; ++i) {
            const Particle* p = emitter.drawList[i];
            if (p == seen.particle && std::fabs(p->age - seen.age - seconds) < 0.02f)
                followed.emplace_back(seen.at, p->DrawnPosition());
        }
    EXPECT_FALSE(followed.empty()) << "no particle of group " << group << " lived through";
    return followed;
}

// The mean way the followed particles travel.
inline Vector3 ParticleTravel(const ParticleEmitter& emitter, std::int32_t group, float seconds,
                              const std::function<void(float)>& run)
{
    const auto followed = FollowParticles(emitter, group, seconds, run);
    Vector3 sum;
    for (const auto& [before, after] : followed)
        sum = sum + (after - before);
    return followed.empty() ? sum : sum * (1.0f / static_cast<float>(followed.size()));
}

// How far the followed particles move away from the point on the screen, on the mean.
inline float ParticleSpread(const ParticleEmitter& emitter, std::int32_t group, float seconds, float x, float y,
                            const std::function<void(float)>& run)
{
    const auto distance = [&](const Vector3& at) { return std::hypot(at.x - x, at.y - y); };
    const auto followed = FollowParticles(emitter, group, seconds, run);
    float sum = 0;
    for (const auto& [before, after] : followed)
        sum += distance(after) - distance(before);
    return followed.empty() ? 0 : sum / static_cast<float>(followed.size());
}
