#include "Game/scenes/cutscenes/frameeffects.h"

#include "Engine/particleemitter.h"
#include "Game/effects/ribbon.h"

void AddSteadySource(ParticleEmitter& emitter, std::int32_t group, float rateMin, float rateMax)
{
    const Vector2 rate{rateMin, rateMax};
    const Vector2 delay{0, 0};
    emitter.AddSource(group, &rate, &delay);
}

std::uint32_t WithAlpha(std::uint32_t rgb, float alpha)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(alpha * 255)) << 24 | (rgb & 0xFFFFFF);
}

void SetRibbonColumn(Ribbon& ribbon, std::int32_t column, const Vector3& first, const Vector3& second, float u,
                     float v, std::uint32_t colour)
{
    *ribbon.GetVertex(0, column) = RibbonVertex{first.x, first.y, first.z, colour, u, 0};
    *ribbon.GetVertex(1, column) = RibbonVertex{second.x, second.y, second.z, colour, u, v};
}
