#pragma once
// The canopy story's last panel: one soul shard hovers beside the enchantress, two
// ribbons of light twisting round each other above her, among drifting snow and stars.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Game/effects/lightbeam.h"
#include "Game/effects/ribbon.h"
#include "Game/scenes/cutscenes/icutsceneframe.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class CanopyFrame8 : public ICutsceneFrame {
public:
    static constexpr std::int32_t ribbonColumns = 48;

    ParticleEmitter drift; // group 0 snow, group 1 stars
    ParticleShader0 snowShader;
    ParticleShader0 starShader;
    MemObjPoolFixed<Ribbon> ribbons;
    LightBeam beam; // set up and animated, but in no layer
    Vector3 panelPoint;
    Vector3 enchantressPoint;
    Vector3 shardPoint;

    ~CanopyFrame8() override = default;
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;

private:
    void SetUpDrift(float scale);
    void SetUpBeam(float scale);
    void BuildRibbon(std::int32_t r, float t, float a);
};
