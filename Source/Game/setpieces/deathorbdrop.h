#pragma once
// The witch's bog: when "DeathOrbDropped" is set, the death orb flies from near the viewer
// out over the bog, trailing dark flames, while the screen trembles for 8 seconds; then
// the orb fades away. Seen in a 3-D view of its own.
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

class DeathOrbDrop : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateFlying = 1;
    static constexpr std::int32_t stateFading = 3;
    static constexpr float focalLength = 720;
    static constexpr float flightSeconds = 2;
    static constexpr float holdSeconds = 2; // out over the bog before it fades
    static constexpr float tremorSeconds = 8;

    ParticleShader0 flameShader;
    Sprite orb;
    Vector3 position;
    Vector3 start; // A, near the viewer
    Vector3 end;   // B, out over the bog
    Camera camera;
    WideString droppedFlag;
    float bobClock = 0;
    float tremorClock = 0;
    float tremorDuration = 0;
    float visibility = 0;

    void Setup();

    // The flames, then the orb, through the camera.
    void Render() override;
    void Update(float seconds) override;

private:
    void Tremble() const;
};
