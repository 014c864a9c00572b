#pragma once
// The armory's sword in the stone. Once "HelmetsRestored" is set the stone rises out of
// its pit under a beam of light over five seconds while the screen trembles, and
// "ExcaliburRaised" is set; when the sword is taken ("ExcaliburAcquired") the sword and
// the light fade. The piece stays for as long as the room is shown.
#include "Engine/sprite.h"
#include "Game/effects/lightbeam.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/vector.h"

class ArmorySword : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateInPit = 0;
    static constexpr std::int32_t stateRising = 1;
    static constexpr std::int32_t stateRaised = 2;

    Sprite pitMask;
    Sprite sword;
    Sprite stone;
    LightBeam beam;
    Vector2 swordRest;
    Vector2 stoneRest;

    void Setup();

    // The stone, the sword, the pit's rim over them, the beam.
    void Render() override;
    void Update(float seconds) override;

private:
    static constexpr float riseSeconds = 5;

    void Rise();
    void PlaceBelowRest(float drop);
};
