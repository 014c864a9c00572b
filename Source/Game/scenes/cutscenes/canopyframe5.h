#pragma once
// The canopy story's fifth panel: the enchantress hurls a storm of lightning from both
// hands at the prince, who is driven back under a shower of sparks, while a coloured
// veil rolls over the picture and the flashes light up both figures.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/lightning.h"
#include "Game/effects/ribbon.h"
#include "Game/scenes/cutscenes/icutsceneframe.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class CanopyFrame5 : public ICutsceneFrame {
public:
    static constexpr std::int32_t boltPool = 32;
    static constexpr float boltsPerSecond = 30;
    static constexpr std::int32_t sparksPerBolt = 6;
    static constexpr std::int32_t veilColumns = 12;
    static constexpr float veilTurn = DegToRad(-8);

    ParticleEmitter sparks;
    ParticleShader0 sparkShader;
    EffectList<Lightning> bolts;
    MemObjPoolFixed<Ribbon> ribbons; // the first is the colour veil
    float boltAccumulator = 0;
    std::int32_t boltCount = 0;
    float flashTimer = 0;

    ~CanopyFrame5() override = default;
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;

private:
    static constexpr std::int32_t enchantressIndex = 1;
    static constexpr std::int32_t princeIndex = 2;

    void SetUpSparks(float scale);
    void ThrowBolts(float seconds);
    // A draw of 0.5 to 1 now and then, else 0.
    float NextFlash(float seconds);
    void MoveFigures(float p, float t, float flash, float seconds);
    void BuildVeil(float t);
};
