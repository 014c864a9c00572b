#pragma once
// Creeping vines drawn as waving textured strips inside a cloud of drifting magic
// splatters. They withdraw (fade out) once their removal event is set, and do not show
// at all when it is set already at set-up. Pooled: Setup may be repeated and rebuilds
// everything.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/renderpresets.h"
#include "Game/effects/ribbon.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

struct Vine {
    Ribbon strip;
    Vector3 start;
    Vector3 direction; // unit, or zero for a vine of no length
    float length = 0;
    float width = 0;
    float clock = 0;
    float waveSpeeds[3] = {0, 0, 0}; // rad/s
};

class Vines : public IEffect {
public:
    enum State : std::int32_t { idle = -1, growing = 0, withdrawing = 1 };
    static constexpr std::int32_t rows = 15;
    static constexpr std::int32_t stripBlend = wrappedAlphaBlend;
    static constexpr float preRunSeconds = 3;

    WideString removalEvent;
    ParticleEmitter emitter;
    ParticleShader0 splatter;
    MemObjPoolFixed<Vine> vines;
    std::int32_t state = idle;
    float clock = 0;
    float alpha = 0;
    float fadeDuration = 0;

    Vines() = default;

    // The splatter cloud fills the area. Stays idle when the event is set already.
    void Setup(const FRect* area, float particleSize, float newFadeDuration, const WideString* newRemovalEvent);
    // After Setup.
    void AddVine(const Vector3* from, const Vector3* to, float width);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    // Every strip is reset and the vines are gone.
    void Stop() override;

private:
    void SetUpSplatter(const FRect& area, float particleSize);
    void BuildStrip(Vine& vine);
};
