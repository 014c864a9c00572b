#pragma once
// The witch's island: a whirlwind of dark cloud and sparks turning about a tilted axis,
// with snow drawn into its eye, until "AirEssenceAcquired" is set; then it fades out.
#include "Engine/particleshader.h"
#include "Game/setpieces/viewedemitterpiece.h"
#include "Strevan/Common/memobjpoolfixed.h"

class TempestuousAir : public ViewedEmitterPiece {
public:
    // Orbiting particles whose look follows their place on the orbit: whitened on one
    // half, denser on the other and, with orbit styling, turned edge-on twice per orbit.
    class WindShader : public ParticleShader0 {
    public:
        bool orbitStyling = false;

        void UpdateParticle(Particle* p, float dt) override;
        void GetRenderParams(const Particle* p, ParticleRenderParams* out) override;
    };

    static constexpr std::int32_t stateWhirling = 0;
    static constexpr std::int32_t stateFading = 1;
    static constexpr std::int32_t snowGroup = 0;
    static constexpr std::int32_t windCount = 2; // in groups 1 and 2
    static constexpr float fadeSeconds = 0.5f;

    MemObjPoolFixed<WindShader> windShaders;
    ParticleShader0 snowShader;

    void Setup();
    void Update(float seconds) override;

private:
    void SetUpSnow(const Vector3& eye, float scale);
    void SetUpWind(const Vector3& centre, float scale);
};
