#pragma once
// The ice over the door bursting into shards that fly at the viewer, flash once at
// mid-life and fall away; the effect ends when the last shard is gone.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Strevan/Common/camera.h"

#include <cstdint>

class IceShatter : public IEffect {
public:
    static constexpr std::int32_t shardCount = 120;

    ParticleEmitter emitter;
    ParticleShader0 shader;
    Camera camera;
    std::int32_t state = -1; // -1 idle, 0 running

    IceShatter();

    void Start();
    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override { state = -1; }

private:
    static constexpr float farPlane = 100000;
};
