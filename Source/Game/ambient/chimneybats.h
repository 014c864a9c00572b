#pragma once
// A chimney that puffs soot every few seconds and, when clicked (not in its first 8 s
// and once per set-up), blasts out soot followed by a flight of bats.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Game/ambient/bats.h"
#include "Strevan/Common/rect.h"

#include <cstdint>
#include <initializer_list>

class ChimneyBats : public IEffect {
public:
    static constexpr float guardSeconds = 8;
    static constexpr float burstSeconds = 0.2f;

    std::int32_t state = -1; // -1 idle, 0 smoking, 1 soot burst, 2 bats out
    float timer = 0;         // since the last change of state
    float nextPuff = 0;
    ParticleEmitter emitter;
    ParticleShader0 soot;    // group 0
    ParticleShader0 carrier; // group 1: rises and trails soot
    Bats bats;

    // The chimney's opening and the soot's colours; starts the smoking.
    void SetSource(const FRect& chimney, std::uint32_t colourA, std::uint32_t colourB);
    void SetPath(const Camera& camera, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                 std::int32_t count, float spread, float delay);
    // The click: soot, then the bats. Only while smoking and after the guard time.
    void Start();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void EmitCarriers(std::initializer_list<float> delays);
};
