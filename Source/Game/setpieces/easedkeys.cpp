/*
 * Fills a particle shader's size curve with evenly spaced keys that change quickly at first and
 * then level off.
 */
#include "Game/setpieces/easedkeys.h"

#include "Engine/particleshader.h"

#include <cmath>

void AddEasedSizeKeys(ParticleShader0& shader, std::int32_t count, float base, float span, int power)
{
    for (std::int32_t i = 0; i < count; ++i) {
        // The count must be at least 2, as 1 would divide zero by zero.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        shader.AddSizeKey(t, base + span * (1 - std::pow(1 - t, static_cast<float>(power))));
    }
}
