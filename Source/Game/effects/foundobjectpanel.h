#pragma once
// The mark of a completed entry of the hidden-object list: light slashes gliding across
// the entry's text, a cloud of small stars over it, and a pulse that makes the text blink
// and then settle dimmed. The list keeps one per entry and stops it itself.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class FoundObject_Panel : public IEffect {
public:
    static constexpr std::int32_t starCount = 300;
    static constexpr float starSpreadSeconds = 4; // the stars thin out over this time
    static constexpr float blinkSeconds = 0.8f;
    static constexpr float settleSeconds = 0.22f + 2.5f; // running time before state 4
    static constexpr float settledPulseClock = 10;    // past the blinks

    ParticleEmitter slashEmitter; // group 0 the carrier, group 1 the slashes
    ParticleEmitter starEmitter;  // group 0 the stars
    ParticleShader0 carrierShader;
    ParticleShader0 slashShader;
    ParticleShader0 starShader;
    std::int32_t state = -1; // -1 idle, 1 started with animation, 3 started without, 4 settled
    float clock = 0;
    float entryX = 0;
    float entryY = 0;
    float pulse = 0;
    float pulseClock = 0;

    // x is the left edge of the entry's text, y its vertical centre, width its width; the
    // height is not used. Without animate the settled look shows at once; settled keeps
    // the text from blinking.
    void Start(float x, float y, float width, float height, float delay, bool animate, bool settled);
    // The particles keep the origins Start gave them.
    void SetPosition(float x, float y);
    // 1 at the start, blinking down to -0.2, then settling to 0.
    float GetPulse() const { return pulse; }

    // The slashes.
    void Render() override;
    // The stars.
    void RenderOverlay();
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpShaders(float x, float y, float width);
    void UpdatePulse(float seconds);
};
