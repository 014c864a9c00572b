#pragma once
// The cottage interior's hearth: embers glow in it and sparks rise from it for as long as
// the location is shown, already burning when it is first drawn.
#include "Engine/particleshader.h"
#include "Game/setpieces/ambientsetpiece.h"

class CottageEmbers : public EmitterSetPiece {
public:
    static constexpr std::int32_t emberGroup = 0;
    static constexpr std::int32_t sparkGroup = 1;
    static constexpr float preRunSeconds = 3;

    ParticleShader0 emberShader;
    ParticleShader0 sparkShader;

    void Setup();
    void Update(float seconds) override;

private:
    void SetUpEmbers();
    void SetUpSparks();
};
