#pragma once
// The snow of the cold pass.
#include "Game/ambient/snoweffect.h"

class Snow_ColdPass : public SnowEffect {
public:
    void Setup();

protected:
    void SpawnFlake(SnowEmitter& emitter, SnowFlake& flake) override;
};
