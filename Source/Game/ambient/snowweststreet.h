#pragma once
// The snow falling past the west street's houses.
#include "Game/ambient/snoweffect.h"

class Snow_WestStreet : public SnowEffect {
public:
    void Setup();

protected:
    void SpawnFlake(SnowEmitter& emitter, SnowFlake& flake) override;
};
