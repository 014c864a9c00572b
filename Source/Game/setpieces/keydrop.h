#pragma once
// The toy maker's key in the west street: once dropped it falls spinning, bounces once,
// lands and lies there, and its fall sets "ToyMakerKeyFallen".
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/vector.h"

class KeyDrop : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateFalling = 1;
    static constexpr std::int32_t stateBouncing = 2;
    static constexpr std::int32_t stateLying = 3;
    static constexpr float gravity = 800;     // px/s^2
    static constexpr float bounceSpeed = 200; // px/s upwards off the drop point
    static constexpr float crossFade = 0.2f;  // s

    Sprite hangingKey;
    Sprite lyingKey;
    Vector2 hangingPoint;
    Vector2 dropPoint;
    Vector2 restPoint;
    Vector2 position;
    Vector2 velocity;
    float bounceTime = 0; // the flight from the drop point to the rest point, s

    void Setup();
    void Render() override;
    void Update(float seconds) override;

private:
    void Move(float seconds);
};
