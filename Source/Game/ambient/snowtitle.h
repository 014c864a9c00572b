#pragma once
// The snow of the title screen (mode 0) and of the extras screen (mode 1).
#include "Game/ambient/snoweffect.h"

#include <cstdint>

class Snow_Title : public SnowEffect {
public:
    std::uint8_t mode = 0;
    std::uint32_t colourA = 0;
    std::uint32_t colourB = 0;
    float flakeAlpha = 0;

    void Setup(std::int32_t newMode);

protected:
    void SpawnFlake(SnowEmitter& emitter, SnowFlake& flake) override;
};
