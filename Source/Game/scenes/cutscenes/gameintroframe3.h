#pragma once
// The third opening panel: painted figures seen as through water, the first stirring and
// fading, the second rising in and giving way to the third, with ripples spreading over
// the pool.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Game/effects/distortion.h"
#include "Game/scenes/cutscenes/icutsceneframe.h"

class GameIntroFrame3 : public ICutsceneFrame {
public:
    static constexpr float rippleLead = 0.8f; // seconds before the start

    ParticleEmitter ripples;
    ParticleShader0 rippleShader;
    Distortion figures[3];

    ~GameIntroFrame3() override = default;
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;
};
