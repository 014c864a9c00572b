#pragma once
// The tower's owl: it shows once "OwlFlight" is set, sits for two seconds, then flies off
// through four frames of its flight in a burst of feathers and dust, fading out in the
// last one. "OwlFlown" is set as it starts; after that it is never shown again.
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/viewedemitterpiece.h"

class OwlFlight : public ViewedEmitterPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateSitting = 1;
    static constexpr std::int32_t stateFlying = 2;
    static constexpr std::int32_t debrisGroup = 0;
    static constexpr float flightSeconds = 1.6f;

    ParticleShader0 debrisShader;
    Sprite owl; // two instances cross-fade from frame to frame
    float owlAlpha = 0;
    float progress = 0; // of the flight, 0..1

    void Setup();

    // The owl's two instances, then the debris through the camera.
    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpDebris(const Vector3& p, float k);
    void ShowFrames();
};
