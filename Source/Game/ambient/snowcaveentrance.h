#pragma once
// The snow before the cave entrance; the ice-door puzzle shows it too.
#include "Game/ambient/snoweffect.h"

class Snow_CaveEntrance : public SnowEffect {
public:
    void Setup();

protected:
    void SpawnFlake(SnowEmitter& emitter, SnowFlake& flake) override;
};
