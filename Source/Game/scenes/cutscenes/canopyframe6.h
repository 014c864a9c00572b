#pragma once
// The canopy story's sixth panel: a flurry of lightning orbs under a camera that shakes,
// the shake dying away, while it zooms out from close in.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Game/scenes/cutscenes/icutsceneframe.h"

#include <cstdint>

class CanopyFrame6 : public ICutsceneFrame {
public:
    static constexpr std::int32_t orbCount = 120;

    ParticleEmitter orbs;
    ParticleShader0 orbShader;

    ~CanopyFrame6() override = default;
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;
};
