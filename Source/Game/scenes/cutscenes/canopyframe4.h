#pragma once
// The canopy story's fourth panel: a glowing swarm gathers round the figures and a burst
// of splatter sprays from between them while the camera closes in, shaking harder.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Game/scenes/cutscenes/icutsceneframe.h"

class CanopyFrame4 : public ICutsceneFrame {
public:
    ParticleEmitter glow;
    ParticleEmitter splatter;
    ParticleShader0 glowShader;
    ParticleShader0 splatterShader;

    ~CanopyFrame4() override = default;
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;

private:
    void SetUpGlow();
    void SetUpSplatter();
};
