#pragma once
// The canopy story's seventh panel: five soul shards circle in depth, each glowing and
// tied by a twisting ribbon of light to a point near the enchantress.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/effects/ribbon.h"
#include "Game/scenes/cutscenes/icutsceneframe.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class CanopyFrame7 : public ICutsceneFrame {
public:
    static constexpr std::int32_t shardCount = 5;
    static constexpr std::int32_t ribbonColumns = 32;
    static constexpr float depth = 20000;

    MemObjPoolFixed<Sprite> shards;
    MemObjPoolFixed<Ribbon> ribbons; // one per shard
    ParticleEmitter glow;           // group i round shard i
    ParticleShader0 glowShader;

    ~CanopyFrame7() override = default;
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;

private:
    void SetUpGlow(float scale);
    // Places shard i and its glow; returns where it is.
    Vector3 MoveShard(std::int32_t i, float t, float a, const Vector3& centre);
    void BuildRibbon(std::int32_t i, float t, float a, const Vector3& from, const Vector3& to);
};
