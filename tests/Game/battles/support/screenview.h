#pragma once
// Where the frame's view draws things: a virtual point through the world, projection
// and screen transforms onto the 1280 x 768 display, and how far a group of particles
// moved while a run of frames went by.
#include "Engine/particleemitter.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Graphics/shadermanager.h"

#include <cmath>
#include <cstdint>
#include <map>

inline Vector3 DisplayPoint(const Matrix4 transforms[3], Vector3 p)
{
    for (int i = 0; i < 3; ++i)
        transforms[i].TransformPoint(p);
    return Vector3{(p.x + 1) / 2 * 1280, (1 - p.y) / 2 * 768, 0};
}

inline Vector3 DisplayPoint(ShaderManager& shader, const Vector3& p)
{
    const Matrix4 transforms[3] = {shader.GetTransform(0), shader.GetTransform(1), shader.GetTransform(2)};
    return DisplayPoint(transforms, p);
}

// The mean move of the group's particles that live through the run; y grows down the screen.
template <class Run> Vector3 MeanMove(const ParticleEmitter& emitter, std::int32_t group, Run run)
{
    struct Seen {
        Vector3 at;
        float age;
    };
    std::map<const Particle*, Seen> before;
    for (std::int32_t i = 0; i < emitter.drawList.count; ++i)
        if (emitter.drawList[i]->group == group)
            before[emitter.drawList[i]] = {emitter.drawList[i]->DrawnPosition(), emitter.drawList[i]->age};
    run();
    Vector3 sum;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < emitter.drawList.count; ++i) {
        const Particle* p = emitter.drawList[i];
        const auto found = before.find(p);
        if (found == before.end() || p->age <= found->second.age)
            continue;
        sum = sum + (p->DrawnPosition() - found->second.at);
        ++count;
    }
    return count > 0 ? sum * (1.0f / static_cast<float>(count)) : Vector3{NAN, NAN, NAN};
}
