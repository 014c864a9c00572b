#pragma once
// A soft glow of slowly turning particles over what the pointer is on (the spider's head,
// a spiderling): it starts full of particles and fades in over 0.1 s; the owner asks for
// the fade-out (state 1, timer 0), which takes 0.3 s.
#include "Engine/particleshader.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/vector.h"

class SpiderHL : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateShown = 0;
    static constexpr std::int32_t stateFading = 1;

    ParticleShader0 shader;

    // Particles of size size / 128.
    void Start(float size);
    void SetPosition(const Vector3* p);
    // The fade-out, when it is still fading in or shown.
    void FadeOut();

    void Update(float seconds) override;
};
