#pragma once
// The cottage interior's garden door: when "CottageEnchantressShown" becomes set, a first
// puff of smoke comes with a light shake of the screen; a second later the door bursts in
// a cloud of smoke and flying wood, seen in a 3-D view of its own, with a strong shake;
// then "GardenDoorSmashed" is set. The flag already set on entry: nothing is shown, and
// the door counts as smashed.
#include "Engine/particleshader.h"
#include "Game/setpieces/viewedemitterpiece.h"

class CottageDoor : public ViewedEmitterPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t statePuff = 1;
    static constexpr std::int32_t stateBeforeBurst = 2;
    static constexpr std::int32_t stateBurst = 3;
    static constexpr std::int32_t smokeGroup = 0;
    static constexpr std::int32_t shardGroup = 1;
    static constexpr float doorDepth = 20000; // world units
    static constexpr float flagDelay = 0.1f; // s after the burst

    ParticleShader0 smokeShader;
    ParticleShader0 shardShader;
    float shakeTime = 0;
    float shakeDuration = 0;
    float shakeAmplitude = 0;

    void Setup();
    void Update(float seconds) override;

private:
    void SetUpSmoke(const Vector3& centre, const Vector3& awayFrom, float scale);
    void SetUpShards(const Vector3& centre, float scale);
    void StartShake(float duration, float amplitude);
    void Shake() const;
};
