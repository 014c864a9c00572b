#pragma once
// The glow of a plate the knight has left: the lit cut-out of the plate pulses among
// slowly flickering embers, and both fade once released.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"

#include <cstdint>

struct BlacksmithPlate;

class NodeLockEffect : public IEffect {
public:
    static constexpr float fadeInSeconds = 0.4f;
    static constexpr float fadeOutSeconds = 1;
    // The lit plates' picture lies with its top-left corner here on the screen.
    static constexpr float platesX = 119;
    static constexpr float platesY = -155;
    static constexpr float cutWidth = 64;
    static constexpr float cutHeight = 80;

    ParticleEmitter emitter; // group 0 the embers
    ParticleShader0 shader;
    Sprite sprite;
    std::int32_t state = -1; // -1 idle, 0 glowing, 1 fading out
    float timer = 0;

    // Starts the glow on the plate.
    void Setup(const BlacksmithPlate& plate);
    // Only while glowing: the embers stop coming and everything fades.
    void Release();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
};
