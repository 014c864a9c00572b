#pragma once
// The canopy story's first panel: a wall of dark flames rises between the prince and the
// enchantress, who fades in behind it, while the camera pulls back from the prince.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Game/scenes/cutscenes/icutsceneframe.h"

class CanopyFrame1 : public ICutsceneFrame {
public:
    static constexpr std::int32_t burstCount = 40;
    static constexpr float enchantressDelay = 2.6f; // seconds after the start

    ParticleEmitter flames; // group 0 flames A, group 1 flames B
    ParticleShader0 flamesA;
    ParticleShader0 flamesB;
    FrameSprite* enchantress = nullptr;

    ~CanopyFrame1() override = default;
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;

private:
    void StartFlames();
    void MoveCamera(float t);
};
