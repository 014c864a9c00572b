#pragma once
// A small spider hanging from a thread below an anchor, swinging like a pendulum; it can
// let itself down or climb up by changing the thread's length over a set time.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class Spiderling : public IEffect {
public:
    static constexpr float nearLength = 32;
    static constexpr float farLength = 256;

    std::int32_t state = -1; // -1 idle, 0 hanging, 1 moving
    float timer = 0;
    bool moved = false; // set by the first moving frame after Start
    Vector3 anchor;     // the top of the thread
    float length = 0;   // of the thread, pixels
    float startLength = 0;
    float endLength = 0;
    float duration = 0;
    float timeScale = 1; // of the move only
    float nearAlpha = 0; // shade at 32 pixels or less
    float farAlpha = 0;  // from 256 pixels on
    float scale = 1;
    float swayAmplitude = 0;
    float swayPhase = 0;
    float legPhase = 0;
    float legRate = 1;
    float nextLegChange = 0;
    Vector3 position; // of the body, as last placed
    Sprite body;
    Sprite legs;
    Sprite thread;

    // Hangs at thread length 0.
    void Setup(const Vector3& newAnchor, float sway, float newScale);
    // The last two values are not used.
    void SetTarget(float near, float far, float = 0, float = 0);
    // Ignored while idle.
    void Start(float from, float to, float seconds, float delay);
    void SetSpeed(float factor) { timeScale = factor; }
    bool IsRunning() const { return state == 1; }
    void GetPosition(Vector3* out) const { *out = position; }

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void Move();
    void Swing(float seconds);
    void Place(float angle);
};
